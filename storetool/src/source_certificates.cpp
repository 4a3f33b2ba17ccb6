// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/source_certificates.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <openssl/x509v3.h>

#include "kvx/posix/read_file.h"
#include "kvx/posix/unique_fd.h"
#include "kvx/storetool/cert_files.h"

namespace kvx::storetool {
namespace {

// Code set in which names are rendered for the two subject indexes and for the
// subject-versus-issuer root test, so both sides compare in one form.
const text::CodeSet kCompareSet("UTF-8");

struct CloseDirectory {
    void operator()(DIR* directory) const noexcept { ::closedir(directory); }
};

// The sources are read beside other work: strerror's buffer is not to be shared.
std::string errorText(int error) {
    return std::generic_category().message(error);
}

// A borrowed view: it lives only as long as the bytes, so the views kept in m_encodings are taken
// from each stored candidate's own encoding.
std::string_view viewOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

using BasicConstraintsPtr = std::unique_ptr<BASIC_CONSTRAINTS, ossl::Free<BASIC_CONSTRAINTS_free>>;
using BitStringPtr = std::unique_ptr<ASN1_BIT_STRING, ossl::Free<ASN1_BIT_STRING_free>>;

// What OpenSSL asks of an issuer in a chain: basic constraints that make it a CA (a version 1
// certificate has no extensions, so a self-issued one is taken as a root) and, where a key
// usage extension is present, the right to sign certificates. An extension that does not
// decode grants nothing.
std::string signingRefusalOf(const certstore::Certificate& certificate) {
    // Position of keyCertSign in the key usage BIT STRING.
    constexpr int kKeyCertSignBit = 5;
    bool isCa = false;
    if (const auto value = certificate.extensionValue(NID_basic_constraints)) {
        const unsigned char* p = value->data();
        const BasicConstraintsPtr constraints(
            d2i_BASIC_CONSTRAINTS(nullptr, &p, static_cast<long>(value->size())));
        isCa = constraints && constraints->ca != 0;
    } else if (certificate.version() == 0) {
        const auto subject = certificate.name(certstore::NameKind::Subject);
        const auto issuer = certificate.name(certstore::NameKind::Issuer);
        isCa = subject && issuer && X509_NAME_cmp(subject.get(), issuer.get()) == 0;
    }
    std::string refusal;
    if (!isCa) {
        refusal = "not a CA";
    } else if (const auto value = certificate.extensionValue(NID_key_usage)) {
        const unsigned char* p = value->data();
        const BitStringPtr usage(
            d2i_ASN1_BIT_STRING(nullptr, &p, static_cast<long>(value->size())));
        // A bit past the end of the string reads as 0, so a key usage that lists other uses but
        // not this one refuses.
        if (!usage || ASN1_BIT_STRING_get_bit(usage.get(), kKeyCertSignBit) != 1)
            refusal = "may not sign certificates";
    }
    // Drains what the decoders queued so it is not read as part of a later, unrelated OpenSSL
    // failure.
    ossl::takeErrors();
    return refusal;
}

} // namespace

// Derives everything the lookups need up front: the subject DN and display form used as index
// keys, the root flag and the signing refusal, empty when the certificate may sign others.
Candidate::Candidate(certstore::Certificate certificate, std::string source)
    : m_certificate(std::move(certificate)), m_source(std::move(source)) {
    auto subject = certstore::renderName(m_certificate, certstore::NameKind::Subject, kCompareSet);
    m_subjectDisplay = std::move(subject.display);
    m_subjectDn = std::move(subject.string);
    // Roots are found by comparing display forms of subject and issuer, not the DN strings.
    m_isRoot = m_subjectDisplay ==
               certstore::displayName(m_certificate, certstore::NameKind::Issuer, kCompareSet);
    m_signingRefusal = signingRefusalOf(m_certificate);
}

EVP_PKEY* Candidate::publicKey() const {
    // Decoded on first use, once even across threads; a key that fails to decode stays null and is
    // not tried again.
    std::call_once(m_publicKeyOnce, [this] { m_publicKey = publicKeyOf(m_certificate.encoded()); });
    return m_publicKey.get();
}

// Returns false, with error set, only when the path does not exist (ENOENT or ENOTDIR); any other
// failure goes to warn and the call still returns true.
bool SourceCertificates::read(const std::string& path, const Warn& warn, std::string& error) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            error = errorText(errno);
            return false;
        }
        warn(path, errorText(errno));
        return true;
    }
    if (S_ISDIR(status.st_mode)) {
        readDirectory(path, warn);
        return true;
    }
    // Without blocking: a FIFO among the sources must not hang the command.
    const posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        warn(path, errorText(errno));
        return true;
    }
    readFile(path, fd.get(), warn);
    return true;
}

void SourceCertificates::readDirectory(const std::string& path, const Warn& warn) {
    posix::UniqueFd opened(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    const std::unique_ptr<DIR, CloseDirectory> directory(opened ? ::fdopendir(opened.get())
                                                                : nullptr);
    if (!directory) {
        warn(path, errorText(errno));
        return;
    }
    opened.release(); // closedir closes it
    const int directoryFd = ::dirfd(directory.get());
    // Names are collected and sorted first so files are read in byte order, not readdir's; since
    // the first copy of a certificate wins, this order decides which path it is credited to.
    std::vector<std::string> names;
    for (const dirent* entry = ::readdir(directory.get()); entry != nullptr;
         entry = ::readdir(directory.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    // Both "certs" and "certs/" give paths like "certs/a.pem".
    const std::string prefix = path.ends_with('/') ? path : path + '/';
    for (const std::string& name : names) {
        // Opened beside the directory that was listed, following links as a reader would.
        const posix::UniqueFd fd(
            ::openat(directoryFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (!fd) {
            warn(prefix + name, errorText(errno));
            continue;
        }
        struct stat status {};
        // Where fstat fails the file still goes to readFile, whose own checks report it.
        if (::fstat(fd.get(), &status) == 0 && S_ISDIR(status.st_mode))
            continue; // one level deep only
        readFile(prefix + name, fd.get(), warn);
    }
}

void SourceCertificates::readFile(const std::string& path, int fd, const Warn& warn) {
    std::vector<std::uint8_t> bytes;
    const posix::ReadResult read = posix::readRegularFile(fd, bytes, kMaxFileSize);
    switch (read.status) {
    case posix::ReadStatus::Read:
        break;
    case posix::ReadStatus::NotRegularFile:
        warn(path, "not a regular file");
        return;
    case posix::ReadStatus::TooLarge:
        warn(path, "larger than 64 MB");
        return;
    case posix::ReadStatus::SystemError:
        warn(path, errorText(read.error));
        return;
    }
    std::string reason;
    auto certificates = readCertificateFile(bytes, reason);
    if (!certificates) {
        warn(path, reason);
        return;
    }
    for (auto& certificate : *certificates) {
        if (m_encodings.contains(viewOf(certificate.encoded())))
            continue; // the same certificate in another file, or twice in this one
        // The candidate is stored before it is indexed: the indexes hold its address and views of
        // its encoding, not of the moved-from certificate.
        const Candidate& candidate = m_candidates.emplace_back(std::move(certificate), path);
        m_encodings.insert(viewOf(candidate.certificate().encoded()));
        // Multimaps, so several candidates may share one subject name.
        m_bySubjectDn.emplace(candidate.subjectDn(), &candidate);
        m_bySubjectDisplay.emplace(candidate.subjectDisplay(), &candidate);
    }
}

// Every candidate under exactly this key; equal keys keep insertion order, so certificates from
// earlier-read files come first. An unknown name gives an empty vector.
std::vector<const Candidate*>
SourceCertificates::lookUp(const std::multimap<std::string_view, const Candidate*>& index,
                           std::string_view name) {
    std::vector<const Candidate*> found;
    const auto [first, last] = index.equal_range(name);
    for (auto it = first; it != last; ++it)
        found.push_back(it->second);
    return found;
}

std::vector<const Candidate*> SourceCertificates::withSubjectDn(std::string_view name) const {
    return lookUp(m_bySubjectDn, name);
}

std::vector<const Candidate*> SourceCertificates::withSubjectDisplay(std::string_view name) const {
    return lookUp(m_bySubjectDisplay, name);
}

} // namespace kvx::storetool
