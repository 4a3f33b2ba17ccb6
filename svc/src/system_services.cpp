// SPDX-License-Identifier: Apache-2.0
#include "kvx/svc/system_services.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kvx/text/code_set.h"
#include "kvx/text/hex.h"
#include "signal_safe_line.h"

namespace kvx::svc {

namespace {

// Copies text, putting stringInserts[0..2] in place of %1..%3; a null insert becomes nothing, and
// any other percent sign, a final one included, is copied as it is. With inserts {"rel",
// "--store"}, "'%1' given to '%2'" becomes "'rel' given to '--store'".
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

// Accepts only a string of decimal digits from 1 up to 2^43 megabytes, the largest whose byte
// count, 2^63, still fits, so "5" gives 5242880 bytes. Null, empty, signed, "0" or trailing text
// falls back to kDefaultTraceLimitMb.
std::uint64_t traceLimitBytes(const char* maxMbSetting) {
    if (maxMbSetting != nullptr && *maxMbSetting >= '0' && *maxMbSetting <= '9') {
        char* end = nullptr;
        errno = 0;
        const unsigned long long mb = std::strtoull(maxMbSetting, &end, 10);
        // Whole megabytes; a value that would overflow the byte count is no setting.
        if (errno == 0 && *end == '\0' && mb >= 1 && mb <= (1ULL << 43))
            return mb << 20;
    }
    return kDefaultTraceLimitMb << 20;
}

std::uint32_t authorizationFor(unsigned effectiveUid, const std::vector<unsigned>& groupIds,
                               const char* adminGroup) {
    // Effective root is authorized without the group lookup.
    if (effectiveUid == 0) {
        return REASON_OK;
    }
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(4096);
    for (;;) {
        const int err = getgrnam_r(adminGroup, &entry, buffer.data(), buffer.size(), &found);
        // The buffer doubles from 4 KiB on ERANGE while it is under 1 MiB; once it has reached 1
        // MiB, a further ERANGE counts as a failed check.
        if (err == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // ENOENT and ESRCH are taken as a plain not-found, which leaves found null.
        if (err != 0 && err != ENOENT && err != ESRCH) {
            return REASON_AUTH_CHECK_FAILED;
        }
        break;
    }
    if (found == nullptr) {
        return REASON_NOT_AUTHORIZED; // no administrators' group on this computer
    }
    const unsigned adminGid = found->gr_gid;
    // Membership is decided by group id alone; the group's list of member names is not consulted.
    return std::find(groupIds.begin(), groupIds.end(), adminGid) != groupIds.end()
               ? REASON_OK
               : REASON_NOT_AUTHORIZED;
}

// Any reason without its own text gets the generic message, and inserts are filled in only where a
// text holds %1 to %3.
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
    // Keeps the part of argv[0] after the last slash, so "/opt/x/bin/kvxprepw" gives "kvxprepw";
    // without a usable argv[0], m_command is left unchanged. It names the banner and the trace
    // file.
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
    // The effective group is added because the supplementary list may leave it out; a duplicate
    // does not disturb the search.
    ids.push_back(getegid());
    return authorizationFor(geteuid(), ids, kAdminGroup);
}

std::uint32_t SystemServices::SvcReportReason(SvcPool, std::uint32_t reason,
                                              MessageInsertBlock inserts, std::uint32_t options,
                                              const char* sourceFile, int line) {
    // The inserts come from the command line: no control character of theirs reaches the
    // console or the trace.
    const std::string text = text::CodeSet::fromCurrentLocale().withoutControls(
        "KVX" + text::hex8(reason) + ": " + reasonText(reason, inserts));
    if ((options & REPORT_DISPLAY) != 0) {
        std::cout.flush(); // keep the order of stdout and stderr on a shared console
        std::cerr << text << '\n';
        std::cerr.flush();
    }
    // The trace gets the same cleaned message plus the options in hex and the reporting source
    // location, with "?" when no file name is given.
    if (SvcTraceActive()) {
        writeTraceLine(reason, "SvcReportReason",
                       text + " (options " + text::hex8(options) + ", " +
                           (sourceFile != nullptr ? sourceFile : "?") + ":" + std::to_string(line) +
                           ")");
    }
    return REASON_OK;
}

std::uint32_t SystemServices::SvcTerminate(SvcPool, std::uint32_t) {
    // Trace lines are written as they are made; only standard output may wait.
    std::cout.flush();
    return REASON_OK;
}

FilterVerdict SystemServices::SvcExceptionFilter(const ExceptionInfo& info) {
    // Runs in a signal handler: a line built without allocation and written with write(2), and
    // the fault taken so that the command ends with a status the caller can see.
    SignalSafeLine line;
    line.text("KVX").hex8(REASON_PROGRAM_FAULT).text(": program fault, signal ");
    line.decimal(info.signalNumber).text(" at address ");
    line.pointer(info.info != nullptr ? info.info->si_addr : nullptr).text(".").endLine();
    // The result of writeAll is not checked, since a signal handler has nowhere further to report
    // a failed write.
    writeAll(STDERR_FILENO, line.data(), line.size());
    return FilterVerdict::Take;
}

bool SystemServices::SvcTraceActive() {
    // The environment is read only on the first call, and the outcome, open or not, holds for the
    // rest of the process.
    if (!m_traceChecked) {
        m_traceChecked = true;
        const char* dir = std::getenv("KVX_TRACE");
        struct stat st {};
        if (dir != nullptr && dir[0] != '\0' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode)) {
            // The path is <KVX_TRACE>/<command>.<pid>.trc, for example /tmp/t/kvxprepw.4711.trc.
            const std::string path = std::string(dir) + "/" + m_command + "." +
                                     std::to_string(static_cast<long>(::getpid())) + ".trc";
            // The directory may be writable by others: a file or link already standing under
            // this name was not made by this process, and is never written through.
            m_trace.reset(::open(path.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC,
                                 0600));
            // The limit is set only when a trace directory was found; without one no line is ever
            // emitted, so the limit is never consulted.
            m_traceLimit = traceLimitBytes(std::getenv("KVX_TRACE_MAX_MB"));
        }
    }
    return m_trace.isOpen();
}

void SystemServices::SvcTraceEntry(std::uint32_t record, const char* functionName) {
    if (SvcTraceActive()) {
        // The first traced entry fixes the outermost function by the low 16 bits of its record.
        // SvcTraceExit compares against it so that the outermost exit still reaches a cut trace.
        if (m_outermostFunction == 0) {
            m_outermostFunction = record & 0xFFFFu;
        }
        writeTraceLine(record, functionName, "Entry");
    }
}

void SystemServices::SvcTraceExit(std::uint32_t record, std::uint32_t rc,
                                  const char* functionName) {
    // Also called from the fault path inside a signal handler: everything here is
    // async-signal-safe.
    if (!SvcTraceActive()) {
        return;
    }
    SignalSafeLine line;
    line.utcStamp().text(" ").hex8(record).text(" ");
    line.text(functionName != nullptr ? functionName : "-").text(" Exit rc=").decimal(rc);
    line.endLine();
    const bool outermost = (record & 0xFFFFu) == m_outermostFunction;
    emitTraceLine(line.data(), line.size(), outermost);
}

void SystemServices::SvcTraceDataV(std::uint32_t component, std::uint32_t function,
                                   const char* functionName, const char* format, va_list args) {
    // Once the trace is cut, only an outermost exit line is still written, so the formatting is
    // skipped altogether.
    if (!SvcTraceActive() || m_traceCut) {
        return;
    }
    va_list copy;
    // A copy is measured first because vsnprintf consumes the list it reads, which leaves args
    // intact for the second pass.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) {
        // The extra byte lets vsnprintf write its terminator over the string's own null. A
        // negative size from a format error leaves the text empty, and the line is still written.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    // The record combines both numbers as component * 1024 + function: component 48 with function
    // 5 gives 49157.
    writeTraceLine(component * 1024 + function, functionName, text);
}

void SystemServices::writeTraceLine(std::uint32_t record, const char* functionName,
                                    std::string_view text) {
    // The prefix is built with SignalSafeLine, so these lines share one layout with those of
    // SvcTraceExit.
    SignalSafeLine prefix;
    prefix.utcStamp().text(" ").hex8(record).text(" ");
    prefix.text(functionName != nullptr ? functionName : "-").text(" ");
    std::string line(prefix.data(), prefix.size());
    // Only the text after the prefix passes through replaceUtf8Controls below, and the string is
    // shortened to the new length it returns.
    line.append(text);
    // Names in a certificate may hold line feeds or escape sequences: one record, one line.
    line.resize(prefix.size() +
                text::replaceUtf8Controls(line.data() + prefix.size(), text.size()));
    line.push_back('\n');
    emitTraceLine(line.data(), line.size(), false);
}

void SystemServices::emitTraceLine(const char* bytes, std::size_t size,
                                   bool outermostExit) noexcept {
    // After the cut, only the outermost function's exit line goes through, so the trace still
    // shows how the command ended.
    if (m_traceCut && !outermostExit) {
        return;
    }
    // Crossing the limit writes the cut marker once, outside the byte count. With a 1 MB limit,
    // 1048500 bytes written and a 100-byte line, the marker goes out and the line is dropped.
    if (!m_traceCut && m_traceWritten + size > m_traceLimit) {
        m_traceCut = true;
        SignalSafeLine cut;
        cut.utcStamp().text(" ").hex8(0).text(" - Trace cut here: the trace file reached its ");
        cut.text("limit of ").decimal(static_cast<long long>(m_traceLimit >> 20));
        cut.text(" MB (KVX_TRACE_MAX_MB).").endLine();
        writeAll(m_trace.get(), cut.data(), cut.size());
        if (!outermostExit) {
            return;
        }
    }
    // Only bytes that were fully written count towards the limit.
    if (writeAll(m_trace.get(), bytes, size)) {
        m_traceWritten += size;
    }
}

} // namespace kvx::svc
