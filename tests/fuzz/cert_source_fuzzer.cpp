// SPDX-License-Identifier: Apache-2.0
// Arbitrary bytes as a certificate file that kvxstore complete looks in, and as the store it adds
// certificates to: the file reader, the key reader and the signature check on what the file
// holds; and a certificate added to the store, which must read back with everything the store
// held kept as it was.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "kvx/certstore/store_writer.h"
#include "kvx/storetool/signature.h"
#include "kvx/storetool/store_image.h"

using namespace kvx;

namespace {

const std::vector<std::uint8_t>& addedCertificate() {
    static const std::vector<std::uint8_t> der = [] {
        const storetool::EvpPkeyPtr key(EVP_EC_gen("P-256"));
        const ossl::X509Ptr x509(X509_new());
        const ossl::X509NamePtr name(X509_NAME_new());
        X509_NAME_add_entry_by_txt(name.get(), "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>("Added CA"), -1, -1, 0);
        X509_set_version(x509.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), 1);
        X509_set_subject_name(x509.get(), name.get());
        X509_set_issuer_name(x509.get(), name.get());
        X509_gmtime_adj(X509_getm_notBefore(x509.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(x509.get()), 86400);
        X509_set_pubkey(x509.get(), key.get());
        X509_sign(x509.get(), key.get(), EVP_sha256());
        return ossl::encodeCertificate(x509.get());
    }();
    return der;
}

using Properties = std::map<std::uint32_t, std::vector<std::uint8_t>>;

// What the store reader holds of each certificate: its properties, by encoding.
std::map<std::string_view, Properties> holdings(const certstore::Store& store) {
    std::map<std::string_view, Properties> held;
    for (const auto& certificate : store.certificates()) {
        Properties properties;
        for (const std::uint32_t id :
             {certstore::CERT_KEY_PROV_INFO_PROP_ID, certstore::CERT_SHA1_HASH_PROP_ID,
              certstore::CERT_ENHKEY_USAGE_PROP_ID, certstore::CERT_FRIENDLY_NAME_PROP_ID})
            if (const auto value = certificate.property(id))
                properties[id].assign(value->begin(), value->end());
        const auto encoded = certificate.encoded();
        held[{reinterpret_cast<const char*>(encoded.data()), encoded.size()}] = properties;
    }
    return held;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    std::string error;
    const auto certificates = storetool::readCertificateFile(bytes, error);
    if (!certificates && error.empty())
        __builtin_trap(); // a failure must say why
    if (certificates) {
        for (const auto& certificate : *certificates) {
            const auto key = storetool::publicKeyOf(certificate.encoded());
            std::string reason;
            if (key && !storetool::keyVerifiesSignature(certificate.encoded(), key.get(), reason) &&
                reason.empty())
                __builtin_trap();
        }
    }

    std::uint32_t code = 0;
    const auto store = certstore::Store::openBytes(bytes, code);
    if (!store)
        return 0;
    const storetool::StoreImage image(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                      *store);
    const auto completed = image.withCertificates({addedCertificate()});
    const auto reread = certstore::Store::openBytes(completed, code);
    if (!reread)
        __builtin_trap(); // adding a certificate broke the store
    const auto before = holdings(*store);
    auto after = holdings(*reread);
    const std::string_view added(reinterpret_cast<const char*>(addedCertificate().data()),
                                 addedCertificate().size());
    if (!before.contains(added)) {
        // New, without properties.
        if (!after.contains(added) || !after[added].empty())
            __builtin_trap();
        after.erase(added);
    }
    if (after != before)
        __builtin_trap(); // something the store held changed
    return 0;
}
