// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/completion.h"

#include <map>

#include <openssl/objects.h>
#include <set>
#include <stdexcept>
#include <string_view>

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

Completion::Choice Completion::chooseSigner(const Certificate& certificate,
                                            const SourceCertificates& sources) const {
    // The issuer name as the checker looks for it: a personal certificate's signer by display
    // name among the intermediates and roots; an intermediate's by distinguished-name string
    // among the intermediates, or by display name among the roots.
    const std::string display = certstore::displayName(certificate, NameKind::Issuer, kCompareSet);
    std::vector<const Candidate*> named;
    if (certificate.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID)) {
        named = sources.withSubjectDisplay(display);
    } else {
        const std::string dn = certstore::nameString(certificate, NameKind::Issuer, kCompareSet);
        for (const Candidate* candidate : sources.withSubjectDn(dn))
            if (!candidate->isRoot() || candidate->subjectDisplay() == display)
                named.push_back(candidate);
    }

    Choice choice;
    std::size_t eligible = 0;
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
        } else if (EVP_PKEY* key = candidate->publicKey(); key == nullptr) {
            reason = "its public key cannot be read";
        } else if (!keyVerifiesSignature(certificate.encoded(), key, reason)) {
            // reason set
        } else if (!validAt(offered, m_now)) {
            reason = "not valid now (valid from " + utcText(offered.notBefore()) + " to " +
                     utcText(offered.notAfter()) + " UTC)";
        }
        if (!reason.empty()) {
            choice.rejections.push_back({candidate, std::move(reason)});
            continue;
        }
        ++eligible;
        if (choice.taken == nullptr ||
            offered.notAfter().fileTime > choice.taken->certificate().notAfter().fileTime)
            choice.taken = candidate;
    }
    if (choice.taken == nullptr)
        return choice;
    const std::string verifies = "key verifies the signature";
    if (named.size() == 1)
        choice.reason = "the only certificate of that name in the sources; its " + verifies;
    else if (eligible == 1)
        choice.reason = "the only one of the " + std::to_string(named.size()) +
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

void Completion::addSignersFrom(const SourceCertificates& sources) {
    // Each round adds at least one certificate of the sources that the store does not hold yet,
    // so the rounds end, loops of issuers included.
    for (int round = 1;; ++round) {
        // The certificates that name the same issuer and issuer key get the same signer; its
        // signature is checked on the first of them, as a store may hold thousands of
        // certificates of one issuer, and checking a signature costs more than all else here.
        const auto& reported = m_findings.missingSigner;
        std::map<IssuerKey, std::size_t> groups;
        std::vector<const Certificate*> first; // by group, the first certificate reported
        std::vector<std::size_t> members;      // by group
        std::vector<std::size_t> groupOf;      // by reported certificate
        for (const Certificate* certificate : reported) {
            const auto [at, isNew] = groups.try_emplace(issuerKey(*certificate), first.size());
            if (isNew) {
                first.push_back(certificate);
                members.push_back(0);
            }
            groupOf.push_back(at->second);
            ++members[at->second];
        }

        std::vector<Choice> choices;
        std::map<const Candidate*, std::size_t> takenThisRound; // to its index in m_added
        for (std::size_t group = 0; group < first.size(); ++group) {
            Choice& choice = choices.emplace_back(chooseSigner(*first[group], sources));
            if (choice.taken == nullptr)
                continue;
            const auto [at, isNew] = takenThisRound.emplace(choice.taken, m_added.size());
            if (isNew)
                m_added.push_back({choice.taken, round, choice.reason, *first[group], 0});
            m_added[at->second].signedCount += members[group];
        }
        std::vector<StillMissing> unresolved;
        for (std::size_t i = 0; i < reported.size(); ++i)
            if (choices[groupOf[i]].taken == nullptr)
                unresolved.push_back({reported[i], choices[groupOf[i]].rejections});
        if (takenThisRound.empty()) {
            m_stillMissing = std::move(unresolved);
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
