// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>

#include <openssl/pem.h>

#include "detail.h"
#include "kvx/certstore/serialized_store.h"
#include "kvx/certstore/store.h"
#include "kvx/posix/mapped_file.h"
#include "kvx/posix/read_file.h"
#include "kvx/posix/unique_fd.h"

namespace kvx::certstore {
namespace {

using serialized::kElementHeaderSize;
using serialized::kHeader;
using serialized::readLe32;

// A certificate is admitted only when OpenSSL parses it and its validity bounds are times.
bool hasValidTimes(const X509* x509) {
    return detail::utcTimeFromAsn1(X509_get0_notBefore(x509)) &&
           detail::utcTimeFromAsn1(X509_get0_notAfter(x509));
}

// A certificate element is admitted when it decodes as a certificate, as it is or with the
// encodings OpenSSL refuses and other readers take adapted. Its public key is not decoded.
bool parsesAsCertificate(std::span<const std::uint8_t> der) {
    bool parses = detail::decodesAsCertificate(der);
    if (!parses) {
        std::vector<std::uint8_t> adapted(der.begin(), der.end());
        parses = detail::adaptForOpenSsl(adapted) && detail::decodesAsCertificate(adapted);
    }
    ossl::takeErrors();
    return parses;
}

// Orders encodings byte by byte, a shorter one before its extensions: <0, 0 or >0.
int compareEncodings(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    return order != 0 ? order : (a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0));
}

// Collects certificates in file order, then keeps each encoding once. Only encodings and
// properties are kept: the parsed forms were needed to admit a certificate, not afterwards.
class Collector {
public:
    using Storage = std::shared_ptr<const void>;

    /// Room for `count` certificates, so that the table is not grown past what it needs while
    /// it is filled; where that much cannot be had at once, it grows as it is filled.
    void reserve(std::size_t count) {
        try {
            m_certificates.reserve(count);
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
    }

    /// A certificate with its own copy of its encoding.
    bool add(std::vector<std::uint8_t> encoded) {
        auto certificate = Certificate::fromEncoded(std::move(encoded), {});
        if (!certificate)
            return false;
        m_certificates.push_back(*std::move(certificate));
        return true;
    }

    /// A certificate whose encoding and property elements lie within `storage`.
    bool add(Storage storage, std::span<const std::uint8_t> encoded,
             std::span<const std::uint8_t> propertyElements) {
        auto certificate = Certificate::fromStorage(std::move(storage), encoded, propertyElements);
        if (!certificate)
            return false;
        m_certificates.push_back(*std::move(certificate));
        return true;
    }

    std::vector<Certificate> takeInEnumerationOrder() {
        keepEachEncodingOnce();
        std::reverse(m_certificates.begin(), m_certificates.end());
        return std::move(m_certificates);
    }

private:
    // The first copy of an encoding stays where it was read and takes what the later copies add,
    // in file order, so that a key provider recorded on a second copy still makes the
    // certificate personal. Duplicates are found by sorting the certificates' positions, not
    // through a hash table or a tree: no file can make this more than n log n comparisons, and
    // eight bytes a certificate are all it costs. A hash of each encoding orders first, so that
    // most comparisons need not read the encodings; equal hashes, however crafted, fall back to
    // the bytes and cost time, never a wrong answer.
    void keepEachEncodingOnce() {
        const std::size_t count = m_certificates.size();
        if (count < 2)
            return;
        if (count > UINT32_MAX)
            throw std::bad_alloc(); // their table alone would not fit
        struct Position {
            std::uint32_t hash;
            std::uint32_t index;
        };
        std::vector<Position> order(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto encoded = m_certificates[i].encoded();
            const std::string_view bytes(reinterpret_cast<const char*>(encoded.data()),
                                         encoded.size());
            order[i] = {static_cast<std::uint32_t>(std::hash<std::string_view>{}(bytes)), i};
        }
        std::sort(order.begin(), order.end(), [this](const Position& a, const Position& b) {
            if (a.hash != b.hash)
                return a.hash < b.hash;
            const int bytes = compareEncodings(m_certificates[a.index].encoded(),
                                               m_certificates[b.index].encoded());
            return bytes != 0 ? bytes < 0 : a.index < b.index;
        });
        std::vector<bool> duplicate(count, false);
        bool anyDuplicate = false;
        for (std::size_t first = 0, next = 1; next <= count; ++next) {
            const Position& firstCopy = order[first];
            if (next < count && order[next].hash == firstCopy.hash &&
                compareEncodings(m_certificates[firstCopy.index].encoded(),
                                 m_certificates[order[next].index].encoded()) == 0) {
                m_certificates[firstCopy.index].addMissingProperties(
                    m_certificates[order[next].index]);
                duplicate[order[next].index] = true;
                anyDuplicate = true;
            } else {
                first = next;
            }
        }
        if (!anyDuplicate)
            return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (duplicate[i])
                continue;
            if (kept != i)
                m_certificates[kept] = std::move(m_certificates[i]);
            ++kept;
        }
        m_certificates.erase(m_certificates.begin() + static_cast<std::ptrdiff_t>(kept),
                             m_certificates.end());
    }

    std::vector<Certificate> m_certificates;
};

// A store file's bytes and what keeps them: a buffer they were read into, or their mapping.
struct FileBytes {
    Collector::Storage owner;
    std::span<const std::uint8_t> bytes;
};

// The certificate elements of a serialized store, counted from the element headers alone up to
// the end or the first that does not fit; a bound for sizing the table, not a check.
std::size_t countCertificateElements(std::span<const std::uint8_t> bytes) {
    std::size_t count = 0;
    for (std::size_t pos = sizeof kHeader; bytes.size() - pos >= kElementHeaderSize;) {
        const std::uint32_t id = readLe32(&bytes[pos]);
        const std::uint32_t length = readLe32(&bytes[pos + 8]);
        pos += kElementHeaderSize;
        if ((id == 0 && length == 0) || length > bytes.size() - pos)
            break;
        pos += length;
        count += id == CERT_CERT_PROP_ID ? 1 : 0;
    }
    return count;
}

std::uint32_t readSerializedStore(const FileBytes& file, Collector& collector) {
    // The certificates keep their encodings and properties where they lie in the file's bytes.
    const std::span<const std::uint8_t> bytes = file.bytes;
    collector.reserve(countCertificateElements(bytes));
    std::size_t pos = sizeof kHeader;
    // The elements from the first to the last kept property waiting for the next certificate;
    // others may lie among them.
    std::optional<std::size_t> pendingFrom;
    std::size_t pendingTo = 0;
    for (;;) {
        const std::size_t remaining = bytes.size() - pos;
        if (remaining == 0) {
            // Ending between elements without the end marker is accepted, unless properties
            // are still waiting for their certificate.
            return pendingFrom ? CRYPT_E_ASN1_EOD : 0;
        }
        if (remaining < kElementHeaderSize)
            return CRYPT_E_ASN1_EOD;
        const std::size_t elementStart = pos;
        const std::uint32_t id = readLe32(&bytes[pos]);
        const std::uint32_t length = readLe32(&bytes[pos + 8]);
        pos += kElementHeaderSize;
        if (id == 0 && length == 0)
            return 0;
        if (length > bytes.size() - pos)
            return CRYPT_E_ASN1_EOD;
        const auto data = bytes.subspan(pos, length);
        pos += length;

        switch (id) {
        case CERT_CERT_PROP_ID: {
            const auto properties = pendingFrom
                                        ? bytes.subspan(*pendingFrom, pendingTo - *pendingFrom)
                                        : std::span<const std::uint8_t>();
            if (!parsesAsCertificate(data) || !collector.add(file.owner, data, properties))
                return CRYPT_E_ASN1_BADTAG;
            pendingFrom.reset();
            break;
        }
        case CERT_CRL_PROP_ID:
        case CERT_CTL_PROP_ID:
            // The properties before these belong to them.
            pendingFrom.reset();
            break;
        default:
            if (serialized::keptForNextCertificate(id)) {
                if (!pendingFrom)
                    pendingFrom = elementStart;
                pendingTo = pos;
            }
            break;
        }
    }
}

ossl::Pkcs7Ptr readPkcs7(std::span<const std::uint8_t> bytes) {
    const unsigned char* p = bytes.data();
    ossl::Pkcs7Ptr pkcs7(d2i_PKCS7(nullptr, &p, static_cast<long>(bytes.size())));
    if (!pkcs7) {
        ossl::BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
        pkcs7.reset(PEM_read_bio_PKCS7(bio.get(), nullptr, nullptr, nullptr));
    }
    if (pkcs7 && !PKCS7_type_is_signed(pkcs7.get()))
        pkcs7.reset();
    ossl::takeErrors();
    return pkcs7;
}

// The certificates of a signed-data message, or nullopt when the bytes are not one.
std::optional<std::uint32_t> readPkcs7Store(std::span<const std::uint8_t> bytes,
                                            Collector& collector) {
    const auto pkcs7 = readPkcs7(bytes);
    if (!pkcs7)
        return std::nullopt;
    STACK_OF(X509)* certificates = pkcs7->d.sign ? pkcs7->d.sign->cert : nullptr;
    for (int i = 0; i < sk_X509_num(certificates); ++i) {
        X509* x509 = sk_X509_value(certificates, i);
        auto encoded = ossl::encodeCertificate(x509);
        if (encoded.empty() || !hasValidTimes(x509) || !collector.add(std::move(encoded))) {
            ossl::takeErrors();
            return CRYPT_E_ASN1_BADTAG;
        }
    }
    return 0;
}

bool readSingleCertificate(const FileBytes& file, Collector& collector) {
    const std::span<const std::uint8_t> bytes = file.bytes;
    if (parsesAsCertificate(bytes))
        return collector.add(file.owner, bytes, {});
    ossl::BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    ossl::X509Ptr x509(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (!x509 || !hasValidTimes(x509.get())) {
        ossl::takeErrors();
        return false;
    }
    auto encoded = ossl::encodeCertificate(x509.get());
    if (encoded.empty()) {
        ossl::takeErrors();
        return false;
    }
    return collector.add(std::move(encoded));
}

std::uint32_t readAnyForm(const FileBytes& file, Collector& collector) {
    const std::span<const std::uint8_t> bytes = file.bytes;
    if (bytes.size() >= sizeof kHeader && std::memcmp(bytes.data(), kHeader, sizeof kHeader) == 0)
        return readSerializedStore(file, collector);
    // The memory BIOs below take an int length.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return CRYPT_E_BAD_ENCODE;
    if (const auto result = readPkcs7Store(bytes, collector))
        return *result;
    return readSingleCertificate(file, collector) ? 0 : CRYPT_E_BAD_ENCODE;
}

} // namespace

std::optional<Store> Store::read(std::shared_ptr<const void> owner,
                                 std::span<const std::uint8_t> bytes, std::uint32_t& error) {
    try {
        Collector collector;
        error = readAnyForm({std::move(owner), bytes}, collector);
        if (error != 0)
            return std::nullopt;
        return Store(collector.takeInEnumerationOrder());
    } catch (const std::bad_alloc&) {
        ossl::takeErrors();
        error = E_OUTOFMEMORY;
        return std::nullopt;
    }
}

std::optional<Store> Store::openBytes(std::span<const std::uint8_t> bytes, std::uint32_t& error) {
    std::shared_ptr<const std::vector<std::uint8_t>> copy;
    try {
        copy = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        error = E_OUTOFMEMORY;
        return std::nullopt;
    }
    return openShared(std::move(copy), error);
}

std::optional<Store> Store::openShared(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                       std::uint32_t& error) {
    const std::span<const std::uint8_t> view(*bytes);
    return read(std::move(bytes), view, error);
}

std::optional<Store> Store::openDescriptor(int fd, std::uint32_t& error) {
    std::shared_ptr<const void> owner;
    std::span<const std::uint8_t> bytes;
    try {
        auto mapped = std::make_shared<posix::MappedFile>();
        const posix::ReadResult result = posix::MappedFile::map(fd, *mapped);
        if (result) {
            bytes = mapped->bytes();
            owner = std::move(mapped);
        } else if (result.status == posix::ReadStatus::SystemError && result.error == ENOMEM) {
            error = E_OUTOFMEMORY;
            return std::nullopt;
        } else if (result.status == posix::ReadStatus::SystemError && result.error == ENODEV) {
            // A file system that cannot map files: read it whole instead.
            auto read = std::make_shared<std::vector<std::uint8_t>>();
            if (!posix::readRegularFile(fd, *read)) {
                error = CRYPT_E_FILE_ERROR;
                return std::nullopt;
            }
            bytes = *read;
            owner = std::move(read);
        } else {
            error =
                result.status == posix::ReadStatus::TooLarge ? E_OUTOFMEMORY : CRYPT_E_FILE_ERROR;
            return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        error = E_OUTOFMEMORY;
        return std::nullopt;
    }
    return read(std::move(owner), bytes, error);
}

std::optional<Store> Store::open(const std::string& path, std::uint32_t& error) {
    const posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    return openDescriptor(fd.get(), error);
}

} // namespace kvx::certstore
