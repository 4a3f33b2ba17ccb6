// SPDX-License-Identifier: Apache-2.0
#include "kvx/chain/trace.h"

namespace kvx::chain {

namespace {
// The top four bits of an entry record; in exit records those bits hold the return code instead.
constexpr std::uint32_t kEntryMark = 0xF0000000;
}

void Trace::entry(TraceFunction function) {
    const std::uint32_t record = kEntryMark | traceFunctionId(function);
    // Entries and exits share the ring buffer, and the oldest record is overwritten once
    // m_historyNext wraps back to 0.
    m_functionHistory[m_historyNext] = record;
    m_historyNext = (m_historyNext + 1) % m_functionHistory.size();
    m_functionStack.push_back(record);
    if (active()) {
        m_services->SvcTraceEntry(record, traceFunctionName(function));
    }
}

// Also called from the guarded region's signal handler: nothing here allocates.
std::uint32_t Trace::exit(TraceFunction function, std::uint32_t rc) {
    // Only the low 16 bits of rc fit. Example: rc 0x10005 for function id 7 is recorded as
    // 0x00050007, while the full rc is passed to the service and returned.
    const std::uint32_t record = ((rc & 0xFFFFu) << 16) | traceFunctionId(function);
    if (!m_functionStack.empty()) {
        m_functionStack.pop_back();
    }
    m_functionHistory[m_historyNext] = record;
    m_historyNext = (m_historyNext + 1) % m_functionHistory.size();
    if (active()) {
        m_services->SvcTraceExit(record, rc, traceFunctionName(function));
    }
    return rc;
}

void Trace::data(TraceFunction function, const char* format, ...) {
    if (!active()) {
        return;
    }
    va_list args;
    va_start(args, format);
    m_services->SvcTraceDataV(kTraceComponent, static_cast<unsigned>(function),
                              traceFunctionName(function), format, args);
    va_end(args);
}

} // namespace kvx::chain
