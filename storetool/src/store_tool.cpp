// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/store_tool.h"
#include "kvx/text/hex.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "kvx/certstore/store.h"
#include "kvx/posix/read_file.h"
#include "kvx/posix/unique_fd.h"
#include "kvx/storetool/cert_files.h"
#include "kvx/storetool/source_certificates.h"
#include "kvx/storetool/store_file.h"
#include "kvx/storetool/text_table.h"
#include "kvx/storetool/utc_text.h"
#include "kvx/storetool/verify_command.h"

namespace kvx::storetool {
namespace {

// Process exit codes: success, bad command line, and a failure while doing the work.
constexpr int kOk = 0;
constexpr int kUsage = 1;
constexpr int kFailed = 2;

constexpr const char* kHelp =
    "Usage: kvxstore create OUT.sto [--force] [--personal] [--name TEXT] CERTFILE ...\n"
    "       kvxstore list STORE.sto\n"
    "       kvxstore complete STORE.sto [--from PATH]... [--out NEW.sto] [--dry-run] [--json]\n"
    "       kvxstore verify STORE.sto [--level N] [--warn-days N] [--json]\n"
    "       kvxstore --help\n"
    "\n"
    "create  writes a serialized certificate store holding the certificates of the\n"
    "        certificate files (DER, or PEM with one or more certificates) in the order\n"
    "        given. --personal and --name apply to every certificate of the next file:\n"
    "        --personal gives it a key provider property (a personal certificate),\n"
    "        --name a friendly name. OUT.sto must not exist; --force replaces it.\n"
    "list    shows the certificates of a store (serialized store, PKCS#7, DER or PEM)\n"
    "        in enumeration order with their class, names, serial number, validity (UTC),\n"
    "        SHA-1 thumbprint and whether they are personal.\n"
    "complete  adds to a store the signers that kvxchain finds missing, and their own\n"
    "        signers, taken from certificate files (PEM, DER or PKCS#7) or directories of\n"
    "        them named by --from (default /etc/ssl/certs): a certificate whose subject is\n"
    "        the missing issuer's name, whose key verifies the signature and that is valid\n"
    "        now. The store is rewritten in place, the original kept as STORE.sto.bak\n"
    "        (.bak.1, ...), or written to --out; --dry-run writes nothing; --json reports\n"
    "        as one JSON document. Exit status as kvxchain: 0 no signer missing, 7 some\n"
    "        still missing.\n";

// A certificate file is read as complete --from reads one: only a regular file of sane size, and
// without blocking, so that a FIFO cannot hang the command nor a device feed it without end.
bool readCertificateFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                         std::string& reason) {
    // O_NONBLOCK keeps open from waiting for a writer on a FIFO; readRegularFile then refuses
    // anything that is not a regular file.
    const posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        reason = std::strerror(errno);
        return false;
    }
    const posix::ReadResult read =
        posix::readRegularFile(fd.get(), bytes, SourceCertificates::kMaxFileSize);
    switch (read.status) {
    case posix::ReadStatus::Read:
        return true;
    case posix::ReadStatus::NotRegularFile:
        reason = "not a regular file";
        break;
    case posix::ReadStatus::TooLarge:
        reason = "larger than 64 MB";
        break;
    case posix::ReadStatus::SystemError:
        reason = std::strerror(read.error);
        break;
    }
    return false;
}

// Sixteen bytes hold "0x", up to eight hex digits of a 32-bit value and the terminator.
std::string hexCode(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", code);
    return text;
}

// Parses every option and file name first, refuses to go on if the output exists without --force,
// reads all inputs, and only then writes the file. A failure at any step therefore leaves no
// partial output behind.
int create(std::span<const std::string> args, std::ostream& err) {
    // --force may come before the output file too.
    bool force = !args.empty() && args[0] == "--force";
    if (force)
        args = args.subspan(1);
    if (args.empty()) {
        err << "kvxstore create: missing output file\n" << kHelp;
        return kUsage;
    }
    const std::string& outPath = args[0];
    certstore::StoreWriter writer;
    bool personal = false;
    std::optional<std::string> name;
    std::vector<std::string> inputs;
    // Kept in step with inputs: for each file, whether it is personal and its friendly name, taken
    // from the options seen since the previous file. For example, "out.sto --personal a.pem b.pem"
    // marks a.pem personal and leaves b.pem plain.
    std::vector<std::pair<bool, std::optional<std::string>>> properties;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--personal") {
            personal = true;
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "--name") {
            if (i + 1 >= args.size()) {
                err << "kvxstore create: --name needs a text\n";
                return kUsage;
            }
            name = args[++i];
        } else if (arg.starts_with("--")) {
            err << "kvxstore create: unknown option " << arg << "\n";
            return kUsage;
        } else {
            inputs.push_back(arg);
            // A moved-from optional may still hold a value, so the reset below is what really
            // clears the name for the next file.
            properties.emplace_back(personal, std::move(name));
            personal = false;
            name.reset();
        }
    }
    if (inputs.empty()) {
        err << "kvxstore create: no certificate file given\n";
        return kUsage;
    }
    // Options after the last file would apply to nothing, so they are rejected rather than
    // ignored.
    if (personal || name) {
        err << "kvxstore create: --personal or --name without a certificate file after it\n";
        return kUsage;
    }
    struct stat existing {};
    // lstat also sees a symbolic link, even a dangling one, as an existing name.
    if (!force && ::lstat(outPath.c_str(), &existing) == 0) {
        err << "kvxstore create: " << outPath << " exists; give --force to replace it\n";
        return kFailed;
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::vector<std::uint8_t> bytes;
        std::string reason;
        if (!readCertificateFile(inputs[i], bytes, reason)) {
            err << "kvxstore create: cannot read " << inputs[i] << ": " << reason << "\n";
            return kFailed;
        }
        std::string error;
        const auto certificates = readCertificates(bytes, error);
        // An empty result is taken to mean failure, with error holding the reason.
        if (certificates.empty()) {
            err << "kvxstore create: " << inputs[i] << ": " << error << "\n";
            return kFailed;
        }
        // Every certificate of one file gets that file's personal flag and name.
        for (const auto& der : certificates)
            writer.addCertificate(der, properties[i].first, properties[i].second);
    }

    // A new file made beside the name and placed under it whole: never written through a link
    // planted at the name, and an existing file is replaced only when --force says so.
    NewStoreFile how;
    how.replace = force;
    how.whenTaken = "it exists; give --force to replace it";
    std::string reason;
    if (!writeNewStoreFile(outPath, writer.bytes(), how, reason)) {
        err << "kvxstore create: cannot write " << outPath << ": " << reason << "\n";
        return kFailed;
    }
    return kOk;
}

// Opens the one store, builds one text row per certificate in enumeration order with a header row
// first, and prints the table followed by the count.
int list(std::span<const std::string> args, std::ostream& out, std::ostream& err,
         const text::CodeSet& codeSet) {
    if (args.size() != 1) {
        err << "kvxstore list: give exactly one store file\n" << kHelp;
        return kUsage;
    }
    std::uint32_t error = 0;
    const auto store = certstore::Store::open(args[0], error);
    if (!store) {
        err << "kvxstore list: cannot open " << args[0] << " as a certificate store (error "
            << hexCode(error) << ")\n";
        return kFailed;
    }

    using Row = std::vector<std::string>;
    std::vector<Row> rows{{"#", "Class", "Subject", "Issuer", "Serial", "Valid from (UTC)",
                           "Valid to (UTC)", "SHA-1 thumbprint", "Personal"}};
    std::size_t number = 0;
    for (const auto& cert : store->certificates()) {
        const bool personal = cert.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID);
        auto subject = certstore::displayName(cert, certstore::NameKind::Subject, codeSet);
        auto issuer = certstore::displayName(cert, certstore::NameKind::Issuer, codeSet);
        // A certificate with a key provider property is personal; otherwise it is a root when its
        // subject and issuer display names match as text, which involves no signature check.
        const char* kind = personal ? "personal" : subject == issuer ? "root" : "intermediate";
        // The serial is stored least significant byte first, so it is reversed to print it most
        // significant first.
        auto serial = cert.serialNumberLittleEndian();
        std::reverse(serial.begin(), serial.end());
        // Names may hold line feeds or escape sequences: the table shows them as '?'.
        rows.push_back({std::to_string(++number), kind, codeSet.withoutControls(subject),
                        codeSet.withoutControls(issuer), text::hexBytes(serial),
                        utcText(cert.notBefore()), utcText(cert.notAfter()),
                        text::hexBytes(cert.thumbprint()), personal ? "yes" : "no"});
    }

    writeTable(out, rows, codeSet);
    out << store->certificates().size() << " certificate(s)\n";
    return kOk;
}

} // namespace

// Help goes to out with status 0; a missing or unknown command prints help to err with the usage
// status.
int runStoreTool(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                 const text::CodeSet& codeSet) {
    if (args.empty()) {
        err << kHelp;
        return kUsage;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kHelp;
        return kOk;
    }
    // Only create and list run inside this handler, so their allocation and other standard
    // exceptions become a failure status. complete and verify are called outside it.
    try {
        if (command == "create")
            return create(args.subspan(1), err);
        if (command == "list")
            return list(args.subspan(1), out, err, codeSet);
    } catch (const std::bad_alloc&) {
        err << "kvxstore " << command << ": out of memory\n";
        return kFailed;
    } catch (const std::exception& e) {
        err << "kvxstore " << command << ": stopped by an unexpected error: " << e.what() << "\n";
        return kFailed;
    }
    if (command == "complete")
        return runComplete(args.subspan(1), out, err, codeSet);
    if (command == "verify")
        return runVerify(args.subspan(1), out, err, codeSet);
    err << "kvxstore: unknown command " << command << "\n" << kHelp;
    return kUsage;
}

} // namespace kvx::storetool
