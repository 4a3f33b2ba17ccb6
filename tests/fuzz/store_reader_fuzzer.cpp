// SPDX-License-Identifier: Apache-2.0
// Opens arbitrary bytes as a certificate store and reads everything a caller can read from each
// certificate, in a UTF-8 and in a Latin-1 code set; the bytes themselves and every certificate
// read are held against OpenSSL's full decoder. Every store opened is verified as kvxstore verify
// verifies it, and its findings written as table and JSON.
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "full_decode_oracle.h"
#include "kvx/certstore/oid_names.h"
#include "kvx/certstore/store.h"
#include "kvx/storetool/verification.h"
#include "kvx/storetool/verify_report.h"

using namespace kvx::certstore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kvx::text::CodeSet utf8("UTF-8");
    static const kvx::text::CodeSet latin1("ISO-8859-1");
    kvx::fuzz::compareWithFullDecoding({data, size});
    std::uint32_t error = 0;
    const auto store = Store::openBytes({data, size}, error);
    if (!store) {
        if (error == 0)
            __builtin_trap(); // a failure must carry its code
        return 0;
    }
    std::size_t sink = 0;
    for (const auto& cert : store->certificates()) {
        kvx::fuzz::compareWithFullDecoding(cert.encoded());
        sink += cert.encoded().size() + static_cast<std::size_t>(cert.version());
        sink += cert.serialNumberLittleEndian().size();
        sink += cert.signatureAlgorithmOid().size();
        sink += cert.notBefore().fileTime + cert.notAfter().fileTime;
        const auto usage = cert.enhancedKeyUsage();
        for (const auto& oid : usage.oids)
            sink += findOidName(oid).value_or(oid).size();
        sink += cert.thumbprint().size();
        for (const auto* codeSet : {&utf8, &latin1}) {
            for (const auto kind : {NameKind::Subject, NameKind::Issuer}) {
                sink += displayName(cert, kind, *codeSet).size();
                sink += nameString(cert, kind, *codeSet).size();
                sink += friendlyDisplayName(cert, kind, *codeSet).size();
                const auto both = renderName(cert, kind, *codeSet);
                if (both.display != displayName(cert, kind, *codeSet) ||
                    both.string != nameString(cert, kind, *codeSet))
                    __builtin_trap();
            }
        }
    }
    // A fixed moment keeps a finding reproducible from its input.
    const auto verification = kvx::storetool::verifyStore(*store, {2, 30, 1798761600});
    if (verification.findings.size() != store->certificates().size())
        __builtin_trap();
    for (const auto& findings : verification.findings)
        for (const auto& finding : findings)
            if (finding.concerns >= store->certificates().size() || finding.sentence().empty())
                __builtin_trap();
    std::ostream nowhere(nullptr);
    kvx::storetool::writeVerificationTable(nowhere, *store, verification, latin1);
    sink += kvx::storetool::verificationJson("store.sto", *store, verification).size();
    return sink == 1 ? 1 : 0;
}
