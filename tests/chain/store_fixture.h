// SPDX-License-Identifier: Apache-2.0
#pragma once

// Stores built at test time: certificates listed in the order the store enumerates them.

#include <string>
#include <vector>

#include "kvx/certstore/store.h"
#include "kvx/certstore/store_writer.h"
#include "kvx/testsupport/cert_factory.h"

namespace kvx::chain::testing {

struct StoreCert {
    testsupport::IssuedCert cert;
    bool personal = false;
};

/// The serialized store whose enumeration order is `certs` (the file holds them reversed).
inline certstore::Bytes storeBytes(const std::vector<StoreCert>& certs) {
    certstore::StoreWriter writer;
    for (auto it = certs.rbegin(); it != certs.rend(); ++it) {
        writer.addCertificate(it->cert.der, it->personal);
    }
    return writer.bytes();
}

inline certstore::Store openStore(const std::vector<StoreCert>& certs) {
    std::uint32_t error = 0;
    const certstore::Bytes bytes = storeBytes(certs);
    auto store = certstore::Store::openBytes(bytes, error);
    if (!store) {
        throw std::runtime_error("test store does not open: " + std::to_string(error));
    }
    return std::move(*store);
}

/// A certificate with the given subject and issuer names (signed with the shared key).
inline testsupport::IssuedCert makeCert(const std::string& subject, const std::string& issuer,
                                        std::vector<std::uint8_t> serial = {0x01}) {
    return testsupport::CertificateBuilder{}
        .subject(subject)
        .issuer(issuer)
        .serial(std::move(serial))
        .build();
}

} // namespace kvx::chain::testing
