// SPDX-License-Identifier: Apache-2.0
#pragma once

// The certificate chain checker: checks one store file and ends with an exit code.

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "kvx/certstore/store.h"
#include "kvx/chain/catalogue.h"
#include "kvx/posix/unique_fd.h"
#include "kvx/svc/services.h"
#include "kvx/text/code_set.h"

namespace kvx::chain {

// Exit codes of the checker; any other value is a services reason code.
inline constexpr std::uint32_t CHK_PASSED = 0;
inline constexpr std::uint32_t CHK_USAGE = 1;
inline constexpr std::uint32_t CHK_USER_NOT_AUTHORIZED = 2;
inline constexpr std::uint32_t CHK_FILE_NOT_FOUND = 3;
inline constexpr std::uint32_t CHK_EMPTY_FILE = 4;
inline constexpr std::uint32_t CHK_OPEN_STORE = 5;
inline constexpr std::uint32_t CHK_NO_MEMORY = 6;
inline constexpr std::uint32_t CHK_SOME_FAILURES = 7;
inline constexpr std::uint32_t CHK_WIN_ERROR = 8;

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

/// Longest store path (without ".sto") the checker takes, exclusive.
inline constexpr std::size_t kMaxFileName = 260;
/// Byte size of one Parent Table slot and of one Intermediate Table entry, as traced.
inline constexpr std::uint32_t kParentSlotSize = 4096;
inline constexpr std::uint32_t kIntermediateEntrySize = 8;

/// The store path as given on the command line, without ".sto".
extern std::string g_szFileName;

/// How the chain analysis looks names up. Both give the same results and output; the scans
/// also write the per-comparison trace lines.
enum class Lookup {
    Automatic, // indexed while trace is inactive, scans while it is active
    Indexed,
    Scanning,
};

struct CheckerOptions {
    std::ostream* out = nullptr; // standard output; required
    Language language = Language::English;
    text::CodeSet codeSet{"UTF-8"}; // the console's code set
    /// The present moment; certstore::utcNow when empty.
    std::function<certstore::UtcTime()> now;
    /// The user's short date for UTC calendar fields; formatShortDate when empty.
    std::function<std::string(const certstore::UtcTime&)> formatDate;
    /// Asked before a table is allocated or grown to the given byte size; false fails the
    /// allocation. Lets tests provoke the out-of-memory path.
    std::function<bool(std::size_t bytes)> allowTableBytes;
    Lookup lookup = Lookup::Automatic;
    /// Called with each certificate reported as missing its signer, as it is reported.
    std::function<void(const certstore::Certificate&)> signerMissing;
};

/// strftime("%x") in the current LC_TIME locale, applied to the UTC calendar fields.
std::string formatShortDate(const certstore::UtcTime& time);

/// Serial number text: stored bytes (least significant first) written most significant first,
/// two upper-case hex digits each, a blank after every second byte, no trailing blank.
std::string formatSerialText(std::span<const std::uint8_t> littleEndianBytes);
/// Thumbprint text: bytes in stored order, grouped as the serial number.
std::string formatThumbprintText(std::span<const std::uint8_t> bytes);

class Checker {
public:
    Checker(svc::Services& services, CheckerOptions options);

    /// The main sequence: services set-up, banner, authorization, argument, analysis, final
    /// message. Runs in a guarded region. Returns the exit code (a 32-bit return code).
    std::uint32_t RunMain(int argc, char** argv);

    std::uint32_t CheckArguments(int argc, char** argv);
    std::uint32_t CheckStoreFile();
    std::uint32_t CheckChains();
    /// The analysis of an opened store: count, passes, final 109 or 110. Returns 0, 6 or 7.
    std::uint32_t AnalyseStore(const certstore::Store& store);

    /// 1 when the present moment lies outside the certificate's validity period (then message
    /// 112 and the details have been printed), else 0.
    int CheckValidity(const certstore::Certificate& cert);
    void ReportCertificate(const certstore::Certificate& cert, int withIssuer);
    void DumpCertificate(const certstore::Certificate& cert, const std::string& text);
    std::string FormatSerialNumber(const certstore::Certificate& cert);
    std::string FormatThumbprint(const certstore::Certificate& cert);
    void ShowMessage(std::uint32_t dwMsgId, const char* const* pInserts);

    /// Records of the functions entered and not yet left, innermost last.
    const std::vector<std::uint32_t>& functionStack() const { return m_functionStack; }

    // Trace plumbing, public for the guarded region.
    void traceEntry(TraceFunction function);
    std::uint32_t traceExit(TraceFunction function, std::uint32_t rc);
    bool traceActive() { return m_services.SvcTraceActive(); }
    void traceData(TraceFunction function, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    svc::Services& services() { return m_services; }

private:
    struct Analysis;
    bool growTable(std::size_t newBytes);
    void blankLine();
    std::string showName(const certstore::Certificate& cert, certstore::NameKind kind);
    /// Message 108 with the issuer's name, then the certificate's details.
    void ReportSignerMissing(const certstore::Certificate& cert, const char* const* inserts);

    svc::Services& m_services;
    CheckerOptions m_options;
    /// The store file as CheckStoreFile opened it; CheckChains reads from it.
    posix::UniqueFd m_storeFile;
    std::vector<std::uint32_t> m_functionStack;
    std::array<std::uint32_t, 64> m_functionHistory{};
    std::size_t m_historyNext = 0;
};

} // namespace kvx::chain
