// SPDX-License-Identifier: Apache-2.0
#include "kvx/testsupport/certificate_files.h"

#include <stdexcept>

#include <openssl/pem.h>
#include <openssl/pkcs7.h>

#include "kvx/certstore/openssl_ptr.h"

namespace kvx::testsupport {
namespace {

// d2i_X509 advances p past the bytes it consumed, so checking that p reached the end rejects
// trailing bytes after a valid certificate; the input must be exactly one DER certificate, else
// the queued OpenSSL errors go into the message.
ossl::X509Ptr parseDer(std::span<const std::uint8_t> der) {
    const unsigned char* p = der.data();
    ossl::X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    if (!x509 || p != der.data() + der.size()) {
        const auto reason = ossl::takeErrors();
        throw std::invalid_argument("not a DER certificate: " + reason);
    }
    return x509;
}

// Builds signed-data whose content is empty data and which holds only certificates. Each entry is
// parsed first, so a malformed one throws invalid_argument from parseDer. An empty vector gives a
// message holding no certificates.
ossl::Pkcs7Ptr makePkcs7(const std::vector<Bytes>& certificates) {
    ossl::Pkcs7Ptr pkcs7(PKCS7_new());
    if (!pkcs7 || PKCS7_set_type(pkcs7.get(), NID_pkcs7_signed) != 1 ||
        PKCS7_content_new(pkcs7.get(), NID_pkcs7_data) != 1)
        throw std::runtime_error("PKCS#7: " + ossl::takeErrors());
    for (const auto& der : certificates)
        if (PKCS7_add_certificate(pkcs7.get(), parseDer(der).get()) != 1)
            throw std::runtime_error("PKCS#7: " + ossl::takeErrors());
    return pkcs7;
}

// BIO_get_mem_data returns the length and points data at the bio's own buffer, so the text is
// copied out before the caller frees the bio.
std::string memText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

} // namespace

Bytes pkcs7Der(const std::vector<Bytes>& certificates) {
    const auto pkcs7 = makePkcs7(certificates);
    // A first pass with a null output only measures the encoding; the second pass writes into the
    // sized buffer.
    const int size = i2d_PKCS7(pkcs7.get(), nullptr);
    if (size <= 0)
        throw std::runtime_error("PKCS#7: " + ossl::takeErrors());
    Bytes der(static_cast<std::size_t>(size));
    unsigned char* out = der.data();
    i2d_PKCS7(pkcs7.get(), &out);
    return der;
}

std::string pkcs7Pem(const std::vector<Bytes>& certificates) {
    const auto pkcs7 = makePkcs7(certificates);
    ossl::BioPtr bio(BIO_new(BIO_s_mem()));
    if (PEM_write_bio_PKCS7(bio.get(), pkcs7.get()) != 1)
        throw std::runtime_error("PKCS#7: " + ossl::takeErrors());
    return memText(bio.get());
}

// Parsing first means bad DER throws invalid_argument before anything is written.
std::string certificatePem(std::span<const std::uint8_t> der) {
    ossl::BioPtr bio(BIO_new(BIO_s_mem()));
    if (PEM_write_bio_X509(bio.get(), parseDer(der).get()) != 1)
        throw std::runtime_error("PEM: " + ossl::takeErrors());
    return memText(bio.get());
}

} // namespace kvx::testsupport
