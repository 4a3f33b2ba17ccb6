// SPDX-License-Identifier: Apache-2.0
#pragma once

// Stores, certificate files and chains made at test time for the completion tests.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kvx/certstore/store.h"
#include "kvx/certstore/store_writer.h"
#include "kvx/storetool/cert_files.h"
#include "kvx/testsupport/cert_factory.h"
#include "kvx/testsupport/certificate_files.h"
#include "kvx/testsupport/checker_access.h"
#include "kvx/testsupport/temp_dir.h"

namespace kvx::storetool::testing {

using certstore::keyProviderInfo;
using certstore::StoreWriter;
using certstore::utf16leZ;
using testsupport::CertificateBuilder;
using testsupport::certificatePem;
using testsupport::IssuedCert;
using testsupport::pkcs7Der;

/// A root, an issuing CA below it and two end certificates below that, each with a key of its
/// own, valid from yesterday for a year.
struct Chain {
    IssuedCert root = CertificateBuilder{}
                          .subject("CN=Root CA, O=Example")
                          .key(testsupport::newKey())
                          .ca()
                          .build();
    IssuedCert mid = CertificateBuilder{}
                         .subject("CN=Mid CA, O=Example")
                         .key(testsupport::newKey())
                         .ca()
                         .serial({0x02})
                         .signedBy(root)
                         .build();
    IssuedCert leaf = CertificateBuilder{}
                          .subject("CN=Server, O=Example")
                          .key(testsupport::newKey())
                          .serial({0x03})
                          .signedBy(mid)
                          .build();
    IssuedCert client = CertificateBuilder{}
                            .subject("CN=Client, O=Example")
                            .key(testsupport::newKey())
                            .serial({0x04})
                            .signedBy(mid)
                            .build();
};

struct StoreCert {
    const IssuedCert* cert;
    bool personal = false;
};

/// A serialized store holding `certs` in this file order.
inline Bytes storeBytes(const std::vector<StoreCert>& certs) {
    StoreWriter writer;
    for (const StoreCert& c : certs)
        writer.addCertificate(c.cert->der, c.personal);
    return writer.bytes();
}

inline std::string pemOf(const std::vector<const IssuedCert*>& certs) {
    std::string text;
    for (const IssuedCert* c : certs)
        text += certificatePem(c->der);
    return text;
}

/// The exit status of the real kvxchain on `store` (a path ending in ".sto").
inline int kvxchainStatus(const std::filesystem::path& store) {
    std::string withoutExtension = store.string();
    withoutExtension.resize(withoutExtension.size() - 4);
    const std::string command =
        std::string(KVX_CHECKER_PATH) + " '" + withoutExtension + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The names in a directory, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kvx::storetool::testing
