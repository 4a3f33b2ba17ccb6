// SPDX-License-Identifier: Apache-2.0
#pragma once

// The certificate chain checker: checks one store file and ends with an exit code.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "kvx/certstore/store.h"
#include "kvx/chain/analysis.h"
#include "kvx/chain/catalogue.h"
#include "kvx/posix/unique_fd.h"
#include "kvx/svc/services.h"
#include "kvx/text/code_set.h"

namespace kvx::chain {

/// Longest store path (without ".sto") the checker takes, exclusive.
inline constexpr std::size_t kMaxFileName = 260;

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
};

/// strftime("%x") in the current LC_TIME locale, applied to the UTC calendar fields.
std::string formatShortDate(const certstore::UtcTime& time);

/// The command frame: checks the argument and the file, runs the analysis and shows what it
/// finds on standard output.
class Checker final : private AnalysisObserver {
public:
    Checker(svc::Services& services, CheckerOptions options);

    /// The main sequence: services set-up, banner, authorization, argument, analysis, final
    /// message. Runs in a guarded region. Returns the exit code (a 32-bit return code).
    std::uint32_t RunMain(int argc, char** argv);

    std::uint32_t CheckArguments(int argc, char** argv);
    std::uint32_t CheckStoreFile();
    std::uint32_t CheckChains();
    /// The analysis of an opened store named `fileName`, its findings on standard output.
    /// Returns CHK_PASSED, CHK_NO_MEMORY or CHK_SOME_FAILURES.
    std::uint32_t AnalyseStore(const certstore::Store& store, const std::string& fileName);

    void ReportCertificate(const certstore::Certificate& cert, bool withIssuer);
    void ShowMessage(std::uint32_t dwMsgId, const char* const* pInserts);

    /// The store path as the argument gave it, without ".sto"; empty until one is accepted.
    const std::string& fileName() const { return m_szFileName; }
    /// Records of the functions entered and not yet left, innermost last.
    const std::vector<std::uint32_t>& functionStack() const { return m_trace.functionStack(); }

    // For the guarded region.
    Trace& trace() { return m_trace; }
    svc::Services& services() { return m_services; }

private:
    void message(std::uint32_t dwMsgId, const char* const* pInserts) override;
    void report(const certstore::Certificate& cert, bool withIssuer) override;
    void signerMissing(const certstore::Certificate&) override {}
    AnalysisOptions analysisOptions() const;
    void blankLine();
    std::string showName(const certstore::Certificate& cert, certstore::NameKind kind);

    svc::Services& m_services;
    CheckerOptions m_options;
    Trace m_trace;
    std::string m_szFileName;
    /// The store file as CheckStoreFile opened it; CheckChains reads from it.
    posix::UniqueFd m_storeFile;
};

} // namespace kvx::chain
