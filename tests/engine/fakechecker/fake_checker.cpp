// SPDX-License-Identifier: Apache-2.0
// A stand-in for the checker in the runner's tests. It writes chosen bytes to standard output
// and standard error, interleaved in small odd-sized chunks so that a reader that drains one
// channel before the other deadlocks, records the arguments it was given, and ends with a chosen
// exit status or signal. Controlled through the environment it inherits from the wizard:
//   KVX_FAKE_STDOUT / KVX_FAKE_STDERR  files whose bytes are written to the channel
//   KVX_FAKE_REPEAT                    how many times each file is written (default 1)
//   KVX_FAKE_ARGS                      file that receives the program name as invoked, the
//                                      argument count and the arguments, each ended by a NUL
//   KVX_FAKE_EXIT                      exit status (default 0), or "signal:N", or "per-store":
//                                      then each store decides for itself, the checker's way:
//                                      the argument is the store without ".sto", the status is
//                                      the number in "<argument>.exit" (0 without that file)
//                                      and standard output the bytes of "<argument>.out"
//   KVX_FAKE_DELAY_MS                  milliseconds to take, once the arguments are recorded,
//                                      before anything else: a checker on a large store

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string ReadFileOrEmpty(const char* variable) {
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == '\0')
        return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

struct Channel {
    int fd;
    std::string bytes;
    long remaining; // repetitions still to write, the current one included
    size_t offset = 0;

    bool Done() const { return remaining <= 0 || bytes.empty(); }

    bool WriteChunk(size_t chunk) {
        const size_t n = std::min(chunk, bytes.size() - offset);
        if (!WriteAll(fd, bytes.data() + offset, n))
            return false;
        offset += n;
        if (offset == bytes.size()) {
            offset = 0;
            --remaining;
        }
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (const char* argsPath = std::getenv("KVX_FAKE_ARGS"); argsPath != nullptr) {
        std::ofstream out(argsPath, std::ios::binary | std::ios::trunc);
        out << argv[0] << '\0' << (argc - 1) << '\0';
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\0';
    }
    if (const char* delay = std::getenv("KVX_FAKE_DELAY_MS"); delay != nullptr) {
        const long ms = std::strtol(delay, nullptr, 10);
        timespec rest{ms / 1000, (ms % 1000) * 1000000L};
        while (ms > 0 && ::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
        }
    }

    const char* exitSetting = std::getenv("KVX_FAKE_EXIT");
    if (exitSetting != nullptr && std::strcmp(exitSetting, "per-store") == 0) {
        const std::string store = argc > 1 ? argv[1] : "";
        std::ifstream outFile(store + ".out", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(outFile),
                                std::istreambuf_iterator<char>()};
        if (!WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()))
            return 120;
        std::ifstream exitFile(store + ".exit");
        int status = 0;
        exitFile >> status;
        return status;
    }

    const char* repeatText = std::getenv("KVX_FAKE_REPEAT");
    const long repeat = repeatText != nullptr ? std::strtol(repeatText, nullptr, 10) : 1;
    Channel out{STDOUT_FILENO, ReadFileOrEmpty("KVX_FAKE_STDOUT"), repeat};
    Channel err{STDERR_FILENO, ReadFileOrEmpty("KVX_FAKE_STDERR"), repeat};

    // Odd chunk sizes put the chunk borders inside multi-byte characters.
    while (!out.Done() || !err.Done()) {
        if (!out.Done() && !out.WriteChunk(4093))
            return 120;
        if (!err.Done() && !err.WriteChunk(3001))
            return 121;
    }

    const char* exitText = std::getenv("KVX_FAKE_EXIT");
    if (exitText == nullptr)
        return 0;
    if (std::strncmp(exitText, "signal:", 7) == 0) {
        const int signalNumber = std::atoi(exitText + 7);
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return 122; // not reached for a fatal signal
    }
    return std::atoi(exitText);
}
