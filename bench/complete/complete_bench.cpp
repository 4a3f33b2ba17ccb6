// SPDX-License-Identifier: Apache-2.0
// Completes a store of 10,000 certificates that miss 1,000 distinct signers, from a directory of
// those 1,000 signers (one PEM file each, issued by the store's root), and runs kvxchain on the
// completed store of 11,000. In the first shape one certificate misses each signer; in the
// second ten do, 9,999 certificates in all. The other certificates are issued by the root; every
// third certificate below a missing signer is personal, so both of the checker's name
// comparisons are used. The third shape is a deep chain: a store of 100,000 certificates, one of
// them below the last of a chain of 80 CAs that the store lacks and the directory holds, so that
// the completion takes 80 rounds, each adding the signer of the one before. Both programs are
// timed whole (start-up and reading included, output to /dev/null), best of three, with their
// CPU time and peak memory; the ratios are printed at the end. The files are built once and kept
// in the given folder.
//
//   complete_bench [--stores DIR] [benchmark flags]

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

#include "kvx/certstore/store_writer.h"
#include "kvx/testsupport/cert_factory.h"
#include "kvx/testsupport/certificate_files.h"

namespace fs = std::filesystem;
using kvx::testsupport::CertificateBuilder;
using kvx::testsupport::IssuedCert;

namespace {

constexpr std::size_t kStoreSize = 10000;
constexpr std::size_t kMissingSigners = 1000;
constexpr std::size_t kDeepStoreSize = 100000;
constexpr std::size_t kChainLength = 80;

fs::path g_dir = "/tmp/kvx-complete-bench";

std::vector<std::uint8_t> serialOf(std::size_t n) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t v = n + 1; v != 0; v >>= 8)
        bytes.insert(bytes.begin(), static_cast<std::uint8_t>(v));
    if (bytes.front() & 0x80)
        bytes.insert(bytes.begin(), 0);
    return bytes;
}

// A signer gets a key of its own, as each CA has, so that a completion decodes one key per
// signer; the other certificates share one key.
IssuedCert issue(const std::string& subject, const IssuedCert* issuer, std::size_t serial,
                 bool ownKey = false) {
    char name[96];
    std::snprintf(name, sizeof name, "CN=%s, O=Bench", subject.c_str());
    CertificateBuilder spec;
    if (ownKey)
        spec.key(kvx::testsupport::newKey()).ca();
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

// The store, and the missing signers in a folder beside it: `perSigner` certificates miss each
// signer.
void buildFiles(const fs::path& dir, std::size_t perSigner) {
    const IssuedCert root = issue("Bench Root", nullptr, 0, true);
    std::vector<IssuedCert> signers;
    fs::create_directories(dir / "signers");
    for (std::size_t i = 0; i < kMissingSigners; ++i) {
        signers.push_back(issue(numbered("Bench CA", i), &root, i + 1, true));
        writeFile(dir / "signers" / (numbered("ca", i) + ".pem"),
                  kvx::testsupport::certificatePem(signers.back().der));
    }
    kvx::certstore::StoreWriter writer;
    writer.addCertificate(root.der);
    const std::size_t below = std::min(kMissingSigners * perSigner, kStoreSize - 1);
    for (std::size_t i = 1; i < kStoreSize; ++i) {
        const std::size_t serial = kMissingSigners + i;
        if (i <= below)
            writer.addCertificate(
                issue(numbered("Bench Leaf", i), &signers[i % kMissingSigners], serial).der,
                i % 3 == 0);
        else
            writer.addCertificate(issue(numbered("Bench Leaf", i), &root, serial).der);
    }
    const auto bytes = writer.bytes();
    writeFile(dir / "store.sto", std::string(bytes.begin(), bytes.end()));
}

// The deep chain: the root and 99,999 certificates, one of them (personal) below the last CA of a
// chain of 80 that starts below the root; the 80 CAs in a folder beside it.
void buildDeepChain(const fs::path& dir) {
    const IssuedCert root = issue("Bench Root", nullptr, 0, true);
    fs::create_directories(dir / "signers");
    IssuedCert ca = root;
    for (std::size_t k = 1; k <= kChainLength; ++k) {
        ca = issue(numbered("Bench Chain CA", k), &ca, k, true);
        writeFile(dir / "signers" / (numbered("ca", k) + ".pem"),
                  kvx::testsupport::certificatePem(ca.der));
    }
    kvx::certstore::StoreWriter writer;
    writer.addCertificate(root.der);
    writer.addCertificate(issue("Bench Server", &ca, kChainLength + 1).der, true);
    for (std::size_t i = 2; i < kDeepStoreSize; ++i)
        writer.addCertificate(issue(numbered("Bench Leaf", i), &root, kChainLength + i).der,
                              i % 3 == 0);
    const auto bytes = writer.bytes();
    writeFile(dir / "store.sto", std::string(bytes.begin(), bytes.end()));
}

struct Shape {
    const char* name; // its folder
    void (*build)(const fs::path& dir);
};
const Shape kShapes[] = {
    {"per-signer-1", [](const fs::path& dir) { buildFiles(dir, 1); }},
    {"per-signer-10", [](const fs::path& dir) { buildFiles(dir, 10); }},
    {"deep-chain-80", buildDeepChain},
};

struct RunResult {
    double seconds = 0;
    double cpuSeconds = 0;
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
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void measure(benchmark::State& state, const std::vector<std::string>& args, int expected,
             const fs::path& removeFirst = {}) {
    RunResult last;
    for (auto _ : state) {
        if (!removeFirst.empty())
            fs::remove(removeFirst);
        last = runProgram(args);
        if (last.status != expected) {
            state.SkipWithError(("exit status " + std::to_string(last.status)).c_str());
            return;
        }
        state.SetIterationTime(last.seconds);
    }
    state.counters["cpu_ms"] = last.cpuSeconds * 1e3;
    state.counters["peak_MB"] = static_cast<double>(last.peakKb) / 1024.0;
}

void completeBenchmark(benchmark::State& state, const fs::path& dir) {
    const fs::path out = dir / "out.sto";
    measure(state,
            {KVX_STORE_TOOL_PATH, "complete", (dir / "store.sto").string(), "--from",
             (dir / "signers").string(), "--out", out.string()},
            0, out);
}

void checkBenchmark(benchmark::State& state, const fs::path& dir) {
    measure(state, {KVX_CHECKER_PATH, (dir / "completed").string()}, 0);
}

double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

void registerBenchmarks() {
    const auto timed = [](benchmark::internal::Benchmark* benchmark) {
        benchmark->UseManualTime()
            ->Iterations(1)
            ->Repetitions(3)
            ->ComputeStatistics("min", minimum)
            ->Unit(benchmark::kMillisecond);
    };
    for (const Shape& shape : kShapes)
        timed(benchmark::RegisterBenchmark((std::string("complete/") + shape.name).c_str(),
                                           completeBenchmark, g_dir / shape.name));
    for (const Shape& shape : kShapes)
        timed(benchmark::RegisterBenchmark((std::string("kvxchain/") + shape.name).c_str(),
                                           checkBenchmark, g_dir / shape.name));
}

// Keeps the best times, to set the two programs side by side.
class BestTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "min")
                best[{run.run_name.function_name, run.run_name.args}] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::pair<std::string, std::string>, double> best; // by benchmark name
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
    for (const Shape& shape : kShapes) {
        const fs::path dir = g_dir / shape.name;
        if (!fs::exists(dir / "store.sto")) {
            std::cerr << "building " << dir << " ...\n";
            const pid_t pid = fork();
            if (pid == 0) {
                shape.build(dir);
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
        if (!fs::exists(dir / "completed.sto")) {
            const RunResult made =
                runProgram({KVX_STORE_TOOL_PATH, "complete", (dir / "store.sto").string(), "--from",
                            (dir / "signers").string(), "--out", (dir / "completed.sto").string()});
            if (made.status != 0) {
                std::cerr << "kvxstore complete ended with " << made.status << "\n";
                return 2;
            }
        }
    }

    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Shape& shape : kShapes) {
        const auto complete = reporter.best.find({std::string("complete/") + shape.name, ""});
        const auto check = reporter.best.find({std::string("kvxchain/") + shape.name, ""});
        if (complete != reporter.best.end() && check != reporter.best.end())
            std::printf("%s: kvxstore complete / kvxchain on the completed store = %.2f (goal: "
                        "at most 3)\n",
                        shape.name, complete->second / check->second);
    }
    return 0;
}
