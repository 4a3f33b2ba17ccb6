// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/missing_signers.h"

#include <ostream>
#include <stdexcept>
#include <string>

#include "kvx/chain/checker.h"
#include "kvx/svc/services.h"

namespace kvx::storetool {
namespace {

// The analysis runs as kvxchain runs it, lookups and all, with no trace and nowhere to report
// reasons: the certificates it finds come back through its own report of each.
class QuietServices final : public svc::Services {
public:
    std::uint32_t SvcProgramInit(int, char**, std::uint32_t) override { return 0; }
    std::uint32_t SvcInitialize(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                std::uint32_t) override {
        return 0;
    }
    void SvcShowBanner() override {}
    std::uint32_t SvcCheckAuthorization() override { return 0; }
    std::uint32_t SvcReportReason(svc::SvcPool, std::uint32_t, svc::MessageInsertBlock,
                                  std::uint32_t, const char*, int) override {
        return 0;
    }
    std::uint32_t SvcTerminate(svc::SvcPool, std::uint32_t) override { return 0; }
    svc::FilterVerdict SvcExceptionFilter(const svc::ExceptionInfo&) override {
        return svc::FilterVerdict::PassOn;
    }
    bool SvcTraceActive() override { return false; }
    void SvcTraceEntry(std::uint32_t, const char*) override {}
    void SvcTraceExit(std::uint32_t, std::uint32_t, const char*) override {}
    void SvcTraceDataV(std::uint32_t, std::uint32_t, const char*, const char*, va_list) override {}
};

} // namespace

ChainFindings findMissingSigners(const certstore::Store& store, const certstore::UtcTime& now) {
    QuietServices services;
    std::ostream nowhere(nullptr);
    ChainFindings findings;
    chain::CheckerOptions options;
    options.out = &nowhere;
    options.now = [now] { return now; };
    // The messages go nowhere: no date needs formatting for them.
    options.formatDate = [](const certstore::UtcTime&) { return std::string(); };
    options.lookup = chain::Lookup::Indexed;
    options.signerMissing = [&findings](const certstore::Certificate& certificate) {
        findings.missingSigner.push_back(&certificate);
    };
    chain::Checker checker(services, std::move(options));

    findings.result = checker.AnalyseStore(store);
    const bool failed = findings.result == chain::CHK_SOME_FAILURES;
    if (findings.result != chain::CHK_NO_MEMORY && failed == findings.missingSigner.empty())
        throw std::logic_error("the chain analysis's reports of missing signers do not add up");
    return findings;
}

} // namespace kvx::storetool
