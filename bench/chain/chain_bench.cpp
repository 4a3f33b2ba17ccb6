// SPDX-License-Identifier: Apache-2.0
// Measures kvxchain on stores of 1,000, 10,000 and 100,000 certificates (1,000,000 with
// --sizes 1000000, run once: building it takes minutes) in four shapes and
// sets its wall time and peak memory beside two in-process times over the same certificates:
// OpenSSL's bare d2i_X509, and the name-only floor (the store's structural walk, one decoding
// of each of the two names and both renderings of each). With --verify, `kvxstore verify
// --json` on the same stores too. Stores are built once and kept in the given directory.
//
//   chain_bench [STORE_DIR] [--sizes 1000,10000,100000] [--runs 3] [--verify]
//               [--shapes deep-chain,wide-tree,many-personal,colliding-chain]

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
#include <time.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "kvx/certstore/store.h"
#include "kvx/certstore/store_writer.h"
#include "kvx/testsupport/cert_factory.h"

namespace fs = std::filesystem;
using kvx::certstore::Bytes;
using kvx::testsupport::CertificateBuilder;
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

IssuedCert issue(const kvx::testsupport::DistinguishedName& subject, const IssuedCert* issuer,
                 std::size_t serial) {
    CertificateBuilder spec;
    // Minimal big-endian serial (a leading zero octet would be refused), never zero.
    std::vector<std::uint8_t> serialBytes;
    for (std::size_t v = serial + 1; v != 0; v >>= 8)
        serialBytes.insert(serialBytes.begin(), static_cast<std::uint8_t>(v));
    if (serialBytes.front() & 0x80)
        serialBytes.insert(serialBytes.begin(), 0);
    spec.subject(subject).serial(serialBytes);
    // Long validity so the stored fixtures keep working; shared key keeps building fast.
    spec.notBeforeIn(-86400).notAfterIn(20LL * 365 * 86400);
    if (issuer != nullptr)
        spec.signedBy(*issuer);
    return spec.build();
}

IssuedCert issue(const std::string& subject, const IssuedCert* issuer, std::size_t serial) {
    return issue(kvx::testsupport::parseName(subject), issuer, serial);
}

// One root and a single chain of intermediates below it, each issued by the one before;
// certificate i gets the subject nameOf(i).
template <typename NameOf> std::vector<Entry> chainOf(std::size_t n, const NameOf& nameOf) {
    std::vector<Entry> out;
    IssuedCert prev = issue(nameOf(0), nullptr, 0);
    out.push_back({prev.der});
    for (std::size_t i = 1; i < n; ++i) {
        IssuedCert next = issue(nameOf(i), &prev, i);
        out.push_back({next.der});
        prev = std::move(next);
    }
    return out;
}

std::vector<Entry> deepChain(std::size_t n) {
    return chainOf(n, [](std::size_t i) { return seqName("Deep", i); });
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

// The 16-byte names that all share one value of this standard library's std::hash for strings
// (a multiplicative hash over 8-byte blocks with a fixed seed): the first block counts, the
// second is worked back from the first so that the state after it is always the same. A store
// made of such names is what someone would write to make hashed name look-ups quadratic.
std::string collidingName(std::size_t i) {
    constexpr std::uint64_t kMul = 0xc6a4a7935bd1e995ULL;
    constexpr std::uint64_t kSeed = 0xc70f6907ULL;
    const auto shiftMix = [](std::uint64_t v) { return v ^ (v >> 47); };
    std::uint64_t inverse = 1; // of kMul modulo 2^64, by Newton's iteration
    for (int k = 0; k < 6; ++k)
        inverse *= 2 - kMul * inverse;
    char first[9];
    std::snprintf(first, sizeof first, "C%07zu", i);
    std::uint64_t a = 0;
    std::memcpy(&a, first, 8);
    const std::uint64_t afterFirst = ((kSeed ^ (16 * kMul)) ^ (shiftMix(a * kMul) * kMul)) * kMul;
    // Block b mixes to exactly the state after the first block, so the state becomes zero.
    const std::uint64_t b = shiftMix(afterFirst * inverse) * inverse;
    std::string name(first, 8);
    name.append(reinterpret_cast<const char*>(&b), 8);
    return name;
}

// The deep chain again, with every display name from collidingName.
std::vector<Entry> collidingChain(std::size_t n) {
    using kvx::testsupport::StringType;
    const auto name = [](std::size_t i) {
        // TeletexString takes any bytes.
        return kvx::testsupport::DistinguishedName{{{"CN", collidingName(i), StringType::Teletex}},
                                                   {{"O", "Bench"}}};
    };
    const std::size_t sharedHash = std::hash<std::string_view>{}(collidingName(0));
    for (std::size_t i = 1; i < n; ++i) {
        if (std::hash<std::string_view>{}(collidingName(i)) != sharedHash) {
            std::cerr << "the colliding names do not collide with this standard library\n";
            std::exit(2);
        }
    }
    return chainOf(n, name);
}

std::vector<Entry> build(const std::string& shape, std::size_t n) {
    if (shape == "deep-chain")
        return deepChain(n);
    if (shape == "colliding-chain")
        return collidingChain(n);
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

// What any check of the names needs at least: where the fields lie, each name decoded once,
// and both of its renderings.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The floor's wall time; `cpu` its CPU time, which a machine shared with other work disturbs
// less.
double nameFloorSeconds(const std::vector<Bytes>& certs, double& cpu) {
    const kvx::text::CodeSet utf8("UTF-8");
    std::size_t sink = 0;
    const double cpuStart = cpuSeconds();
    auto start = std::chrono::steady_clock::now();
    for (const Bytes& der : certs) {
        const auto cert = kvx::certstore::Certificate::fromEncoded(der, {});
        if (!cert) {
            std::cerr << "a certificate has no certificate structure\n";
            std::exit(2);
        }
        for (const auto kind :
             {kvx::certstore::NameKind::Subject, kvx::certstore::NameKind::Issuer}) {
            const auto name = kvx::certstore::renderName(*cert, kind, utf8);
            sink += name.display.size() + name.string.size();
        }
    }
    const double seconds = secondsSince(start);
    cpu = cpuSeconds() - cpuStart;
    if (sink == 0) {
        std::cerr << "no names were rendered\n";
        std::exit(2);
    }
    return seconds;
}

struct RunResult {
    double seconds = 0;
    double cpuSeconds = 0; // user and system
    long maxRssKb = 0;
    int status = -1;
};

// A child's peak memory (ru_maxrss) includes what it held before exec, and a child forked from
// this process holds all of its pages, so kvxchain is started by a launcher forked while the
// benchmark is still small. The launcher reads one path per request and answers with a
// RunResult.
class Launcher {
public:
    Launcher() {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            serve(toChild[0], fromChild[1]);
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_requests = toChild[1];
        m_answers = fromChild[0];
    }
    ~Launcher() {
        close(m_requests);
        close(m_answers);
        waitpid(m_pid, nullptr, 0);
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    /// kvxchain on the store, or with `verify` kvxstore verify --json.
    RunResult run(const std::string& storeWithoutExtension, bool verify = false) {
        std::uint32_t length = static_cast<std::uint32_t>(storeWithoutExtension.size());
        const char program = verify ? 'v' : 'c';
        RunResult result;
        if (!writeAll(m_requests, &program, 1) || !writeAll(m_requests, &length, sizeof length) ||
            !writeAll(m_requests, storeWithoutExtension.data(), length) ||
            !readAll(m_answers, &result, sizeof result)) {
            std::cerr << "the launcher stopped\n";
            std::exit(2);
        }
        return result;
    }

private:
    static bool writeAll(int fd, const void* data, std::size_t size) {
        auto* p = static_cast<const char*>(data);
        while (size > 0) {
            ssize_t n = write(fd, p, size);
            if (n <= 0)
                return false;
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    static bool readAll(int fd, void* data, std::size_t size) {
        auto* p = static_cast<char*>(data);
        while (size > 0) {
            ssize_t n = read(fd, p, size);
            if (n <= 0)
                return false;
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    static void serve(int requests, int answers) {
        std::uint32_t length = 0;
        char program = 0;
        while (readAll(requests, &program, 1) && readAll(requests, &length, sizeof length)) {
            std::string path(length, '\0');
            if (!readAll(requests, path.data(), length))
                return;
            RunResult result = runChecker(path, program == 'v');
            if (!writeAll(answers, &result, sizeof result))
                return;
        }
    }

    static RunResult runChecker(const std::string& storeWithoutExtension, bool verify) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            unsetenv("KVX_TRACE");
            if (verify) {
                const std::string store = storeWithoutExtension + ".sto";
                execl(KVX_STORE_TOOL_PATH, "kvxstore", "verify", store.c_str(), "--json",
                      static_cast<char*>(nullptr));
            } else {
                execl(KVX_CHECKER_PATH, "kvxchain", storeWithoutExtension.c_str(),
                      static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        RunResult r;
        r.seconds = secondsSince(start);
        r.maxRssKb = usage.ru_maxrss;
        const auto toSeconds = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
        };
        r.cpuSeconds = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    pid_t m_pid = -1;
    int m_requests = -1;
    int m_answers = -1;
};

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
    bool verify = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--verify")
            verify = true;
        else if (arg == "--sizes" && i + 1 < argc)
            sizes = parseSizes(argv[++i]);
        else if (arg == "--shapes" && i + 1 < argc)
            ++i; // read below
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            dir = arg;
    }
    fs::create_directories(dir);
    Launcher launcher;

    std::printf("%-16s %7s %8s %9s %9s %12s %8s %8s %8s %8s %9s", "shape", "certs", "file MB",
                "parse ms", "floor ms", "kvxchain ms", "/parse", "/floor", "us/cert", "peak MB",
                "limit MB");
    if (verify)
        std::printf(" %10s %8s %8s %8s %11s %12s %9s", "verify ms", "/floor", "us/cert", "peak MB",
                    "floor cpu", "verify cpu", "cpu/cpu");
    std::printf("\n");
    std::vector<std::string> shapes{"deep-chain", "wide-tree", "many-personal", "colliding-chain"};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--shapes" && i + 1 < argc) {
            shapes.clear();
            std::stringstream list(argv[i + 1]);
            for (std::string item; std::getline(list, item, ',');)
                shapes.push_back(item);
        }
    }
    for (const std::string& shape : shapes) {
        for (std::size_t n : sizes) {
            fs::path base = dir / (shape + "-" + std::to_string(n));
            fs::path file = base;
            file += ".sto";
            if (!fs::exists(file)) {
                kvx::certstore::StoreWriter writer;
                for (const Entry& e : build(shape, n))
                    writer.addCertificate(e.der, e.personal);
                Bytes bytes = writer.bytes();
                std::ofstream(file, std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
            }
            Bytes store = readFile(file);
            std::vector<Bytes> certs = certificatesOf(store);

            double parse = 1e9, floor = 1e9, chain = 1e9, verified = 1e9;
            double floorCpu = 1e9, verifiedCpu = 1e9;
            long rss = 0, verifyRss = 0;
            for (int r = 0; r < runs; ++r) {
                parse = std::min(parse, bareParseSeconds(certs));
                double cpu = 0;
                floor = std::min(floor, nameFloorSeconds(certs, cpu));
                floorCpu = std::min(floorCpu, cpu);
                RunResult result = launcher.run(base.string());
                if (result.status != 0) {
                    std::cerr << "kvxchain ended with " << result.status << " on " << base << "\n";
                    return 2;
                }
                chain = std::min(chain, result.seconds);
                rss = std::max(rss, result.maxRssKb);
                if (verify) {
                    // Exit status 7: the bench's certificates carry no basicConstraints, so
                    // every issuer is refused as not a CA; what is measured is the same.
                    RunResult verifyResult = launcher.run(base.string(), true);
                    if (verifyResult.status != 0 && verifyResult.status != 7) {
                        std::cerr << "kvxstore verify ended with " << verifyResult.status << " on "
                                  << base << "\n";
                        return 2;
                    }
                    verified = std::min(verified, verifyResult.seconds);
                    verifiedCpu = std::min(verifiedCpu, verifyResult.cpuSeconds);
                    verifyRss = std::max(verifyRss, verifyResult.maxRssKb);
                }
            }
            double mb = static_cast<double>(store.size()) / (1024.0 * 1024.0);
            std::printf("%-16s %7zu %8.2f %9.1f %9.1f %12.1f %8.2f %8.2f %8.2f %8.1f %9.1f",
                        shape.c_str(), certs.size(), mb, parse * 1e3, floor * 1e3, chain * 1e3,
                        chain / parse, chain / floor,
                        chain * 1e6 / static_cast<double>(certs.size()),
                        static_cast<double>(rss) / 1024.0, 2 * mb + 20);
            if (verify)
                std::printf(" %10.1f %8.2f %8.2f %8.1f %11.1f %12.1f %9.2f", verified * 1e3,
                            verified / floor, verified * 1e6 / static_cast<double>(certs.size()),
                            static_cast<double>(verifyRss) / 1024.0, floorCpu * 1e3,
                            verifiedCpu * 1e3, verifiedCpu / floorCpu);
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return 0;
}
