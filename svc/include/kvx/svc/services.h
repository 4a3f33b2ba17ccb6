// SPDX-License-Identifier: Apache-2.0
#pragma once

// The product's services as the checker sees them: one interface, so that tests can supply
// their own (initialisation failing, authorization refused, an exception taken by the filter).

#include <csignal>
#include <cstdarg>
#include <cstdint>

namespace kvx::svc {

// Reason codes. Exit statuses hold 8 bits on this platform, and the checker exits with the
// low byte of its return code, so every code the services library produces itself has a low
// byte of 9 or more: none of them can be read as a checker result 0..8.
inline constexpr std::uint32_t REASON_OK = 0;
inline constexpr std::uint32_t REASON_BAD_ARGUMENT_COUNT = 0x20007024; // exit status 36
inline constexpr std::uint32_t REASON_BAD_ARGUMENT = 0x20007027;       // exit status 39
inline constexpr std::uint32_t REASON_INIT_FAILED = 0x20007031;        // exit status 49
inline constexpr std::uint32_t REASON_PROGRAM_FAULT = 0x20007032;      // exit status 50
inline constexpr std::uint32_t REASON_NOT_AUTHORIZED = 0x40806178;     // exit status 120
inline constexpr std::uint32_t REASON_AUTH_CHECK_FAILED = 0x40806179;  // exit status 121

/// Exit status used for a non-zero return code whose low byte would read as 0..8.
inline constexpr int kFailureExitStatus = 255;

/// The process exit status for a return code: its low byte, except that a code above 8 whose
/// low byte is 0..8 gives kFailureExitStatus, so that a failure never reads as success or as
/// another checker result.
int exitStatusFor(std::uint32_t rc);

/// Opaque handle of a services memory pool, passed by value.
struct SvcPool {
    std::uint32_t words[3];
};
inline constexpr SvcPool SvcMiniPool{{0x4D494E49u, 0, 0}}; // "MINI"
inline constexpr SvcPool SvcNullPool{{0, 0, 0}};

/// The inserts of a reason report, passed by value.
struct MessageInsertBlock {
    char eyecatcher[4] = {'V', 'O', 'V', 'O'};
    std::uint32_t numericInsert1 = 0;
    std::uint32_t numericInsert2 = 0;
    const char* stringInserts[3] = {nullptr, nullptr, nullptr};
};

// SvcReportReason options: 0x20 shows the report on standard error; every report is also
// recorded in the trace when trace is active.
inline constexpr std::uint32_t REPORT_DISPLAY = 32;
inline constexpr std::uint32_t REPORT_RECORD = 0xF0000010;

/// What the exception filter decides for a processor fault.
enum class FilterVerdict {
    Take,   // end the command at once
    PassOn, // default handling of the platform (the process dies of the signal)
    Resume, // return from the fault
};

/// A processor fault as the guarded region saw it.
struct ExceptionInfo {
    int signalNumber = 0;
    const siginfo_t* info = nullptr;
    void* context = nullptr;
};

/// The trace operations: all a library that only traces needs of the services.
class TraceServices {
public:
    virtual ~TraceServices() = default;

    virtual bool SvcTraceActive() = 0;
    /// record: 0xF000 in the upper half, the function id in the lower half.
    virtual void SvcTraceEntry(std::uint32_t record, const char* functionName) = 0;
    /// record: low 16 bits of rc in the upper half, the function id in the lower half.
    virtual void SvcTraceExit(std::uint32_t record, std::uint32_t rc, const char* functionName) = 0;
    virtual void SvcTraceDataV(std::uint32_t component, std::uint32_t function,
                               const char* functionName, const char* format, va_list args) = 0;

    /// One printf-style data line of the trace.
    void SvcTraceData(std::uint32_t component, std::uint32_t function, const char* functionName,
                      const char* format, ...) __attribute__((format(printf, 5, 6)));
};

/// Every operation the checker calls.
class Services : public TraceServices {
public:
    virtual std::uint32_t SvcProgramInit(int argc, char** argv, std::uint32_t flags) = 0;
    virtual std::uint32_t SvcInitialize(std::uint32_t component, std::uint32_t level,
                                        std::uint32_t reserved1, std::uint32_t reserved2,
                                        std::uint32_t reserved3) = 0;
    /// Prints the product banner on standard output.
    virtual void SvcShowBanner() = 0;
    /// 0 when the user may administer the product, REASON_NOT_AUTHORIZED when not, another
    /// reason code when the check itself failed.
    virtual std::uint32_t SvcCheckAuthorization() = 0;
    virtual std::uint32_t SvcReportReason(SvcPool pool, std::uint32_t reason,
                                          MessageInsertBlock inserts, std::uint32_t options,
                                          const char* sourceFile, int line) = 0;
    virtual std::uint32_t SvcTerminate(SvcPool pool, std::uint32_t options) = 0;
    /// Called from a signal handler.
    virtual FilterVerdict SvcExceptionFilter(const ExceptionInfo& info) = 0;
};

} // namespace kvx::svc
