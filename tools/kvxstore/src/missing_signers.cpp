// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/missing_signers.h"

#include <cstdarg>
#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "kvx/chain/checker.h"
#include "kvx/svc/services.h"

namespace kvx::storetool {
namespace {

using chain::TraceFunction;

// The checker reports each certificate whose signer is missing with message 108, then its
// details; its trace names the message and, on entering the details, the certificate itself.
// These services turn the trace on inside those two functions only and keep just those records,
// so the analysis runs as kvxchain runs it, lookups and all, and each report is tied to the
// certificate object it names.
class SignerReportServices final : public svc::Services {
public:
    void watch(const chain::Checker& checker) { m_checker = &checker; }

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

    bool SvcTraceActive() override {
        if (m_checker == nullptr || m_checker->functionStack().empty())
            return false;
        const std::uint32_t function = m_checker->functionStack().back() & 0xFFFFu;
        return function == chain::traceFunctionId(TraceFunction::ShowMessage) ||
               function == chain::traceFunctionId(TraceFunction::ReportCertificate);
    }
    void SvcTraceEntry(std::uint32_t, const char*) override {}
    void SvcTraceExit(std::uint32_t, std::uint32_t, const char*) override {}
    void SvcTraceDataV(std::uint32_t, std::uint32_t function, const char*, const char* format,
                       va_list args) override {
        if (function == static_cast<unsigned>(TraceFunction::ShowMessage) &&
            std::strcmp(format, "Inputs: dwMsgId=%lu, pInserts=%p") == 0) {
            m_lastMessage = va_arg(args, unsigned long);
            if (m_lastMessage == chain::MSG_SIGNER_MISSING)
                ++m_signerMessages;
        } else if (function == static_cast<unsigned>(TraceFunction::ReportCertificate) &&
                   std::strcmp(format, "Inputs: pCert=%p") == 0 &&
                   m_lastMessage == chain::MSG_SIGNER_MISSING) {
            m_reported.push_back(va_arg(args, const void*));
            m_lastMessage = 0;
        }
    }

    std::size_t signerMessages() const { return m_signerMessages; }
    const std::vector<const void*>& reported() const { return m_reported; }

private:
    const chain::Checker* m_checker = nullptr;
    unsigned long m_lastMessage = 0;
    std::size_t m_signerMessages = 0;
    std::vector<const void*> m_reported;
};

} // namespace

ChainFindings findMissingSigners(const certstore::Store& store, const certstore::UtcTime& now) {
    SignerReportServices services;
    std::ostream nowhere(nullptr);
    chain::CheckerOptions options;
    options.out = &nowhere;
    options.now = [now] { return now; };
    // The messages go nowhere: no date needs formatting for them.
    options.formatDate = [](const certstore::UtcTime&) { return std::string(); };
    options.lookup = chain::Lookup::Indexed;
    chain::Checker checker(services, std::move(options));
    services.watch(checker);

    ChainFindings findings;
    findings.result = checker.AnalyseStore(store);
    // Only a pointer into this store's certificates can be one of them.
    const auto& certificates = store.certificates();
    const std::less<const certstore::Certificate*> before;
    for (const void* reported : services.reported()) {
        const auto* certificate = static_cast<const certstore::Certificate*>(reported);
        if (before(certificate, certificates.data()) ||
            !before(certificate, certificates.data() + certificates.size()))
            throw std::logic_error("the chain analysis reported a certificate of no store");
        findings.missingSigner.push_back(certificate);
    }
    const bool failed = findings.result == chain::CHK_SOME_FAILURES;
    if (findings.missingSigner.size() != services.signerMessages() ||
        (findings.result != chain::CHK_NO_MEMORY && failed == findings.missingSigner.empty()))
        throw std::logic_error("the chain analysis's reports of missing signers do not add up");
    return findings;
}

} // namespace kvx::storetool
