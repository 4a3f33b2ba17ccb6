// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kvx/certstore/store.h"
#include "kvx/chain/growing_analysis.h"
#include "kvx/storetool/source_certificates.h"
#include "kvx/storetool/store_image.h"

namespace kvx::storetool {

/// A certificate of the sources that was added to the store.
struct Addition {
    const Candidate* candidate = nullptr;
    /// The round that added it: 1 for the signers the original store missed, 2 for the signers
    /// those needed, and so on.
    int round = 0;
    /// Why it was taken among the certificates of that name.
    std::string reason;
    /// The first certificate it was taken as the signer of, and how many it was taken for.
    certstore::Certificate firstSigned;
    std::size_t signedCount = 0;
};

/// A certificate of the sources that was not taken as a signer, and why.
struct Rejection {
    const Candidate* candidate = nullptr;
    std::string reason;
};

/// A certificate of the store whose signer is still missing.
struct StillMissing {
    const certstore::Certificate* certificate = nullptr; // one of Completion::store()
    /// The certificates of the sources that have the signer's name; empty when none has.
    std::vector<Rejection> rejections;
    /// Why no signer was looked for ("its signature algorithm fields differ"); empty when one
    /// was.
    std::string notCompleted;
};

/// The name of the signer `certificate` misses, as kvxchain's report gives it: the display name
/// for a personal certificate, the distinguished-name string for another.
std::string missingSignerName(const certstore::Certificate& certificate,
                              const text::CodeSet& codeSet);

/// Completes a store with the missing signers of its certificates. Which signers are missing is
/// what kvxchain's own analysis says; a certificate of the sources is a signer when its subject
/// is the missing issuer name as the checker compares it (the distinguished-name string for an
/// intermediate, the display name for a personal certificate; a root must also match by display
/// name, as the checker follows roots by that), it may sign certificates, its public key
/// verifies the certificate's signature and it is valid at the moment the check uses. Among
/// several, the one valid longest (the latest end of validity) is taken, then the one read
/// first. Certificates that name the same issuer and the same issuer key (authority key
/// identifier, where they carry one) share the search: the signer chosen for the first of them
/// is tried first on each of the others, and one whose signature it does not verify is weighed
/// on its own. A certificate that no candidate verifies keeps its signer missing, even when a
/// signer of the same name is added for another certificate (the checker, going by names, would
/// then pass it). Rounds repeat until a round finds nothing more to add, as an added certificate
/// may miss its own signer; the store is analysed once, and a later round looks only at what the
/// round before added.
class Completion {
public:
    /// Analyses `store`, read from `image`, at the moment `now`.
    Completion(StoreImage image, certstore::Store store, certstore::UtcTime now);

    /// Adds the signers found in `sources`, round after round. `sources` must outlive this
    /// completion: the additions, and the certificates still missing a signer that were added,
    /// are theirs.
    void addSignersFrom(const SourceCertificates& sources);

    /// The checker's result for the store as it stands: CHK_PASSED, CHK_SOME_FAILURES or
    /// CHK_NO_MEMORY; CHK_SOME_FAILURES too while a certificate the checker passes by name has no
    /// signer whose key verifies it.
    std::uint32_t result() const;
    std::size_t originalCount() const { return m_originalCount; }
    std::size_t missingAtStart() const { return m_missingAtStart; }
    const std::vector<Addition>& added() const { return m_added; }
    /// After addSignersFrom, the certificates whose signer is still missing; before it, those
    /// of the original store without rejections.
    const std::vector<StillMissing>& stillMissing() const { return m_stillMissing; }
    const StoreImage& image() const { return m_image; }
    /// The store file as it stands: a serialized store (the original bytes when it was one and
    /// nothing was added).
    const Bytes& bytes() const { return m_bytes ? *m_bytes : m_image.original(); }

private:
    /// What a certificate says of its signer: certificates that say the same get the same one.
    struct IssuerKey {
        bool personal = false;              // its signer is looked up by display name only
        std::string name;                   // the encoded issuer name
        std::string alternativeName;        // issuer alternative name extension, for the
                                            // display name of a name without the usual types
        std::string authorityKeyIdentifier; // the signer's key, as far as it names it
        auto operator<=>(const IssuerKey&) const = default;
    };
    /// A candidate for a signer: eligible while `reason` is empty.
    struct Weighing {
        const Candidate* candidate = nullptr;
        std::string reason;
    };
    struct Choice {
        const Candidate* taken = nullptr;
        std::string reason;
        std::vector<Rejection> rejections;
        std::string notCompleted;
    };
    /// A certificate whose signer was not found, kept by its encoding across the rounds.
    struct Failure {
        std::vector<Rejection> rejections;
        std::string notCompleted;
    };
    /// The certificates reported, grouped by what they say of their signer.
    struct Groups {
        std::vector<std::size_t> first; // by group, the index of its first certificate
        std::vector<std::size_t> of;    // by certificate, its group
    };
    static IssuerKey issuerKey(const certstore::Certificate& certificate);
    static Groups groupByIssuer(const std::vector<const certstore::Certificate*>& certificates);
    /// The candidates named as the signer of `certificate`, weighed but for their key.
    std::vector<Weighing> candidatesFor(const certstore::Certificate& certificate,
                                        const SourceCertificates& sources) const;
    /// Checks the key of every candidate still eligible for each certificate (side by side) and
    /// chooses among those left.
    static std::vector<Choice>
    weighAll(const std::vector<const certstore::Certificate*>& certificates,
             std::vector<std::vector<Weighing>> weighings);
    /// Whether the candidate's key verifies the certificate's signature; safe to run in parallel.
    static void checkKey(const certstore::Certificate& certificate, Weighing& weighing);
    static Choice choose(std::vector<Weighing> weighings);
    /// What each certificate the checker reports now gets: a signer, or why none.
    std::vector<Choice> decide(const std::vector<const certstore::Certificate*>& reported,
                               const SourceCertificates& sources) const;
    /// The certificates still missing their signer once the rounds are over.
    void collectStillMissing();

    StoreImage m_image;
    certstore::Store m_store; // as it was read; the certificates added are the sources'
    certstore::UtcTime m_now;
    std::optional<Bytes> m_bytes; // when it differs from the original
    chain::GrowingAnalysis m_analysis;
    /// The store's certificates and those added, by encoding, while some miss their signer.
    std::map<std::string_view, const certstore::Certificate*> m_byEncoding;
    std::size_t m_originalCount = 0;
    std::size_t m_missingAtStart = 0;
    std::vector<Addition> m_added;
    std::vector<StillMissing> m_stillMissing;
    /// The certificates no round found a signer for, by encoding, in the order met.
    std::map<std::string, Failure, std::less<>> m_failures;
    std::vector<const std::string*> m_failureOrder;
};

} // namespace kvx::storetool
