// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/completion.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include <openssl/objects.h>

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

bool validAt(const Certificate& certificate, const certstore::UtcTime& now) {
    // As the checker decides it: a moment equal to either bound is inside.
    return now.fileTime >= certificate.notBefore().fileTime &&
           now.fileTime <= certificate.notAfter().fileTime;
}

} // namespace

Completion::Completion(StoreImage image, certstore::Store store, certstore::UtcTime now)
    : m_image(std::move(image)), m_store(std::move(store)), m_now(now),
      m_bytes(m_image.withCertificates({})), m_originalCount(m_store.certificates().size()) {
    analyse();
    m_missingAtStart = m_findings.missingSigner.size();
}

void Completion::analyse() {
    m_findings = findMissingSigners(m_store, m_now);
    m_byEncoding.clear();
    if (!m_findings.missingSigner.empty())
        for (const Certificate& held : m_store.certificates())
            m_byEncoding.emplace(viewOf(held.encoded()), &held);
    m_stillMissing.clear();
    for (const Certificate* certificate : m_findings.missingSigner)
        m_stillMissing.push_back({certificate, {}});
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

Completion::Groups Completion::groupByIssuer(const std::vector<const Certificate*>& reported) {
    Groups groups;
    std::map<IssuerKey, std::size_t> byKey;
    for (const Certificate* certificate : reported) {
        const auto [at, isNew] = byKey.try_emplace(issuerKey(*certificate), groups.first.size());
        if (isNew) {
            groups.first.push_back(certificate);
            groups.members.push_back(0);
        }
        groups.of.push_back(at->second);
        ++groups.members[at->second];
    }
    return groups;
}

void Completion::addSignersFrom(const SourceCertificates& sources) {
    // Each round adds at least one certificate of the sources that the store does not hold yet,
    // so the rounds end, loops of issuers included.
    for (int round = 1;; ++round) {
        // The certificates that name the same issuer and issuer key get the same signer; its
        // signature is checked on the first of them, as a store may hold thousands of
        // certificates of one issuer, and checking a signature costs more than all else here.
        const auto& reported = m_findings.missingSigner;
        const Groups groups = groupByIssuer(reported);
        std::vector<std::vector<Weighing>> weighings;               // by group
        std::vector<std::pair<std::size_t, std::size_t>> keyChecks; // group, weighing
        for (std::size_t group = 0; group < groups.first.size(); ++group) {
            weighings.push_back(candidatesFor(*groups.first[group], sources));
            for (std::size_t i = 0; i < weighings[group].size(); ++i)
                if (weighings[group][i].reason.empty())
                    keyChecks.emplace_back(group, i);
        }
        // Each signature is checked on its own, so they are checked side by side.
        parallelFor(keyChecks.size(), [&](std::size_t k) {
            const auto [group, i] = keyChecks[k];
            checkKey(*groups.first[group], weighings[group][i]);
        });

        std::vector<Choice> choices;
        std::map<const Candidate*, std::size_t> takenThisRound; // to its index in m_added
        for (std::size_t group = 0; group < groups.first.size(); ++group) {
            Choice& choice = choices.emplace_back(choose(std::move(weighings[group])));
            if (choice.taken == nullptr)
                continue;
            const auto [at, isNew] = takenThisRound.emplace(choice.taken, m_added.size());
            if (isNew)
                m_added.push_back({choice.taken, round, choice.reason, *groups.first[group], 0});
            m_added[at->second].signedCount += groups.members[group];
        }
        if (takenThisRound.empty()) {
            m_stillMissing.clear();
            for (std::size_t i = 0; i < reported.size(); ++i)
                m_stillMissing.push_back({reported[i], choices[groups.of[i]].rejections});
            return;
        }

        std::vector<std::span<const std::uint8_t>> encodings;
        for (const Addition& addition : m_added)
            encodings.push_back(addition.candidate->certificate().encoded());
        m_bytes = m_image.withCertificates(encodings);
        std::uint32_t error = 0;
        auto reread = certstore::Store::openBytes(m_bytes, error);
        if (!reread)
            throw std::logic_error("the completed store does not read back (error " +
                                   std::to_string(error) + ")");
        m_store = std::move(*reread);
        analyse();
    }
}

} // namespace kvx::storetool
