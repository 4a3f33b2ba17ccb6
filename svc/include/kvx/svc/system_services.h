// SPDX-License-Identifier: Apache-2.0
#pragma once

// The real services: banner on standard output, reports on standard error, authorization by
// user and group, trace into KVX_TRACE.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kvx/svc/services.h"

namespace kvx::svc {

/// The group whose members may administer the product (root may always).
inline constexpr const char* kAdminGroup = "tesseladm";

/// Answers the authorization question for the effective user with the given group list.
/// Separated from the process state so that it can be tested.
std::uint32_t authorizationFor(unsigned effectiveUid, const std::vector<unsigned>& groupIds,
                               const char* adminGroup);

/// The text the services library holds for a reason code, with %1..%3 replaced.
std::string reasonText(std::uint32_t reason, const MessageInsertBlock& inserts);

class SystemServices final : public Services {
public:
    SystemServices();
    ~SystemServices() override;

    std::uint32_t SvcProgramInit(int argc, char** argv, std::uint32_t flags) override;
    std::uint32_t SvcInitialize(std::uint32_t component, std::uint32_t level,
                                std::uint32_t reserved1, std::uint32_t reserved2,
                                std::uint32_t reserved3) override;
    void SvcShowBanner() override;
    std::uint32_t SvcCheckAuthorization() override;
    std::uint32_t SvcReportReason(SvcPool pool, std::uint32_t reason, MessageInsertBlock inserts,
                                  std::uint32_t options, const char* sourceFile, int line) override;
    std::uint32_t SvcTerminate(SvcPool pool, std::uint32_t options) override;
    FilterVerdict SvcExceptionFilter(const ExceptionInfo& info) override;

    bool SvcTraceActive() override;
    void SvcTraceEntry(std::uint32_t record, const char* functionName) override;
    void SvcTraceExit(std::uint32_t record, std::uint32_t rc, const char* functionName) override;
    void SvcTraceDataV(std::uint32_t component, std::uint32_t function, const char* functionName,
                       const char* format, va_list args) override;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const noexcept { std::fclose(f); }
    };
    void writeTraceLine(std::uint32_t record, const char* functionName, const std::string& text);

    std::string m_command = "kvxchain";
    std::unique_ptr<std::FILE, FileCloser> m_trace;
    bool m_traceChecked = false;
};

} // namespace kvx::svc
