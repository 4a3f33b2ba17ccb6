// SPDX-License-Identifier: Apache-2.0
#pragma once

// Services for library tests: answers as configured and records what the checker asked.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kvx/svc/services.h"

namespace kvx::chain::testing {

class FakeServices : public svc::Services {
public:
    // One captured SvcReportReason call. Only the first two string inserts are kept, and a null
    // insert is stored as "<null>", so a test can tell a missing insert from an empty one.
    struct Report {
        std::uint32_t reason;
        std::uint32_t options;
        std::string insert1, insert2;
    };

    std::uint32_t initializeResult = 0;
    std::uint32_t authorizationResult = 0;
    svc::FilterVerdict verdict = svc::FilterVerdict::Take;
    bool traceOn = false;
    // Runs inside the authorization check, i.e. inside the guarded region.
    void (*duringAuthorization)() = nullptr;
    // Runs at every exit record (with trace on), i.e. between the checker's steps.
    std::function<void(std::uint32_t record)> atTraceExit;

    std::vector<Report> reports;
    std::vector<std::string> trace; // "entry F000B400", "exit 0003B403", "data <text>"
    int banners = 0;
    int terminations = 0;
    int filterCalls = 0;

    std::uint32_t SvcProgramInit(int, char**, std::uint32_t) override { return 0; }
    std::uint32_t SvcInitialize(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                std::uint32_t) override {
        return initializeResult;
    }
    void SvcShowBanner() override { ++banners; }
    std::uint32_t SvcCheckAuthorization() override {
        if (duringAuthorization != nullptr) {
            duringAuthorization();
        }
        return authorizationResult;
    }
    std::uint32_t SvcReportReason(svc::SvcPool, std::uint32_t reason, svc::MessageInsertBlock in,
                                  std::uint32_t options, const char*, int) override {
        const auto text = [](const char* s) { return s != nullptr ? std::string(s) : "<null>"; };
        reports.push_back({reason, options, text(in.stringInserts[0]), text(in.stringInserts[1])});
        return 0;
    }
    std::uint32_t SvcTerminate(svc::SvcPool, std::uint32_t) override {
        ++terminations;
        return 0;
    }
    svc::FilterVerdict SvcExceptionFilter(const svc::ExceptionInfo&) override {
        ++filterCalls;
        return verdict;
    }
    bool SvcTraceActive() override { return traceOn; }
    void SvcTraceEntry(std::uint32_t record, const char*) override {
        trace.push_back("entry " + hex(record));
    }
    void SvcTraceExit(std::uint32_t record, std::uint32_t, const char*) override {
        trace.push_back("exit " + hex(record));
        // The hook runs after the exit line is appended, so it already sees that record in trace.
        // An empty std::function is skipped.
        if (atTraceExit) {
            atTraceExit(record);
        }
    }
    void SvcTraceDataV(std::uint32_t, std::uint32_t, const char*, const char* format,
                       va_list args) override {
        char line[4096];
        // vsnprintf writes at most 4095 characters plus the terminator, so a longer line is stored
        // cut off at that length.
        std::vsnprintf(line, sizeof line, format, args);
        trace.push_back(std::string("data ") + line);
    }

    static std::string hex(std::uint32_t value) {
        char buf[16];
        // "%08X" pads to eight uppercase digits, so 0xB400 becomes "0000B400". Eight digits plus
        // the terminator fit in the 16-byte buffer.
        std::snprintf(buf, sizeof buf, "%08X", value);
        return buf;
    }
};

} // namespace kvx::chain::testing
