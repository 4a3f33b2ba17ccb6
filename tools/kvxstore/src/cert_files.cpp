// SPDX-License-Identifier: Apache-2.0
#include <stdexcept>
#include <string_view>

#include <openssl/err.h>
#include <openssl/pem.h>

#include "kvx/certstore/openssl_ptr.h"
#include "kvx/storetool/store_writer.h"

namespace kvx::storetool {
namespace {

// Accepts only input that is exactly one DER certificate: trailing bytes fail like a bad encoding,
// and the OpenSSL errors are taken into the thrown message.
ossl::X509Ptr parseDer(std::span<const std::uint8_t> der) {
    const unsigned char* p = der.data();
    ossl::X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    if (!x509 || p != der.data() + der.size()) {
        const auto reason = ossl::takeErrors();
        throw std::invalid_argument("not a DER certificate: " + reason);
    }
    return x509;
}

// Builds a signed-data PKCS#7 with empty data content and the certificates in the given order; a
// certificate that does not parse throws invalid_argument before anything is returned.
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

// Copies the memory BIO's whole content, using the returned length because the buffer is not
// null-terminated.
std::string memText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

} // namespace

// First call only measures the encoding; the second writes into the sized buffer through a
// separate pointer, since i2d advances the pointer it is given.
Bytes pkcs7Der(const std::vector<Bytes>& certificates) {
    const auto pkcs7 = makePkcs7(certificates);
    const int size = i2d_PKCS7(pkcs7.get(), nullptr);
    if (size <= 0)
        throw std::runtime_error("PKCS#7: " + ossl::takeErrors());
    Bytes der(static_cast<std::size_t>(size));
    unsigned char* out = der.data();
    i2d_PKCS7(pkcs7.get(), &out);
    return der;
}

// PEM text of the same PKCS#7 that pkcs7Der encodes.
std::string pkcs7Pem(const std::vector<Bytes>& certificates) {
    const auto pkcs7 = makePkcs7(certificates);
    ossl::BioPtr bio(BIO_new(BIO_s_mem()));
    if (PEM_write_bio_PKCS7(bio.get(), pkcs7.get()) != 1)
        throw std::runtime_error("PKCS#7: " + ossl::takeErrors());
    return memText(bio.get());
}

// Re-encodes the DER certificate as one PEM block; bytes after the certificate make parseDer
// throw.
std::string certificatePem(std::span<const std::uint8_t> der) {
    ossl::BioPtr bio(BIO_new(BIO_s_mem()));
    if (PEM_write_bio_X509(bio.get(), parseDer(der).get()) != 1)
        throw std::runtime_error("PEM: " + ossl::takeErrors());
    return memText(bio.get());
}

// Returns the certificates as DER; on failure returns an empty list and sets error, so a caller
// tests the list, not error.
std::vector<Bytes> readCertificates(std::span<const std::uint8_t> fileBytes, std::string& error) {
    std::vector<Bytes> certificates;
    const std::string_view text(reinterpret_cast<const char*>(fileBytes.data()), fileBytes.size());
    // With no PEM marker anywhere, the whole file must be exactly one DER certificate.
    if (text.find("-----BEGIN") == std::string_view::npos) {
        const unsigned char* p = fileBytes.data();
        ossl::X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(fileBytes.size())));
        if (!x509 || p != fileBytes.data() + fileBytes.size()) {
            error = "not a certificate (DER or PEM)";
            ossl::takeErrors();
            return {};
        }
        certificates.emplace_back(fileBytes.begin(), fileBytes.end());
        return certificates;
    }
    // BIO_new_mem_buf takes an int length.
    if (fileBytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "file too large";
        return {};
    }
    ossl::BioPtr bio(BIO_new_mem_buf(fileBytes.data(), static_cast<int>(fileBytes.size())));
    // Reads PEM certificate blocks until the first one that fails, which is also how the end is
    // reached.
    for (;;) {
        ossl::X509Ptr x509(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
        if (!x509)
            break;
        certificates.push_back(ossl::encodeCertificate(x509.get()));
    }
    // Running out of PEM blocks ends the loop with "no start line"; anything else is an error.
    const unsigned long last = ERR_peek_last_error();
    const bool cleanEnd =
        ERR_GET_LIB(last) == ERR_LIB_PEM && ERR_GET_REASON(last) == PEM_R_NO_START_LINE;
    // Empties the error queue after the peek, so no error carries into later OpenSSL calls.
    const auto reason = ossl::takeErrors();
    // A bad block after good ones discards the good ones too: for example two readable
    // certificates then a damaged block gives an empty list and "bad PEM certificate".
    if (!cleanEnd || certificates.empty()) {
        error = certificates.empty() && cleanEnd ? "no certificate in PEM text"
                                                 : "bad PEM certificate: " + reason;
        return {};
    }
    return certificates;
}

} // namespace kvx::storetool
