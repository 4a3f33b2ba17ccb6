// SPDX-License-Identifier: Apache-2.0
#pragma once

// The checker's trace: entry and exit records, data lines, and the functions entered.

#include <array>
#include <cstdarg>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kvx/certstore/store.h"
#include "kvx/svc/services.h"

namespace kvx::chain {

/// Trace component of the checker; a function's trace id is 45 * 1024 + its number.
inline constexpr std::uint32_t kTraceComponent = 45;

/// The checker's traced functions, by their numbers.
enum class TraceFunction : unsigned {
    kvxchain = 0, // the main function
    CheckArguments = 1,
    CheckChains = 2,
    CheckStoreFile = 3,
    DumpCertificate = 4,
    FormatSerialNumber = 5,
    FormatThumbprint = 6,
    ReportCertificate = 7,
    CheckValidity = 8,
    ShowMessage = 9,
};

/// The name a function's trace lines carry.
constexpr const char* traceFunctionName(TraceFunction function) {
    switch (function) {
    case TraceFunction::kvxchain:
        return "kvxchain";
    case TraceFunction::CheckArguments:
        return "CheckArguments";
    case TraceFunction::CheckChains:
        return "CheckChains";
    case TraceFunction::CheckStoreFile:
        return "CheckStoreFile";
    case TraceFunction::DumpCertificate:
        return "DumpCertificate";
    case TraceFunction::FormatSerialNumber:
        return "FormatSerialNumber";
    case TraceFunction::FormatThumbprint:
        return "FormatThumbprint";
    case TraceFunction::ReportCertificate:
        return "ReportCertificate";
    case TraceFunction::CheckValidity:
        return "CheckValidity";
    case TraceFunction::ShowMessage:
        return "ShowMessage";
    }
    return "?";
}

/// The trace id of a function: 45 * 1024 + its number.
constexpr std::uint32_t traceFunctionId(TraceFunction function) {
    return kTraceComponent * 1024 + static_cast<unsigned>(function);
}

/// Writes the checker's trace through the services' trace operations, and keeps the records of
/// the functions entered and not yet left whether or not the trace is on. Without services the
/// trace is off.
class Trace {
public:
    explicit Trace(svc::TraceServices* services = nullptr) : m_services(services) {}

    bool active() const { return m_services != nullptr && m_services->SvcTraceActive(); }
    void entry(TraceFunction function);
    /// Writes the exit record and returns rc.
    std::uint32_t exit(TraceFunction function, std::uint32_t rc);
    void data(TraceFunction function, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    /// Records of the functions entered and not yet left, innermost last.
    const std::vector<std::uint32_t>& functionStack() const { return m_functionStack; }

private:
    svc::TraceServices* m_services;
    std::vector<std::uint32_t> m_functionStack;
    std::array<std::uint32_t, 64> m_functionHistory{};
    std::size_t m_historyNext = 0;
};

/// Serial number text: stored bytes (least significant first) written most significant first,
/// two upper-case hex digits each, a blank after every second byte, no trailing blank.
std::string formatSerialText(std::span<const std::uint8_t> littleEndianBytes);
/// Thumbprint text: bytes in stored order, grouped as the serial number.
std::string formatThumbprintText(std::span<const std::uint8_t> bytes);

/// The serial number text, also written to the trace.
std::string FormatSerialNumber(Trace& trace, const certstore::Certificate& cert);
/// The thumbprint text, also written to the trace.
std::string FormatThumbprint(Trace& trace, const certstore::Certificate& cert);
/// Every field of a certificate as trace data, headed by `text`; nothing when the trace is off.
void DumpCertificate(Trace& trace, const certstore::Certificate& cert, const std::string& text);

} // namespace kvx::chain
