// SPDX-License-Identifier: Apache-2.0
// Store bytes -> the whole chain analysis, once with indexed lookups and once with the traced
// scans; both must print the same. Every certificate the store admits is held against OpenSSL's
// full decoder.
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "full_decode_oracle.h"
#include "kvx/certstore/store.h"
#include "kvx/chain/checker.h"

namespace {

// Services whose trace is on and goes nowhere, so that every trace line is still formatted.
class NullServices final : public kvx::svc::Services {
public:
    std::uint32_t SvcProgramInit(int, char**, std::uint32_t) override { return 0; }
    std::uint32_t SvcInitialize(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                std::uint32_t) override {
        return 0;
    }
    void SvcShowBanner() override {}
    std::uint32_t SvcCheckAuthorization() override { return 0; }
    std::uint32_t SvcReportReason(kvx::svc::SvcPool, std::uint32_t, kvx::svc::MessageInsertBlock,
                                  std::uint32_t, const char*, int) override {
        return 0;
    }
    std::uint32_t SvcTerminate(kvx::svc::SvcPool, std::uint32_t) override { return 0; }
    kvx::svc::FilterVerdict SvcExceptionFilter(const kvx::svc::ExceptionInfo&) override {
        return kvx::svc::FilterVerdict::PassOn;
    }
    bool SvcTraceActive() override { return traceOn; }
    void SvcTraceEntry(std::uint32_t, const char*) override {}
    void SvcTraceExit(std::uint32_t, std::uint32_t, const char*) override {}
    void SvcTraceDataV(std::uint32_t, std::uint32_t, const char*, const char* format,
                       va_list args) override {
        char line[512];
        std::vsnprintf(line, sizeof line, format, args);
    }
    bool traceOn = false;
};

std::pair<std::uint32_t, std::string> analyse(const kvx::certstore::Store& store, bool traceOn) {
    NullServices services;
    services.traceOn = traceOn;
    std::ostringstream out;
    kvx::chain::CheckerOptions options;
    options.out = &out;
    options.codeSet = kvx::text::CodeSet("ISO-8859-1");
    options.lookup = traceOn ? kvx::chain::Lookup::Scanning : kvx::chain::Lookup::Indexed;
    // A fixed present moment keeps both runs, and every rerun of an input, alike.
    options.now = [] { return kvx::certstore::utcTimeFromUnix(1800000000); };
    kvx::chain::Checker checker(services, std::move(options));
    const std::uint32_t rc = checker.AnalyseStore(store);
    return {rc, out.str()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t error = 0;
    const auto store = kvx::certstore::Store::openBytes({data, size}, error);
    if (!store) {
        return 0;
    }
    for (const auto& cert : store->certificates()) {
        kvx::fuzz::compareWithFullDecoding(cert.encoded());
    }
    kvx::chain::g_szFileName = "/fuzz/key";
    const auto indexed = analyse(*store, false);
    const auto scanned = analyse(*store, true);
    if (indexed != scanned) {
        std::fprintf(stderr, "indexed and scanned analyses differ\n");
        std::abort();
    }
    return 0;
}
