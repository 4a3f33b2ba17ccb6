// SPDX-License-Identifier: Apache-2.0
#include "kvx/svc/system_services.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx::svc {

namespace {

std::string hex8(std::uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", value);
    return buf;
}

std::string replaceInserts(const char* text, const MessageInsertBlock& inserts) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '3') {
            const char* insert = inserts.stringInserts[p[1] - '1'];
            out += insert != nullptr ? insert : "";
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

std::uint32_t authorizationFor(unsigned effectiveUid, const std::vector<unsigned>& groupIds,
                               const char* adminGroup) {
    if (effectiveUid == 0) {
        return REASON_OK;
    }
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(4096);
    for (;;) {
        const int err = getgrnam_r(adminGroup, &entry, buffer.data(), buffer.size(), &found);
        if (err == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (err != 0 && err != ENOENT && err != ESRCH) {
            return REASON_AUTH_CHECK_FAILED;
        }
        break;
    }
    if (found == nullptr) {
        return REASON_NOT_AUTHORIZED; // no administrators' group on this computer
    }
    const unsigned adminGid = found->gr_gid;
    return std::find(groupIds.begin(), groupIds.end(), adminGid) != groupIds.end()
               ? REASON_OK
               : REASON_NOT_AUTHORIZED;
}

std::string reasonText(std::uint32_t reason, const MessageInsertBlock& inserts) {
    const char* text = nullptr;
    switch (reason) {
    case REASON_BAD_ARGUMENT_COUNT:
        text = "The command was given the wrong number of arguments.";
        break;
    case REASON_BAD_ARGUMENT:
        text = "The argument '%1' given to '%2' is not valid: an absolute path name of fewer "
               "than 260 characters is required.";
        break;
    case REASON_INIT_FAILED:
        text = "The product services could not be initialized.";
        break;
    case REASON_PROGRAM_FAULT:
        text = "The command ended because of a program fault.";
        break;
    case REASON_NOT_AUTHORIZED:
        text = "The user is not authorized to administer the product.";
        break;
    case REASON_AUTH_CHECK_FAILED:
        text = "The authority of the user could not be checked.";
        break;
    default:
        text = "An unexpected error occurred.";
        break;
    }
    return replaceInserts(text, inserts);
}

SystemServices::SystemServices() = default;
SystemServices::~SystemServices() = default;

std::uint32_t SystemServices::SvcProgramInit(int argc, char** argv, std::uint32_t) {
    if (argc > 0 && argv != nullptr && argv[0] != nullptr && argv[0][0] != '\0') {
        const char* slash = std::strrchr(argv[0], '/');
        m_command = slash != nullptr ? slash + 1 : argv[0];
    }
    return REASON_OK;
}

std::uint32_t SystemServices::SvcInitialize(std::uint32_t component, std::uint32_t level,
                                            std::uint32_t, std::uint32_t, std::uint32_t) {
    // The only caller is the checker (component 48, interface level 6 or older).
    if (component != 48 || level == 0 || level > 6) {
        return REASON_INIT_FAILED;
    }
    return REASON_OK;
}

void SystemServices::SvcShowBanner() {
    std::cout << "Corvane Tessel - " << m_command << ": Check Certificate Chains\n";
}

std::uint32_t SystemServices::SvcCheckAuthorization() {
    const int count = getgroups(0, nullptr);
    if (count < 0) {
        return REASON_AUTH_CHECK_FAILED;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (count > 0 && getgroups(count, groups.data()) < 0) {
        return REASON_AUTH_CHECK_FAILED;
    }
    std::vector<unsigned> ids(groups.begin(), groups.end());
    ids.push_back(getegid());
    return authorizationFor(geteuid(), ids, kAdminGroup);
}

std::uint32_t SystemServices::SvcReportReason(SvcPool, std::uint32_t reason,
                                              MessageInsertBlock inserts, std::uint32_t options,
                                              const char* sourceFile, int line) {
    const std::string text = "KVX" + hex8(reason) + ": " + reasonText(reason, inserts);
    if ((options & REPORT_DISPLAY) != 0) {
        std::cout.flush(); // keep the order of stdout and stderr on a shared console
        std::cerr << text << '\n';
        std::cerr.flush();
    }
    if (SvcTraceActive()) {
        writeTraceLine(reason, "SvcReportReason",
                       text + " (options " + hex8(options) + ", " +
                           (sourceFile != nullptr ? sourceFile : "?") + ":" + std::to_string(line) +
                           ")");
    }
    return REASON_OK;
}

std::uint32_t SystemServices::SvcTerminate(SvcPool, std::uint32_t) {
    std::cout.flush();
    if (m_trace) {
        std::fflush(m_trace.get());
    }
    return REASON_OK;
}

FilterVerdict SystemServices::SvcExceptionFilter(const ExceptionInfo& info) {
    // Runs in a signal handler: write(2) only, and take the fault so that the command ends
    // with a status the caller can see.
    char line[160];
    const void* address = info.info != nullptr ? info.info->si_addr : nullptr;
    const int n =
        std::snprintf(line, sizeof line, "KVX%08X: program fault, signal %d at address %p.\n",
                      REASON_PROGRAM_FAULT, info.signalNumber, address);
    if (n > 0) {
        [[maybe_unused]] const auto written =
            ::write(STDERR_FILENO, line, std::min<std::size_t>(n, sizeof line - 1));
    }
    return FilterVerdict::Take;
}

bool SystemServices::SvcTraceActive() {
    if (!m_traceChecked) {
        m_traceChecked = true;
        const char* dir = std::getenv("KVX_TRACE");
        struct stat st {};
        if (dir != nullptr && dir[0] != '\0' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode)) {
            const std::string path = std::string(dir) + "/" + m_command + "." +
                                     std::to_string(static_cast<long>(::getpid())) + ".trc";
            m_trace.reset(std::fopen(path.c_str(), "ae"));
        }
    }
    return static_cast<bool>(m_trace);
}

void SystemServices::SvcTraceEntry(std::uint32_t record, const char* functionName) {
    if (SvcTraceActive()) {
        writeTraceLine(record, functionName, "Entry");
    }
}

void SystemServices::SvcTraceExit(std::uint32_t record, std::uint32_t rc,
                                  const char* functionName) {
    if (SvcTraceActive()) {
        writeTraceLine(record, functionName, "Exit rc=" + std::to_string(rc));
    }
}

void SystemServices::SvcTraceDataV(std::uint32_t component, std::uint32_t function,
                                   const char* functionName, const char* format, va_list args) {
    if (!SvcTraceActive()) {
        return;
    }
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    writeTraceLine(component * 1024 + function, functionName, text);
}

void SystemServices::writeTraceLine(std::uint32_t record, const char* functionName,
                                    const std::string& text) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
        1000000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    std::fprintf(m_trace.get(), "%s.%06ld %s %s %s\n", stamp, static_cast<long>(micros),
                 hex8(record).c_str(), functionName != nullptr ? functionName : "-", text.c_str());
}

} // namespace kvx::svc
