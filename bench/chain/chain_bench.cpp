// SPDX-License-Identifier: Apache-2.0
// Measures kvxchain on stores of 1,000, 10,000 and 100,000 certificates in three shapes and
// sets its wall time and peak memory beside the time OpenSSL alone needs to parse the same
// certificates. Stores are built once and kept in the given directory.
//
//   chain_bench [STORE_DIR] [--sizes 1000,10000,100000] [--runs 3]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <openssl/x509.h>

#include "kvx/storetool/store_writer.h"
#include "kvx/testsupport/cert_factory.h"

namespace fs = std::filesystem;
using kvx::storetool::Bytes;
using kvx::testsupport::CertSpec;
using kvx::testsupport::IssuedCert;

namespace {

struct Entry {
    Bytes der;
    bool personal = false;
};

std::string seqName(const char* prefix, std::size_t i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "CN=%s %06zu, O=Bench", prefix, i);
    return buf;
}

IssuedCert issue(const std::string& subject, const IssuedCert* issuer, std::size_t serial) {
    CertSpec spec;
    spec.subject(subject).serial({static_cast<std::uint8_t>(serial >> 16),
                                  static_cast<std::uint8_t>(serial >> 8),
                                  static_cast<std::uint8_t>(serial)});
    // Long validity so the stored fixtures keep working; shared key keeps building fast.
    spec.notBeforeIn(-86400).notAfterIn(20LL * 365 * 86400);
    if (issuer != nullptr)
        spec.signedBy(*issuer);
    return spec.build();
}

// One root and a single chain of intermediates below it, each issued by the one before.
std::vector<Entry> deepChain(std::size_t n) {
    std::vector<Entry> out;
    IssuedCert prev = issue(seqName("Deep", 0), nullptr, 0);
    out.push_back({prev.der});
    for (std::size_t i = 1; i < n; ++i) {
        IssuedCert next = issue(seqName("Deep", i), &prev, i);
        out.push_back({next.der});
        prev = std::move(next);
    }
    return out;
}

// One root, a hundred issuing CAs below it, every other certificate issued by one of them.
std::vector<Entry> wideTree(std::size_t n) {
    std::vector<Entry> out;
    IssuedCert root = issue(seqName("Wide Root", 0), nullptr, 0);
    out.push_back({root.der});
    std::vector<IssuedCert> cas;
    for (std::size_t i = 1; i <= 100 && out.size() < n; ++i) {
        cas.push_back(issue(seqName("Wide CA", i), &root, i));
        out.push_back({cas.back().der});
    }
    for (std::size_t i = out.size(); i < n; ++i)
        out.push_back({issue(seqName("Wide Leaf", i), &cas[i % cas.size()], i).der});
    return out;
}

// A root, one issuing CA, and personal certificates issued by it.
std::vector<Entry> manyPersonal(std::size_t n) {
    std::vector<Entry> out;
    IssuedCert root = issue(seqName("Personal Root", 0), nullptr, 0);
    IssuedCert ca = issue(seqName("Personal CA", 1), &root, 1);
    out.push_back({root.der});
    out.push_back({ca.der});
    for (std::size_t i = 2; i < n; ++i)
        out.push_back({issue(seqName("Personal", i), &ca, i).der, true});
    return out;
}

std::vector<Entry> build(const std::string& shape, std::size_t n) {
    if (shape == "deep-chain")
        return deepChain(n);
    if (shape == "wide-tree")
        return wideTree(n);
    return manyPersonal(n);
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The DER of every certificate element of a store we wrote ourselves.
std::vector<Bytes> certificatesOf(const Bytes& store) {
    std::vector<Bytes> out;
    std::size_t pos = 8;
    auto word = [&](std::size_t at) {
        return std::uint32_t(store[at]) | std::uint32_t(store[at + 1]) << 8 |
               std::uint32_t(store[at + 2]) << 16 | std::uint32_t(store[at + 3]) << 24;
    };
    while (pos + 12 <= store.size()) {
        std::uint32_t id = word(pos), length = word(pos + 8);
        if (id == 0 && length == 0)
            break;
        if (id == 32)
            out.emplace_back(store.begin() + pos + 12, store.begin() + pos + 12 + length);
        pos += 12 + length;
    }
    return out;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bareParseSeconds(const std::vector<Bytes>& certs) {
    auto start = std::chrono::steady_clock::now();
    for (const Bytes& der : certs) {
        const unsigned char* p = der.data();
        X509* x = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
        if (x == nullptr) {
            std::cerr << "a certificate does not parse\n";
            std::exit(2);
        }
        X509_free(x);
    }
    return secondsSince(start);
}

struct RunResult {
    double seconds = 0;
    long maxRssKb = 0;
    int status = -1;
};

RunResult runChecker(const fs::path& storeWithoutExtension) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        unsetenv("KVX_TRACE");
        execl(KVXCHAIN_PATH, "kvxchain", storeWithoutExtension.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    RunResult r;
    r.seconds = secondsSince(start);
    r.maxRssKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<std::size_t> parseSizes(const std::string& text) {
    std::vector<std::size_t> out;
    std::stringstream ss(text);
    for (std::string item; std::getline(ss, item, ',');)
        out.push_back(std::stoul(item));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    fs::path dir = "bench-stores";
    std::vector<std::size_t> sizes{1000, 10000, 100000};
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--sizes" && i + 1 < argc)
            sizes = parseSizes(argv[++i]);
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            dir = arg;
    }
    fs::create_directories(dir);

    std::printf("%-14s %8s %10s %11s %12s %7s %10s %11s %8s\n", "shape", "certs", "file MB",
                "parse ms", "kvxchain ms", "ratio", "us/cert", "peak MB", "limit MB");
    for (const std::string shape : {"deep-chain", "wide-tree", "many-personal"}) {
        for (std::size_t n : sizes) {
            fs::path base = dir / (shape + "-" + std::to_string(n));
            fs::path file = base;
            file += ".sto";
            if (!fs::exists(file)) {
                kvx::storetool::StoreWriter writer;
                for (const Entry& e : build(shape, n))
                    writer.addCertificate(e.der, e.personal);
                Bytes bytes = writer.bytes();
                std::ofstream(file, std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
            }
            Bytes store = readFile(file);
            std::vector<Bytes> certs = certificatesOf(store);

            double parse = 1e9, chain = 1e9;
            long rss = 0;
            for (int r = 0; r < runs; ++r) {
                parse = std::min(parse, bareParseSeconds(certs));
                RunResult result = runChecker(base);
                if (result.status != 0) {
                    std::cerr << "kvxchain ended with " << result.status << " on " << base << "\n";
                    return 2;
                }
                chain = std::min(chain, result.seconds);
                rss = std::max(rss, result.maxRssKb);
            }
            double mb = static_cast<double>(store.size()) / (1024.0 * 1024.0);
            std::printf("%-14s %8zu %10.2f %11.1f %12.1f %7.2f %10.2f %11.1f %8.1f\n",
                        shape.c_str(), certs.size(), mb, parse * 1e3, chain * 1e3, chain / parse,
                        chain * 1e6 / static_cast<double>(certs.size()), rss / 1024.0,
                        4 * mb + 20);
            std::fflush(stdout);
        }
    }
    return 0;
}
