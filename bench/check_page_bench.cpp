// SPDX-License-Identifier: Apache-2.0
// The check page's own cost, on Qt's offscreen platform:
//  - FillList and UpdateButtons over 1,000 stores (what every activation and Retest redraws);
//  - the page's check pass over 200 stores with the real checker (busy cursor, the progress
//    dialog once the pass passes half a second, repainting between stores, the list refilled)
//    beside the very same checker runs started the bare way: the difference is all the wizard
//    adds to the checker's own time.
//
//   check_page_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "kvx/engine/locale_selection.h"
#include "kvx/engine/store_entry.h"
#include "kvx/engine/store_list.h"
#include "kvx/engine/wizard_app.h"
#include "kvx/testsupport/engine/locale_sources.h"
#include "kvx/testsupport/engine/user_interfaces.h"
#include "kvx/ui/page_check.h"
#include "kvx/ui/prop_sheet_ex.h"
#include "process_measures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kvx::engine;
using Clock = std::chrono::steady_clock;

/// A started wizard in a temporary directory whose program directory holds the real checker;
/// `body` runs with a check page over `stores` client stores (none of which exists: each run is
/// the checker's full start-up and its refusal of a missing file).
void WithCheckPage(int stores, int progressDelayMs,
                   const std::function<void(CDAVOdeveRodizAriApp&, kvx::ui::CPageCheck&,
                                            CStoreList&, const std::string& checker)>& body) {
    QTemporaryDir tmp;
    const QString moduleDir = tmp.path() + "/module/";
    QDir().mkpath(moduleDir);
    const std::string checker = (moduleDir + "kvxchain").toStdString();
    std::filesystem::copy_file(KVX_CHECKER_PATH, checker);

    kvx::testsupport::FixedLocaleSource locale(0x0409);
    kvx::testsupport::NullUserInterface ui;
    WizardAppEnvironment environment;
    environment.context.executablePath = moduleDir + "kvxprepw";
    environment.context.checkerCodeSet = QByteArrayLiteral("UTF-8");
    environment.localeSource = &locale;
    environment.userInterface = &ui;
    environment.logOptions.tempDirectory = tmp.path();
    CDAVOdeveRodizAriApp app(std::move(environment));
    app.InitInstance([&](CDAVOdeveRodizAriApp& running) {
        CStoreList list(running, ui, running.Context());
        list.SetListFile(CStoreList::MakeListFilePath(running.GetDataDirectory()));
        for (int i = 0; i < stores; ++i) {
            const QString path = tmp.path() + QStringLiteral("/stores/site-%1/client.sto").arg(i);
            list.AddStoreFile(
                std::make_unique<CStoreEntry>(running.Context(), CStoreEntry::ClientStore{path}),
                true);
        }
        kvx::ui::CPropSheetEx sheet(QStringLiteral("bench"), nullptr, 0);
        auto* page = new kvx::ui::CPageCheck(running, list, progressDelayMs);
        sheet.AddPage(page);
        page->EnsureInitialised();
        sheet.show();
        body(running, *page, list, checker);
    });
}

void BM_FillListAndUpdateButtons(benchmark::State& state) {
    WithCheckPage(static_cast<int>(state.range(0)), 500,
                  [&](CDAVOdeveRodizAriApp&, kvx::ui::CPageCheck& page, CStoreList& list,
                      const std::string&) {
                      int i = 0;
                      for (const auto& entry : list.GetStoreList())
                          entry->state = i++ % 2 ? StoreState::PASSED : StoreState::SOME_FAILURES;
                      for (auto _ : state) {
                          page.FillList();
                          page.UpdateButtons();
                      }
                  });
}
BENCHMARK(BM_FillListAndUpdateButtons)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CheckPagePass(benchmark::State& state) {
    WithCheckPage(
        static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
        [&](CDAVOdeveRodizAriApp&, kvx::ui::CPageCheck& page, CStoreList& list,
            const std::string& checker) {
            std::vector<std::string> arguments;
            for (const auto& entry : list.GetStoreList())
                arguments.push_back(entry->storePath.chopped(4).toStdString());
            double pageSeconds = 0;
            double directSeconds = 0;
            double cpuSeconds = 0;
            bool pageFirst = true;
            for (auto _ : state) {
                // Alternated, so that a change of machine load does not always weigh on one side.
                Clock::duration pageTime{};
                Clock::duration directTime{};
                for (int half = 0; half < 2; ++half) {
                    const auto start = Clock::now();
                    if ((half == 0) == pageFirst) {
                        const double cpuStart = kvx::bench::WizardCpuSeconds();
                        page.RunCheckPass(true);
                        page.FillList();
                        page.UpdateButtons();
                        pageTime = Clock::now() - start;
                        cpuSeconds += kvx::bench::WizardCpuSeconds() - cpuStart;
                    } else {
                        for (const std::string& argument : arguments) {
                            if (!kvx::bench::RunDirectly(checker, argument)) {
                                state.SkipWithError("the checker could not be started directly");
                                return;
                            }
                        }
                        directTime = Clock::now() - start;
                    }
                }
                pageFirst = !pageFirst;
                state.SetIterationTime(std::chrono::duration<double>(pageTime).count());
                pageSeconds += std::chrono::duration<double>(pageTime).count();
                directSeconds += std::chrono::duration<double>(directTime).count();
            }
            const double runs = static_cast<double>(state.iterations() * state.range(0));
            state.counters["pass_ms_per_store"] = 1000 * pageSeconds / runs;
            state.counters["checker_ms_per_store"] = 1000 * directSeconds / runs;
            state.counters["wizard_ms_per_store"] = 1000 * (pageSeconds - directSeconds) / runs;
            state.counters["wizard_cpu_ms_per_store"] = 1000 * cpuSeconds / runs;
            state.counters["peak_rss_kb"] =
                static_cast<double>(kvx::bench::PeakResidentKilobytes());
        });
}
// The progress dialog after the usual half second, and from the first store on.
BENCHMARK(BM_CheckPagePass)
    ->ArgNames({"stores", "progress_after_ms"})
    ->Args({200, 500})
    ->Args({200, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
