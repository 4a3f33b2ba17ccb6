// SPDX-License-Identifier: Apache-2.0
#include <climits>
#include <iterator>
#include <memory>
#include <string_view>

#include <openssl/err.h>
#include <openssl/pem.h>

#include "kvx/certstore/openssl_ptr.h"
#include "kvx/storetool/cert_files.h"
#include "kvx/text/hex.h"

namespace kvx::storetool {
namespace {

// What PEM_read_bio hands out is freed with OPENSSL_free, which is a macro.
struct OpenSslFree {
    void operator()(void* p) const noexcept { OPENSSL_free(p); }
};
template <typename T> using OpenSslOwned = std::unique_ptr<T, OpenSslFree>;

// The certificates of a PKCS#7 signed-data message, encoded as the store reader encodes them;
// nullopt when the bytes are no such message.
std::optional<std::vector<Bytes>> pkcs7Certificates(std::span<const std::uint8_t> der) {
    const unsigned char* p = der.data();
    const ossl::Pkcs7Ptr pkcs7(d2i_PKCS7(nullptr, &p, static_cast<long>(der.size())));
    if (!pkcs7 || !PKCS7_type_is_signed(pkcs7.get())) {
        ossl::takeErrors();
        return std::nullopt;
    }
    std::vector<Bytes> certificates;
    STACK_OF(X509)* stack = pkcs7->d.sign ? pkcs7->d.sign->cert : nullptr;
    for (int i = 0; i < sk_X509_num(stack); ++i)
        certificates.push_back(ossl::encodeCertificate(sk_X509_value(stack, i)));
    return certificates;
}

// The blocks of PEM text that hold certificates, in order: CERTIFICATE and X509 CERTIFICATE as
// they are, TRUSTED CERTIFICATE without the trust settings after the certificate, and the
// certificates of PKCS7 blocks. Other blocks (keys, requests, CRLs) are passed over.
std::optional<std::vector<Bytes>> pemCertificates(std::span<const std::uint8_t> text,
                                                  std::string& error) {
    std::vector<Bytes> certificates;
    const ossl::BioPtr bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
    bool sawPkcs7 = false;
    for (;;) {
        char* rawName = nullptr;
        char* rawHeader = nullptr;
        unsigned char* rawData = nullptr;
        long length = 0;
        if (PEM_read_bio(bio.get(), &rawName, &rawHeader, &rawData, &length) != 1)
            break;
        const OpenSslOwned<char> name(rawName);
        const OpenSslOwned<char> header(rawHeader);
        const OpenSslOwned<unsigned char> data(rawData);
        const std::span<const std::uint8_t> block(data.get(), static_cast<std::size_t>(length));
        const std::string_view type(name.get());
        if (type == PEM_STRING_X509 || type == PEM_STRING_X509_OLD) {
            certificates.emplace_back(block.begin(), block.end());
        } else if (type == PEM_STRING_X509_TRUSTED) {
            const unsigned char* p = block.data();
            const ossl::X509Ptr x509(d2i_X509(nullptr, &p, static_cast<long>(block.size())));
            if (!x509) {
                error = "bad PEM certificate: " + ossl::takeErrors();
                return std::nullopt;
            }
            certificates.emplace_back(block.data(), p);
        } else if (type == PEM_STRING_PKCS7 || type == PEM_STRING_PKCS7_SIGNED) {
            auto inner = pkcs7Certificates(block);
            if (!inner) {
                error = "bad PEM PKCS#7 message";
                return std::nullopt;
            }
            sawPkcs7 = true;
            certificates.insert(certificates.end(), std::make_move_iterator(inner->begin()),
                                std::make_move_iterator(inner->end()));
        }
    }
    // Running out of PEM blocks ends the loop with "no start line"; anything else is an error.
    const unsigned long last = ERR_peek_last_error();
    const bool cleanEnd =
        ERR_GET_LIB(last) == ERR_LIB_PEM && ERR_GET_REASON(last) == PEM_R_NO_START_LINE;
    const auto reason = ossl::takeErrors();
    if (!cleanEnd) {
        error = "bad PEM text: " + reason;
        return std::nullopt;
    }
    if (certificates.empty()) {
        error = sawPkcs7 ? "no certificate in the PKCS#7 message" : "no certificate in PEM text";
        return std::nullopt;
    }
    return certificates;
}

} // namespace

std::optional<std::vector<certstore::Certificate>>
readCertificateFile(std::span<const std::uint8_t> fileBytes, std::string& error) {
    // The memory BIOs and OpenSSL's decoders take int and long lengths.
    if (fileBytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "file too large";
        return std::nullopt;
    }
    const std::string_view asText(reinterpret_cast<const char*>(fileBytes.data()),
                                  fileBytes.size());
    const bool pem = asText.find("-----BEGIN") != std::string_view::npos;
    std::vector<Bytes> encodings;
    if (pem) {
        auto blocks = pemCertificates(fileBytes, error);
        if (!blocks)
            return std::nullopt;
        encodings = std::move(*blocks);
    } else if (auto inner = pkcs7Certificates(fileBytes)) {
        if (inner->empty()) {
            error = "no certificate in the PKCS#7 message";
            return std::nullopt;
        }
        encodings = std::move(*inner);
    } else {
        encodings.emplace_back(fileBytes.begin(), fileBytes.end());
    }

    // Read back by the store reader itself: what it refuses here would make a store written with
    // it fail to open.
    certstore::StoreWriter writer;
    for (const Bytes& der : encodings)
        writer.addCertificate(der);
    std::uint32_t code = 0;
    const auto store = certstore::Store::openBytes(writer.bytes(), code);
    if (!store) {
        error = pem || encodings.size() > 1
                    ? "holds a certificate that cannot be read (error 0x" + text::hex8(code) + ")"
                    : "not a certificate (DER, PEM or PKCS#7)";
        return std::nullopt;
    }
    // The reader enumerates the last certificate first.
    return std::vector<certstore::Certificate>(store->certificates().rbegin(),
                                               store->certificates().rend());
}

std::vector<Bytes> readCertificates(std::span<const std::uint8_t> fileBytes, std::string& error) {
    const auto certificates = readCertificateFile(fileBytes, error);
    if (!certificates)
        return {};
    std::vector<Bytes> encodings;
    for (const auto& certificate : *certificates)
        encodings.emplace_back(certificate.encoded().begin(), certificate.encoded().end());
    return encodings;
}

} // namespace kvx::storetool
