// SPDX-License-Identifier: Apache-2.0
#pragma once

// The real services: banner on standard output, reports on standard error, authorization by
// user and group, trace into KVX_TRACE.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kvx/posix/unique_fd.h"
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

/// Size limit of one trace file when KVX_TRACE_MAX_MB does not set one.
inline constexpr std::uint64_t kDefaultTraceLimitMb = 256;
/// The trace file size limit in bytes for a KVX_TRACE_MAX_MB value: a whole number of
/// megabytes from 1 up; anything else (unset, 0, not a number) gives the default.
std::uint64_t traceLimitBytes(const char* maxMbSetting);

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
    void writeTraceLine(std::uint32_t record, const char* functionName, std::string_view text);
    /// Writes one whole line with one write(2), so that a fault can never leave half a line and
    /// nothing waits in a buffer. Past the size limit only the exit records of the outermost
    /// function are written, after one line that says where the trace was cut.
    void emitTraceLine(const char* bytes, std::size_t size, bool outermostExit) noexcept;

    std::string m_command = "kvxchain";
    posix::UniqueFd m_trace;
    bool m_traceChecked = false;
    std::uint64_t m_traceLimit = kDefaultTraceLimitMb << 20;
    std::uint64_t m_traceWritten = 0;
    bool m_traceCut = false;
    std::uint32_t m_outermostFunction = 0; // function id of the first entry record; 0 before it
};

} // namespace kvx::svc
