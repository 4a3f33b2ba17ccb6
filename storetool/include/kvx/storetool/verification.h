// SPDX-License-Identifier: Apache-2.0
#pragma once

// What a TLS stack built on OpenSSL makes of a store's chains: every certificate verified with
// X509_verify_cert, the store's roots as trust anchors, at one moment and one security level.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kvx/certstore/store.h"

namespace kvx::storetool {

enum class FindingCode {
    MissingSigner,
    SignerKeyMismatch,
    Expired,
    NotYetValid,
    WeakSignature,
    WeakKey,
    IssuerNotCa,
    ExpiresSoon,
    UntrustedRoot,
    Other,
};

/// "missing-signer", "weak-key", ...
const char* findingCodeName(FindingCode code);
/// Errors make a store fail the verification; expires-soon and untrusted-root are warnings.
bool isError(FindingCode code);
/// The fixed sentence of a code, about the certificate the finding concerns; empty for Other,
/// whose sentence is OpenSSL's text.
const char* findingSentence(FindingCode code);

struct Finding {
    FindingCode code = FindingCode::Other;
    /// The certificate it concerns (index in the store's enumeration order): the certificate
    /// itself, or a certificate of its chain.
    std::size_t concerns = 0;
    /// OpenSSL's verify error (X509_V_ERR_...), 0 when the finding is not OpenSSL's
    /// (expires-soon, a certificate OpenSSL cannot decode).
    int opensslError = 0;
    /// OpenSSL's text for it: the verify error's string, or why the certificate cannot be read.
    std::string opensslText;

    /// The sentence shown: the code's own, or OpenSSL's text for Other.
    std::string sentence() const;
};

struct VerifyOptions {
    /// OpenSSL's authentication security level, 0 to 5.
    int level = 2;
    /// A certificate valid now whose validity ends within this many days gets expires-soon.
    int warnDays = 30;
    /// The moment of the whole run, seconds since 1970 (UTC).
    std::int64_t moment = 0;
};

inline constexpr int kMaxSecurityLevel = 5;
inline constexpr int kMaxWarnDays = 36500;

/// The findings of every certificate of a store, in its enumeration order.
struct StoreVerification {
    VerifyOptions options;
    std::vector<std::vector<Finding>> findings;

    std::size_t errors() const;
    std::size_t warnings() const;
};

/// Verifies every certificate of `store`. Each certificate's signer is the certificate of its
/// issuer's name whose key verifies its signature (among several, a root, then one valid at the
/// moment, then the first); each signature is checked once, and the chains OpenSSL verifies are
/// built over those links. A certificate gets each code at most once (OpenSSL's error for
/// Other), for the nearest certificate of its chain that it concerns. Throws std::bad_alloc
/// when memory runs out.
StoreVerification verifyStore(const certstore::Store& store, const VerifyOptions& options);

} // namespace kvx::storetool
