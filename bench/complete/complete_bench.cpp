// SPDX-License-Identifier: Apache-2.0
// Completes a store of 10,000 certificates whose 9,999 end certificates miss 1,000 distinct
// signers, from a directory of those 1,000 signers (one PEM file each), and runs kvxchain on the
// completed store of 11,000. Both are timed as whole programs (start-up and reading included,
// output to /dev/null), best of the repetitions; the ratio of the two is printed at the end.
// Every third end certificate is personal, so both of the checker's name comparisons are used.
// The files are built once and kept in the given folder.
//
//   complete_bench [--stores DIR] [--benchmark_repetitions=N]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "kvx/storetool/store_writer.h"
#include "kvx/testsupport/cert_factory.h"

namespace fs = std::filesystem;
using kvx::testsupport::CertSpec;
using kvx::testsupport::IssuedCert;

namespace {

constexpr std::size_t kStoreSize = 10000;
constexpr std::size_t kMissingSigners = 1000;

fs::path g_dir = "/tmp/kvx-complete-bench";

std::vector<std::uint8_t> serialOf(std::size_t n) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t v = n + 1; v != 0; v >>= 8)
        bytes.insert(bytes.begin(), static_cast<std::uint8_t>(v));
    if (bytes.front() & 0x80)
        bytes.insert(bytes.begin(), 0);
    return bytes;
}

IssuedCert issue(const std::string& subject, const IssuedCert* issuer, std::size_t serial) {
    char name[96];
    std::snprintf(name, sizeof name, "CN=%s, O=Bench", subject.c_str());
    CertSpec spec;
    spec.subject(name).serial(serialOf(serial)).notBeforeIn(-86400).notAfterIn(20LL * 365 * 86400);
    if (issuer != nullptr)
        spec.signedBy(*issuer);
    return spec.build();
}

std::string numbered(const char* prefix, std::size_t i) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %06zu", prefix, i);
    return text;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The root, the end certificates below the missing signers, and the signers in a folder.
void buildFiles() {
    const IssuedCert root = issue("Bench Root", nullptr, 0);
    std::vector<IssuedCert> signers;
    fs::create_directories(g_dir / "signers");
    for (std::size_t i = 0; i < kMissingSigners; ++i) {
        signers.push_back(issue(numbered("Bench CA", i), &root, i + 1));
        writeFile(g_dir / "signers" / (numbered("ca", i) + ".pem"),
                  kvx::storetool::certificatePem(signers.back().der));
    }
    kvx::storetool::StoreWriter writer;
    writer.addCertificate(root.der);
    for (std::size_t i = 1; i < kStoreSize; ++i)
        writer.addCertificate(
            issue(numbered("Bench Leaf", i), &signers[i % kMissingSigners], kMissingSigners + i)
                .der,
            i % 3 == 0);
    const auto bytes = writer.bytes();
    writeFile(g_dir / "store.sto", std::string(bytes.begin(), bytes.end()));
}

struct RunResult {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

// Runs a program with its output to /dev/null and returns its wall time, exit status and peak
// memory. The benchmark stays small (the files are built in a child), so the child's peak is its
// own.
RunResult runProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        unsetenv("KVX_TRACE");
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    RunResult result;
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakKb = usage.ru_maxrss;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void measure(benchmark::State& state, const std::vector<std::string>& args, int expected,
             const fs::path& removeFirst = {}) {
    long peakKb = 0;
    for (auto _ : state) {
        if (!removeFirst.empty())
            fs::remove(removeFirst);
        const RunResult run = runProgram(args);
        if (run.status != expected) {
            state.SkipWithError(("exit status " + std::to_string(run.status)).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKb = std::max(peakKb, run.peakKb);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}

void BM_Complete(benchmark::State& state) {
    const fs::path out = g_dir / "out.sto";
    measure(state,
            {KVXSTORE_PATH, "complete", (g_dir / "store.sto").string(), "--from",
             (g_dir / "signers").string(), "--out", out.string()},
            0, out);
}

void BM_KvxchainOnCompleted(benchmark::State& state) {
    measure(state, {KVXCHAIN_PATH, (g_dir / "completed").string()}, 0);
}

double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_Complete)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", minimum)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KvxchainOnCompleted)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", minimum)
    ->Unit(benchmark::kMillisecond);

// Keeps the best times, to set the two programs side by side.
class BestTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "min")
                best[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> best;
};

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--stores") {
            g_dir = argv[i + 1];
            std::copy(argv + i + 2, argv + argc, argv + i);
            argc -= 2;
            break;
        }
    }
    if (!fs::exists(g_dir / "store.sto")) {
        std::cerr << "building the store and its signers in " << g_dir << " ...\n";
        const pid_t pid = fork();
        if (pid == 0) {
            buildFiles();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << "building the files failed\n";
            return 2;
        }
    }
    // The completed store that kvxchain is timed on, made once by kvxstore itself.
    if (!fs::exists(g_dir / "completed.sto")) {
        const RunResult made =
            runProgram({KVXSTORE_PATH, "complete", (g_dir / "store.sto").string(), "--from",
                        (g_dir / "signers").string(), "--out", (g_dir / "completed.sto").string()});
        if (made.status != 0) {
            std::cerr << "kvxstore complete ended with " << made.status << "\n";
            return 2;
        }
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.best.contains("BM_Complete") && reporter.best.contains("BM_KvxchainOnCompleted"))
        std::printf("kvxstore complete / kvxchain on the completed store: %.2f (goal: at most 3)\n",
                    reporter.best["BM_Complete"] / reporter.best["BM_KvxchainOnCompleted"]);
    return 0;
}
