// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/completion.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

#include <openssl/objects.h>

#include "kvx/chain/analysis.h"
#include "kvx/storetool/signature.h"
#include "kvx/storetool/utc_text.h"

namespace kvx::storetool {
namespace {

using certstore::Certificate;
using certstore::NameKind;

const text::CodeSet kCompareSet("UTF-8");

std::string_view viewOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Runs work(0), ..., work(count - 1) on the machine's cores; rethrows the first exception.
template <typename Work> void parallelFor(std::size_t count, const Work& work) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        try {
            for (std::size_t i = next++; i < count; i = next++)
                work(i);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            next = count;
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < std::min(cores, count); ++t) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break; // fewer helpers, then
        }
    }
    run();
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

chain::AnalysisOptions analysisAt(const certstore::UtcTime& now) {
    chain::AnalysisOptions options;
    options.now = [now] { return now; };
    return options;
}

bool validAt(const Certificate& certificate, const certstore::UtcTime& now) {
    // As the checker decides it: a moment equal to either bound is inside.
    return now.fileTime >= certificate.notBefore().fileTime &&
           now.fileTime <= certificate.notAfter().fileTime;
}

} // namespace

std::string missingSignerName(const Certificate& certificate, const text::CodeSet& codeSet) {
    return certificate.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID)
               ? certstore::displayName(certificate, NameKind::Issuer, codeSet)
               : certstore::nameString(certificate, NameKind::Issuer, codeSet);
}

Completion::Completion(StoreImage image, certstore::Store store, certstore::UtcTime now)
    : m_image(std::move(image)), m_store(std::move(store)), m_now(now),
      m_analysis(m_store, analysisAt(now)), m_originalCount(m_store.certificates().size()) {
    // A serialized store that gains nothing is its own bytes; another form is converted.
    if (!m_image.serialized())
        m_bytes = m_image.withCertificates({});
    for (const Certificate* certificate : m_analysis.missingSigner())
        m_stillMissing.push_back({certificate, {}, {}});
    m_missingAtStart = m_stillMissing.size();
    if (m_missingAtStart != 0)
        for (const Certificate& held : m_store.certificates())
            m_byEncoding.emplace(viewOf(held.encoded()), &held);
}

std::uint32_t Completion::result() const {
    return m_analysis.result() == chain::CHK_PASSED && !m_stillMissing.empty()
               ? chain::CHK_SOME_FAILURES
               : m_analysis.result();
}

std::vector<Completion::Weighing>
Completion::candidatesFor(const Certificate& certificate, const SourceCertificates& sources) const {
    // The issuer name as the checker looks for it: a personal certificate's signer by display
    // name among the intermediates and roots; an intermediate's by distinguished-name string
    // among the intermediates, or by display name among the roots.
    const auto issuer = certstore::renderName(certificate, NameKind::Issuer, kCompareSet);
    std::vector<const Candidate*> named;
    if (certificate.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID)) {
        named = sources.withSubjectDisplay(issuer.display);
    } else {
        for (const Candidate* candidate : sources.withSubjectDn(issuer.string))
            if (!candidate->isRoot() || candidate->subjectDisplay() == issuer.display)
                named.push_back(candidate);
    }
    // What is quickly told; the key is checked afterwards, for those left.
    std::vector<Weighing> weighings;
    for (const Candidate* candidate : named) {
        const Certificate& offered = candidate->certificate();
        std::string reason;
        if (const auto held = m_byEncoding.find(viewOf(offered.encoded()));
            held != m_byEncoding.end()) {
            // The checker takes no personal certificate as a signer, and a second copy of one
            // would only be merged with it.
            reason = held->second->hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID)
                         ? "already in the store, as a personal certificate, which the check "
                           "does not take as a signer"
                         : "already in the store";
        } else if (!candidate->signingRefusal().empty()) {
            reason = candidate->signingRefusal();
        } else if (!validAt(offered, m_now)) {
            reason = "not valid now (valid from " + utcText(offered.notBefore()) + " to " +
                     utcText(offered.notAfter()) + " UTC)";
        }
        weighings.push_back({candidate, std::move(reason)});
    }
    return weighings;
}

void Completion::checkKey(const Certificate& certificate, Weighing& weighing) {
    EVP_PKEY* key = weighing.candidate->publicKey();
    if (key == nullptr)
        weighing.reason = "its public key cannot be read";
    else
        keyVerifiesSignature(certificate.encoded(), key, weighing.reason);
}

std::vector<Completion::Choice>
Completion::weighAll(const std::vector<const Certificate*>& certificates,
                     std::vector<std::vector<Weighing>> weighings) {
    std::vector<std::pair<std::size_t, std::size_t>> keyChecks; // certificate, weighing
    for (std::size_t c = 0; c < weighings.size(); ++c)
        for (std::size_t i = 0; i < weighings[c].size(); ++i)
            if (weighings[c][i].reason.empty())
                keyChecks.emplace_back(c, i);
    // Checking a signature costs more than all else here, and each stands on its own.
    parallelFor(keyChecks.size(), [&](std::size_t k) {
        const auto [c, i] = keyChecks[k];
        checkKey(*certificates[c], weighings[c][i]);
    });
    std::vector<Choice> choices;
    choices.reserve(weighings.size());
    for (std::vector<Weighing>& weighing : weighings)
        choices.push_back(choose(std::move(weighing)));
    return choices;
}

Completion::Choice Completion::choose(std::vector<Weighing> weighings) {
    Choice choice;
    std::size_t eligible = 0;
    for (Weighing& weighing : weighings) {
        if (!weighing.reason.empty()) {
            choice.rejections.push_back({weighing.candidate, std::move(weighing.reason)});
            continue;
        }
        ++eligible;
        const auto ends = [](const Candidate* c) { return c->certificate().notAfter().fileTime; };
        if (choice.taken == nullptr || ends(weighing.candidate) > ends(choice.taken))
            choice.taken = weighing.candidate;
    }
    if (choice.taken == nullptr)
        return choice;
    const std::string verifies = "key verifies the signature";
    if (weighings.size() == 1)
        choice.reason = "the only certificate of that name in the sources; its " + verifies;
    else if (eligible == 1)
        choice.reason = "the only one of the " + std::to_string(weighings.size()) +
                        " certificates of that name whose " + verifies + " and that is valid now";
    else
        choice.reason = "valid longest (until " + utcText(choice.taken->certificate().notAfter()) +
                        " UTC) of the " + std::to_string(eligible) +
                        " certificates of that name whose " + verifies + " and that are valid now";
    return choice;
}

Completion::IssuerKey Completion::issuerKey(const Certificate& certificate) {
    IssuerKey key;
    key.personal = certificate.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID);
    if (const auto name = certificate.name(NameKind::Issuer)) {
        const unsigned char* der = nullptr;
        std::size_t length = 0;
        if (X509_NAME_get0_der(name.get(), &der, &length) == 1)
            key.name.assign(reinterpret_cast<const char*>(der), length);
    }
    const auto extension = [&certificate](int nid) {
        const auto value = certificate.extensionValue(nid);
        return value ? std::string(viewOf(*value)) : std::string();
    };
    key.alternativeName = extension(NID_issuer_alt_name);
    key.authorityKeyIdentifier = extension(NID_authority_key_identifier);
    return key;
}

Completion::Groups Completion::groupByIssuer(const std::vector<const Certificate*>& certificates) {
    Groups groups;
    std::map<IssuerKey, std::size_t> byKey;
    for (std::size_t i = 0; i < certificates.size(); ++i) {
        const auto [at, isNew] =
            byKey.try_emplace(issuerKey(*certificates[i]), groups.first.size());
        if (isNew)
            groups.first.push_back(i);
        groups.of.push_back(at->second);
    }
    return groups;
}

std::vector<Completion::Choice> Completion::decide(const std::vector<const Certificate*>& reported,
                                                   const SourceCertificates& sources) const {
    std::vector<Choice> choices(reported.size());
    // A certificate an earlier round found no signer for gets none now either: the sources
    // are the same, and no certificate of that name verified it.
    std::vector<std::size_t> open; // indices into reported
    std::vector<const Certificate*> openCertificates;
    for (std::size_t i = 0; i < reported.size(); ++i) {
        if (const auto known = m_failures.find(viewOf(reported[i]->encoded()));
            known != m_failures.end()) {
            choices[i].rejections = known->second.rejections;
            choices[i].notCompleted = known->second.notCompleted;
        } else if (!signatureAlgorithmsAgree(reported[i]->encoded())) {
            // No key verifies such a certificate in a TLS chain: completing it would only
            // make the check pass over a chain that is refused in use.
            choices[i].notCompleted = "its signature algorithm fields differ";
        } else {
            open.push_back(i);
            openCertificates.push_back(reported[i]);
        }
    }

    // Certificates that say the same of their signer have the same candidates; the signer
    // chosen for the first of them is tried first on each of the others, as a store may hold
    // thousands of certificates of one issuer.
    const Groups groups = groupByIssuer(openCertificates);
    std::vector<std::vector<Weighing>> named;
    std::vector<const Certificate*> firsts;
    for (const std::size_t first : groups.first) {
        firsts.push_back(openCertificates[first]);
        named.push_back(candidatesFor(*openCertificates[first], sources));
    }
    const std::vector<Choice> groupChoices = weighAll(firsts, named);

    std::vector<std::size_t> others; // indices into open
    for (std::size_t k = 0; k < open.size(); ++k)
        if (k != groups.first[groups.of[k]] && groupChoices[groups.of[k]].taken != nullptr)
            others.push_back(k);
    std::vector<char> verified(open.size(), 0);
    parallelFor(others.size(), [&](std::size_t j) {
        const std::size_t k = others[j];
        Weighing weighing{groupChoices[groups.of[k]].taken, {}};
        checkKey(*openCertificates[k], weighing);
        verified[k] = weighing.reason.empty();
    });

    // The rest are weighed each on its own: a signer of the same name, or another key of it,
    // may have made them.
    std::vector<const Certificate*> alone;
    std::vector<std::vector<Weighing>> aloneNamed;
    std::vector<std::size_t> aloneAt; // indices into reported
    for (std::size_t k = 0; k < open.size(); ++k) {
        const std::size_t group = groups.of[k];
        const Choice& groupChoice = groupChoices[group];
        Choice& choice = choices[open[k]];
        const auto keyToCheck = [](const Weighing& w) { return w.reason.empty(); };
        if (k == groups.first[group]) {
            choice = groupChoice;
        } else if (verified[k] != 0) {
            choice.taken = groupChoice.taken;
            choice.reason = groupChoice.reason;
        } else if (std::none_of(named[group].begin(), named[group].end(), keyToCheck)) {
            choice.rejections = groupChoice.rejections; // nothing here depends on the key
        } else {
            alone.push_back(openCertificates[k]);
            aloneNamed.push_back(named[group]);
            aloneAt.push_back(open[k]);
        }
    }
    std::vector<Choice> aloneChoices = weighAll(alone, std::move(aloneNamed));
    for (std::size_t j = 0; j < aloneAt.size(); ++j)
        choices[aloneAt[j]] = std::move(aloneChoices[j]);
    return choices;
}

void Completion::collectStillMissing() {
    // The certificates the checker reports, then those it passes by name though no signer of that
    // name verifies them (one was added for another certificate).
    m_stillMissing.clear();
    std::set<std::string_view> listed;
    for (const Certificate* certificate : m_analysis.missingSigner()) {
        const std::string_view encoding = viewOf(certificate->encoded());
        const auto failure = m_failures.find(encoding);
        if (failure == m_failures.end())
            m_stillMissing.push_back({certificate, {}, {}});
        else
            m_stillMissing.push_back(
                {certificate, failure->second.rejections, failure->second.notCompleted});
        listed.insert(encoding);
    }
    for (const std::string* encoding : m_failureOrder) {
        if (listed.contains(*encoding))
            continue;
        const Failure& failure = m_failures.find(*encoding)->second;
        m_stillMissing.push_back(
            {m_byEncoding.at(*encoding), failure.rejections, failure.notCompleted});
    }
}

void Completion::addSignersFrom(const SourceCertificates& sources) {
    // Each round adds at least one certificate of the sources that the store does not hold yet,
    // so the rounds end, loops of issuers included. A certificate given a signer has it by the
    // name the checker looks for, and adding certificates never breaks a chain the checker
    // followed, so after the first round only the certificates the round before added can miss
    // their signer anew.
    if (m_analysis.result() == chain::CHK_NO_MEMORY)
        return; // what the analysis reported before is no ground to add anything on
    std::vector<const Certificate*> reported = m_analysis.missingSigner();
    for (int round = 1; !reported.empty(); ++round) {
        const std::vector<Choice> choices = decide(reported, sources);
        std::map<const Candidate*, std::size_t> takenThisRound; // to its index in m_added
        std::vector<const Certificate*> addedThisRound;
        for (std::size_t i = 0; i < reported.size(); ++i) {
            const Choice& choice = choices[i];
            if (choice.taken == nullptr) {
                const auto [at, isNew] =
                    m_failures.try_emplace(std::string(viewOf(reported[i]->encoded())),
                                           Failure{choice.rejections, choice.notCompleted});
                if (isNew)
                    m_failureOrder.push_back(&at->first);
                continue;
            }
            const auto [at, isNew] = takenThisRound.emplace(choice.taken, m_added.size());
            if (isNew) {
                m_added.push_back({choice.taken, round, choice.reason, *reported[i], 0});
                const Certificate& added = choice.taken->certificate();
                addedThisRound.push_back(&added);
                m_byEncoding.emplace(viewOf(added.encoded()), &added);
            }
            ++m_added[at->second].signedCount;
        }
        if (addedThisRound.empty())
            break;
        reported = m_analysis.add(addedThisRound);
    }
    collectStillMissing();
    if (m_added.empty())
        return;
    std::vector<std::span<const std::uint8_t>> encodings;
    for (const Addition& addition : m_added)
        encodings.push_back(addition.candidate->certificate().encoded());
    m_bytes = m_image.withCertificates(encodings);
}

} // namespace kvx::storetool
