// SPDX-License-Identifier: Apache-2.0
#pragma once

// The chain analysis of one opened store: which certificates lack a signer in it.

#include <cstdint>
#include <functional>
#include <string>

#include "kvx/certstore/store.h"
#include "kvx/chain/trace.h"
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

/// Byte size of one Parent Table slot and of one Intermediate Table entry, as traced.
inline constexpr std::uint32_t kParentSlotSize = 4096;
inline constexpr std::uint32_t kIntermediateEntrySize = 8;

/// How the chain analysis looks names up. Both give the same results and output; the scans
/// also write the per-comparison trace lines.
enum class Lookup {
    Automatic, // indexed while trace is inactive, scans while it is active
    Indexed,
    Scanning,
};

/// What the analysis finds, told as it finds it.
class AnalysisObserver {
public:
    virtual ~AnalysisObserver() = default;
    /// A catalogue message with its inserts (nullptr when it has none); names in the inserts
    /// are in the code set of the analysis's options.
    virtual void message(std::uint32_t dwMsgId, const char* const* pInserts) = 0;
    /// The details of a certificate that fails: expired (shown with its issuer), or missing its
    /// signer (the message before it named the issuer).
    virtual void report(const certstore::Certificate& cert, bool withIssuer) = 0;
    /// A certificate whose signer the store lacks, after its report.
    virtual void signerMissing(const certstore::Certificate& cert) = 0;
};

struct AnalysisOptions {
    text::CodeSet codeSet{"UTF-8"}; // of the names in message inserts
    /// The present moment; certstore::utcNow when empty.
    std::function<certstore::UtcTime()> now;
    /// Asked before a table is allocated or grown to the given byte size; false fails the
    /// allocation. Lets tests provoke the out-of-memory path.
    std::function<bool(std::size_t bytes)> allowTableBytes;
    Lookup lookup = Lookup::Automatic;
};

/// Analyses `store`, named `fileName` (its path without ".sto") in messages and the trace:
/// the count, the expired certificates, and every certificate whose issuer chain breaks.
/// Returns CHK_PASSED, CHK_SOME_FAILURES, or CHK_NO_MEMORY (after its message).
std::uint32_t AnalyseStore(const certstore::Store& store, const std::string& fileName,
                           AnalysisObserver& observer, Trace& trace,
                           const AnalysisOptions& options);

/// Whether the present moment lies outside the certificate's validity period; when it does,
/// the observer has had message 112 and the certificate's report.
bool CheckValidity(const certstore::Certificate& cert, AnalysisObserver& observer, Trace& trace,
                   const AnalysisOptions& options);

} // namespace kvx::chain
