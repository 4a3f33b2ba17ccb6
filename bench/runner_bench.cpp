// SPDX-License-Identifier: Apache-2.0
// The check pass over 200 stores. The pass's time less the time the very same checker runs take
// when started directly (fork, execve and waitpid, output to /dev/null) is the runner's own cost:
// process set-up through QProcess, both pipes, decoding, the entries, the log and the list file.
// Also counted: the wizard process's own CPU time during the pass, which machine load hardly
// moves, and its peak resident memory (children excluded).
//
//   runner_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "kvx/engine/check_pass.h"
#include "kvx/engine/checker_runner.h"
#include "kvx/engine/log_writer.h"
#include "kvx/engine/store_entry.h"
#include "kvx/engine/store_list.h"
#include "kvx/engine/user_interface.h"
#include "kvx/engine/wizard_log.h"
#include "kvx/testsupport/engine/recording_log.h"
#include "kvx/testsupport/engine/user_interfaces.h"
#include "process_measures.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kvx::engine;
using kvx::bench::PeakResidentKilobytes;
using kvx::bench::RunDirectly;
using kvx::bench::WizardCpuSeconds;
using Clock = std::chrono::steady_clock;

constexpr int kStores = 200;

enum CheckerKind : int { kRealChecker = 0, kFakeChecker = 1 };
enum LogKind : int { kNullLog = 0, kFileLog = 1 };

using kvx::testsupport::NullLog;
using kvx::testsupport::NullUserInterface;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_CheckPass(benchmark::State& state) {
    const auto checkerKind = static_cast<CheckerKind>(state.range(0));
    const auto logKind = static_cast<LogKind>(state.range(1));
    const char* source = checkerKind == kRealChecker ? KVX_CHECKER_PATH : KVX_FAKE_CHECKER_PATH;

    QTemporaryDir tmp;
    const QString moduleDir = tmp.path() + "/module/";
    QDir().mkpath(moduleDir);
    const std::string checker = (moduleDir + "kvxchain").toStdString();
    std::filesystem::copy_file(source, checker);

    // The real checker runs through all its start-up and checks, then finds no store file: a
    // short run with the output of a failed store, which the pass logs in full. The fake prints
    // a report of about 4 KB and passes.
    QByteArray report;
    while (report.size() < 4096)
        report += "Certificate Subject:         'CN=Server \xc3\xa9\xe2\x82\xac, O=Example'.\n";
    QFile reportFile(tmp.path() + "/report");
    reportFile.open(QIODevice::WriteOnly);
    reportFile.write(report);
    reportFile.close();
    setenv("KVX_FAKE_STDOUT", reportFile.fileName().toLocal8Bit().constData(), 1);

    StoreEntryContext context;
    context.executablePath = moduleDir + "kvxprepw";
    NullUserInterface ui;
    NullLog nullLog;
    std::unique_ptr<CWizardLog> fileLog;
    if (logKind == kFileLog) {
        WizardLogOptions options;
        options.tempDirectory = tmp.path();
        fileLog = std::make_unique<CWizardLog>(options);
        fileLog->SetEnabled(true);
        fileLog->Open(tmp.path() + "/kvxprepw.txt");
    }
    ILogWriter& log = fileLog ? static_cast<ILogWriter&>(*fileLog) : nullLog;

    CStoreList list(nullLog, ui, context);
    list.SetListFile(CStoreList::MakeListFilePath(tmp.path() + '/'));
    std::vector<std::string> arguments;
    for (int i = 0; i < kStores; ++i) {
        const QString path = tmp.path() + QStringLiteral("/stores/client%1.sto").arg(i);
        arguments.push_back(
            StripExtension(path, QString::fromUtf16(kStoreExtension)).toStdString());
        list.AddStoreFile(std::make_unique<CStoreEntry>(context, CStoreEntry::ClientStore{path}),
                          true);
    }

    double passSeconds = 0;
    double directSeconds = 0;
    double wizardCpuSeconds = 0;
    bool passFirst = true;
    for (auto _ : state) {
        // Alternate the order so that a change of machine load between the two halves does not
        // always weigh on the same side.
        Clock::duration passTime{};
        Clock::duration directTime{};
        for (int half = 0; half < 2; ++half) {
            if ((half == 0) == passFirst) {
                const double cpuStart = WizardCpuSeconds();
                const auto start = Clock::now();
                RunCheckPass(list, true, log);
                passTime = Clock::now() - start;
                wizardCpuSeconds += WizardCpuSeconds() - cpuStart;
            } else {
                const auto start = Clock::now();
                for (const std::string& argument : arguments) {
                    if (!RunDirectly(checker, argument)) {
                        state.SkipWithError("the checker could not be started directly");
                        return;
                    }
                }
                directTime = Clock::now() - start;
            }
        }
        passFirst = !passFirst;

        state.SetIterationTime(Seconds(passTime));
        passSeconds += Seconds(passTime);
        directSeconds += Seconds(directTime);
    }

    for (const auto& entry : list.GetStoreList()) {
        if (entry->state == StoreState::UNKNOWN) {
            state.SkipWithError("a checker run did not complete");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations()) * kStores;
    state.counters["pass_ms_per_store"] = 1000 * passSeconds / runs;
    state.counters["checker_ms_per_store"] = 1000 * directSeconds / runs;
    state.counters["overhead_ms_per_store"] = 1000 * (passSeconds - directSeconds) / runs;
    state.counters["wizard_cpu_ms_per_store"] = 1000 * wizardCpuSeconds / runs;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakResidentKilobytes());
    unsetenv("KVX_FAKE_STDOUT");
}

BENCHMARK(BM_CheckPass)
    ->ArgNames({"fake", "filelog"})
    ->ArgsProduct({{kRealChecker, kFakeChecker}, {kNullLog, kFileLog}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
