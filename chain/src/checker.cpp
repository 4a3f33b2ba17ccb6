// SPDX-License-Identifier: Apache-2.0
// The command frame: main sequence, guarded region, argument and file checks, messages, trace.
#include "kvx/chain/checker.h"

#include <csignal>
#include <cstdio>
#include <ostream>
#include <utility>

#include <unistd.h>

#include "kvx/certstore/store_file.h"

namespace kvx::chain {

namespace {

// The guarded region: processor faults while the main sequence runs are offered to the
// services' exception filter.
struct GuardState {
    Checker* checker = nullptr;
    const std::uint32_t* rc = nullptr;
};

GuardState g_guard;
volatile std::sig_atomic_t g_guardActive = 0;
constexpr int kGuardedSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
// A fault from a stack overflow needs a stack of its own to be handled at all.
alignas(16) char g_alternateStack[64 * 1024];

// Runs as a signal handler, possibly while the fault interrupted malloc or stdio: everything it
// reaches is async-signal-safe (the filter and the trace's exit record write with write(2);
// standard output holds no buffered text, see main).
void onProcessorFault(int signalNumber, siginfo_t* info, void* context) {
    if (g_guardActive == 0 || g_guard.checker == nullptr) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    const svc::ExceptionInfo exception{signalNumber, info, context};
    switch (g_guard.checker->services().SvcExceptionFilter(exception)) {
    case svc::FilterVerdict::Take: {
        // End at once with the return code as it stood. While the analysis runs that code is
        // still 0, which would read as a passed check; a fault is never a pass.
        std::uint32_t rc = *g_guard.rc;
        if (rc == CHK_PASSED) {
            rc = svc::REASON_PROGRAM_FAULT;
        }
        g_guard.checker->trace().exit(TraceFunction::kvxchain, rc);
        ::_exit(svc::exitStatusFor(rc));
    }
    case svc::FilterVerdict::PassOn:
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    case svc::FilterVerdict::Resume:
        return;
    }
}

class GuardedRegion {
public:
    GuardedRegion(Checker& checker, const std::uint32_t& rc) {
        g_guard = GuardState{&checker, &rc};
        stack_t stack{};
        stack.ss_sp = g_alternateStack;
        stack.ss_size = sizeof g_alternateStack;
        m_haveAlternateStack = ::sigaltstack(&stack, &m_previousStack) == 0;
        struct sigaction action {};
        action.sa_sigaction = onProcessorFault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kGuardedSignals); ++i) {
            ::sigaction(kGuardedSignals[i], &action, &m_previous[i]);
        }
        g_guardActive = 1;
    }
    ~GuardedRegion() {
        g_guardActive = 0;
        for (std::size_t i = 0; i < std::size(kGuardedSignals); ++i) {
            ::sigaction(kGuardedSignals[i], &m_previous[i], nullptr);
        }
        if (m_haveAlternateStack) {
            ::sigaltstack(&m_previousStack, nullptr);
        }
        g_guard = GuardState{};
    }
    GuardedRegion(const GuardedRegion&) = delete;
    GuardedRegion& operator=(const GuardedRegion&) = delete;

private:
    struct sigaction m_previous[std::size(kGuardedSignals)]{};
    stack_t m_previousStack{};
    bool m_haveAlternateStack = false;
};

} // namespace

Checker::Checker(svc::Services& services, CheckerOptions options)
    : m_services(services), m_options(std::move(options)), m_trace(&services) {}

std::uint32_t Checker::RunMain(int argc, char** argv) {
    m_services.SvcProgramInit(argc, argv, 0);
    m_trace.entry(TraceFunction::kvxchain);
    std::uint32_t rc = 0;
    bool servicesInitialized = false;
    {
        GuardedRegion guard(*this, rc);
        const svc::MessageInsertBlock inserts{};
        rc = m_services.SvcInitialize(48, 6, 0, 0, 0);
        if (rc == 0) {
            servicesInitialized = true;
            m_services.SvcShowBanner();
            m_trace.data(TraceFunction::kvxchain, "Inputs: argc=%d", argc);
            for (int i = 0; i < argc; ++i) {
                m_trace.data(TraceFunction::kvxchain, "Inputs: argv[%d]='%s'", i,
                             argv[i] != nullptr ? argv[i] : "");
            }
            rc = m_services.SvcCheckAuthorization();
            if (rc == svc::REASON_NOT_AUTHORIZED) {
                rc = CHK_USER_NOT_AUTHORIZED;
                ShowMessage(MSG_NOT_AUTHORIZED, nullptr);
            } else if (rc != 0) {
                m_services.SvcReportReason(svc::SvcMiniPool, rc, inserts, svc::REPORT_DISPLAY,
                                           __FILE__, __LINE__);
                m_services.SvcReportReason(svc::SvcMiniPool, rc, inserts, svc::REPORT_RECORD,
                                           __FILE__, __LINE__);
            }
            if (rc == 0) {
                rc = CheckArguments(argc, argv);
            }
            if (rc == 0) {
                rc = CheckChains();
            }
        }
        ShowMessage(MSG_COMMAND_COMPLETED, nullptr);
        if (servicesInitialized) {
            m_services.SvcTerminate(svc::SvcNullPool, 7);
        }
        m_options.out->flush();
    }
    return m_trace.exit(TraceFunction::kvxchain, rc);
}

std::uint32_t Checker::CheckArguments(int argc, char** argv) {
    m_trace.entry(TraceFunction::CheckArguments);
    std::uint32_t rc = 0;
    const std::string argument = argc == 2 && argv[1] != nullptr ? argv[1] : "";
    if (argc == 1) {
        ShowMessage(MSG_USAGE, nullptr);
        rc = CHK_USAGE;
    } else if (argc != 2) {
        rc = svc::REASON_BAD_ARGUMENT_COUNT;
        m_services.SvcReportReason(svc::SvcMiniPool, rc, svc::MessageInsertBlock{},
                                   svc::REPORT_DISPLAY, __FILE__, __LINE__);
        ShowMessage(MSG_USAGE, nullptr);
    } else if (argument == "-?" || argument == "/?" || argument == "?") {
        ShowMessage(MSG_USAGE, nullptr);
        rc = CHK_USAGE;
    } else {
        // A name of 260 characters or more does not fit the store path; cutting it would
        // check a different file than the one asked for, so it is refused like any other
        // unusable name.
        const bool fits = argument.size() < kMaxFileName;
        m_szFileName = fits ? argument : std::string{};
        // An absolute path: "/" followed by at least one more character ("/" alone is the
        // bare root, never a store).
        const bool absolute = argument.size() > 1 && argument[0] == '/';
        if (!fits || !absolute) {
            rc = svc::REASON_BAD_ARGUMENT;
            svc::MessageInsertBlock inserts{};
            inserts.stringInserts[0] = argv[1];
            inserts.stringInserts[1] = argv[0];
            m_services.SvcReportReason(svc::SvcMiniPool, rc, inserts, svc::REPORT_DISPLAY, __FILE__,
                                       __LINE__);
            ShowMessage(MSG_USAGE, nullptr);
        }
    }
    m_trace.data(TraceFunction::CheckArguments, "Outputs: Global g_szFileName='%s'",
                 m_szFileName.c_str());
    return m_trace.exit(TraceFunction::CheckArguments, rc);
}

std::uint32_t Checker::CheckStoreFile() {
    m_trace.entry(TraceFunction::CheckStoreFile);
    m_trace.data(TraceFunction::CheckStoreFile, "Globals: g_szFileName='%s'", m_szFileName.c_str());
    const std::string path = m_szFileName + ".sto";
    const char* nameInsert[] = {m_szFileName.c_str()};

    using Status = certstore::OpenedStoreFile::Status;
    certstore::OpenedStoreFile opened = certstore::openStoreFile(path);
    if (opened.status == Status::NotFound) {
        ShowMessage(MSG_FILE_NOT_FOUND, nameInsert);
        return m_trace.exit(TraceFunction::CheckStoreFile, CHK_FILE_NOT_FOUND);
    }
    m_trace.data(TraceFunction::CheckStoreFile, "_open Completed: fd=%d", opened.fd.get());
    if (opened.status == Status::OpenFailed) {
        m_trace.data(TraceFunction::CheckStoreFile, "_open Failed: errno=%d", opened.error);
        const std::string number = std::to_string(opened.error);
        const char* inserts[] = {"_open", number.c_str()};
        ShowMessage(MSG_OPERATION_FAILED, inserts);
        return m_trace.exit(TraceFunction::CheckStoreFile, CHK_WIN_ERROR);
    }
    std::uint32_t rc = 0;
    if (opened.status == Status::StatusFailed) {
        m_trace.data(TraceFunction::CheckStoreFile, "_filelength Completed: result=%ld", -1L);
        m_trace.data(TraceFunction::CheckStoreFile, "_filelength Failed: errno=%d", opened.error);
        const std::string number = std::to_string(opened.error);
        const char* inserts[] = {"_filelength", number.c_str()};
        ShowMessage(MSG_OPERATION_FAILED, inserts);
        rc = CHK_WIN_ERROR;
    } else {
        m_trace.data(TraceFunction::CheckStoreFile, "_filelength Completed: result=%ld",
                     static_cast<long>(opened.file.st_size));
        if (opened.file.st_size == 0) {
            ShowMessage(MSG_FILE_EMPTY, nameInsert);
            rc = CHK_EMPTY_FILE;
        }
    }
    // CheckChains reads the store from this descriptor.
    m_storeFile = std::move(opened.fd);
    return m_trace.exit(TraceFunction::CheckStoreFile, rc);
}

std::uint32_t Checker::CheckChains() {
    m_trace.entry(TraceFunction::CheckChains);
    m_trace.data(TraceFunction::CheckChains, "Globals: g_szFileName='%s'", m_szFileName.c_str());
    std::uint32_t rc = CheckStoreFile();
    if (rc == 0) {
        std::uint32_t error = 0;
        const std::optional<certstore::Store> store =
            certstore::Store::openDescriptor(m_storeFile.get(), error);
        m_storeFile.reset();
        if (!store && error == certstore::E_OUTOFMEMORY) {
            // Said as when the analysis runs out, and as kvxstore complete says it.
            rc = CHK_NO_MEMORY;
            ShowMessage(MSG_NO_MEMORY, nullptr);
        } else if (!store) {
            rc = CHK_OPEN_STORE;
            char code[16];
            std::snprintf(code, sizeof code, "0x%lX", static_cast<unsigned long>(error));
            const char* inserts[] = {m_szFileName.c_str(), code};
            ShowMessage(MSG_STORE_NOT_OPENED, inserts);
        } else {
            rc = AnalyseStore(*store, m_szFileName);
        }
    }
    ShowMessage(rc == 0 ? MSG_CHECK_PASSED : MSG_CHECK_FAILED, nullptr);
    return m_trace.exit(TraceFunction::CheckChains, rc);
}

std::uint32_t Checker::AnalyseStore(const certstore::Store& store, const std::string& fileName) {
    if (&fileName != &m_szFileName) {
        m_szFileName = fileName; // the certificate reports name the store too
    }
    return chain::AnalyseStore(store, m_szFileName, *this, m_trace, analysisOptions());
}

void Checker::ShowMessage(std::uint32_t dwMsgId, const char* const* pInserts) {
    m_trace.entry(TraceFunction::ShowMessage);
    m_trace.data(TraceFunction::ShowMessage, "Inputs: dwMsgId=%lu, pInserts=%p",
                 static_cast<unsigned long>(dwMsgId), static_cast<const void*>(pInserts));
    const std::string_view utf8 = messageText(m_options.language, dwMsgId);
    const std::string loaded = m_options.codeSet.fromUtf8(utf8);
    m_trace.data(TraceFunction::ShowMessage, "LoadString Completed: irc=%d, szBuf='%s'",
                 static_cast<int>(loaded.size()), loaded.c_str());

    // Inserts are put in after the conversion: they are already in the console's code set,
    // and a '%' inside an insert stays as it is. They come from certificates and the command
    // line, so their control characters are replaced: a name cannot forge a line or send an
    // escape sequence to the terminal.
    std::string formatted;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        if (utf8[i] == '%' && (utf8[i + 1] == '1' || utf8[i + 1] == '2')) {
            formatted += m_options.codeSet.fromUtf8(utf8.substr(start, i - start));
            const char* insert = pInserts != nullptr ? pInserts[utf8[i + 1] - '1'] : nullptr;
            formatted += m_options.codeSet.withoutControls(insert != nullptr ? insert : "");
            start = i + 2;
            ++i;
        }
    }
    formatted += m_options.codeSet.fromUtf8(utf8.substr(start));
    m_trace.data(TraceFunction::ShowMessage, "FormatMessage Completed: winrc=%lu, lpBuf='%s'",
                 static_cast<unsigned long>(formatted.size()), formatted.c_str());
    formatted.push_back('\n');
    *m_options.out << formatted; // one piece: standard output is written through line by line
    m_trace.exit(TraceFunction::ShowMessage, 0);
}

void Checker::blankLine() {
    *m_options.out << '\n';
}

void Checker::message(std::uint32_t dwMsgId, const char* const* pInserts) {
    ShowMessage(dwMsgId, pInserts);
    if (dwMsgId == MSG_CERTIFICATE_COUNT) {
        blankLine(); // the count stands apart from the findings
    }
}

void Checker::report(const certstore::Certificate& cert, bool withIssuer) {
    ReportCertificate(cert, withIssuer);
}

AnalysisOptions Checker::analysisOptions() const {
    AnalysisOptions options;
    options.codeSet = m_options.codeSet;
    options.now = m_options.now;
    options.allowTableBytes = m_options.allowTableBytes;
    options.lookup = m_options.lookup;
    return options;
}

} // namespace kvx::chain
