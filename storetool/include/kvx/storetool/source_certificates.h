// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/evp.h>

#include "kvx/certstore/openssl_ptr.h"
#include "kvx/certstore/store.h"
#include "kvx/storetool/signature.h"

namespace kvx::storetool {

/// A certificate found in the sources, with its names rendered as the checker compares them
/// (UTF-8, every character kept).
class Candidate {
public:
    Candidate(certstore::Certificate certificate, std::string source);

    const certstore::Certificate& certificate() const { return m_certificate; }
    /// The file it was first found in.
    const std::string& source() const { return m_source; }
    const std::string& subjectDisplay() const { return m_subjectDisplay; }
    const std::string& subjectDn() const { return m_subjectDn; }
    /// A root to the checker: subject and issuer display names are equal.
    bool isRoot() const { return m_isRoot; }
    /// Why it may not sign certificates ("not a CA", "may not sign certificates"); empty when
    /// it may: a version 3 certificate whose basic constraints say it is a CA and whose key
    /// usage, where it has one, allows signing certificates, or a self-issued version 1 root.
    const std::string& signingRefusal() const { return m_signingRefusal; }
    /// Its public key, read when first asked for (by any thread); nullptr when it cannot be.
    EVP_PKEY* publicKey() const;

private:
    certstore::Certificate m_certificate;
    std::string m_source;
    std::string m_subjectDisplay;
    std::string m_subjectDn;
    bool m_isRoot = false;
    std::string m_signingRefusal;
    mutable EvpPkeyPtr m_publicKey;
    mutable std::once_flag m_publicKeyOnce;
};

/// The certificates of the sources a completion looks in: certificate files, and directories
/// whose files are read one level deep, in name order. Each encoding is kept once, from the
/// first file it was found in. Names are looked up in ordered maps, never hashed, as the checker
/// does.
class SourceCertificates {
public:
    /// Told of each file passed over, and why.
    using Warn = std::function<void(const std::string& path, const std::string& reason)>;

    /// Files above this size are passed over.
    static constexpr std::size_t kMaxFileSize = 64u * 1024 * 1024;

    /// Reads a certificate file or a directory of them. A file that cannot be read or holds no
    /// certificate is passed over with a warning; a subdirectory is passed over silently.
    /// Returns false and sets `error` only when `path` does not exist.
    bool read(const std::string& path, const Warn& warn, std::string& error);

    /// The candidates whose subject distinguished-name string, or display name, is `name`, in
    /// the order they were read.
    std::vector<const Candidate*> withSubjectDn(std::string_view name) const;
    std::vector<const Candidate*> withSubjectDisplay(std::string_view name) const;

    std::size_t size() const { return m_candidates.size(); }

private:
    void readFile(const std::string& path, int fd, const Warn& warn);
    void readDirectory(const std::string& path, const Warn& warn);
    static std::vector<const Candidate*>
    lookUp(const std::multimap<std::string_view, const Candidate*>& index, std::string_view name);

    std::deque<Candidate> m_candidates; // never moved, so the views below stay valid
    std::set<std::string_view> m_encodings;
    std::multimap<std::string_view, const Candidate*> m_bySubjectDn;
    std::multimap<std::string_view, const Candidate*> m_bySubjectDisplay;
};

} // namespace kvx::storetool
