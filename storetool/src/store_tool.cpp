// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/store_tool.h"
#include "kvx/text/hex.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "kvx/certstore/store.h"
#include "kvx/storetool/cert_files.h"
#include "kvx/storetool/text_table.h"
#include "kvx/storetool/utc_text.h"
#include "kvx/storetool/verify_command.h"

namespace kvx::storetool {
namespace {

constexpr int kOk = 0;
constexpr int kUsage = 1;
constexpr int kFailed = 2;

constexpr const char* kHelp =
    "Usage: kvxstore create OUT.sto [--personal] [--name TEXT] CERTFILE ...\n"
    "       kvxstore list STORE.sto\n"
    "       kvxstore complete STORE.sto [--from PATH]... [--out NEW.sto] [--dry-run]\n"
    "       kvxstore verify STORE.sto [--level N] [--warn-days N] [--json]\n"
    "       kvxstore --help\n"
    "\n"
    "create  writes a serialized certificate store holding the certificates of the\n"
    "        certificate files (DER, or PEM with one or more certificates) in the order\n"
    "        given. --personal and --name apply to every certificate of the next file:\n"
    "        --personal gives it a key provider property (a personal certificate),\n"
    "        --name a friendly name.\n"
    "list    shows the certificates of a store (serialized store, PKCS#7, DER or PEM)\n"
    "        in enumeration order with their class, names, serial number, validity (UTC),\n"
    "        SHA-1 thumbprint and whether they are personal.\n"
    "complete  adds to a store the signers that kvxchain finds missing, and their own\n"
    "        signers, taken from certificate files (PEM, DER or PKCS#7) or directories of\n"
    "        them named by --from (default /etc/ssl/certs): a certificate whose subject is\n"
    "        the missing issuer's name, whose key verifies the signature and that is valid\n"
    "        now. The store is rewritten in place, the original kept as STORE.sto.bak\n"
    "        (.bak.1, ...), or written to --out; --dry-run writes nothing. Exit status as\n"
    "        kvxchain: 0 no signer missing, 7 some still missing.\n";

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string hexCode(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", code);
    return text;
}

int create(std::span<const std::string> args, std::ostream& err) {
    if (args.empty()) {
        err << "kvxstore create: missing output file\n" << kHelp;
        return kUsage;
    }
    const std::string& outPath = args[0];
    certstore::StoreWriter writer;
    bool personal = false;
    std::optional<std::string> name;
    std::size_t files = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--personal") {
            personal = true;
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
            std::vector<std::uint8_t> bytes;
            if (!readFile(arg, bytes)) {
                err << "kvxstore create: cannot read " << arg << "\n";
                return kFailed;
            }
            std::string error;
            const auto certificates = readCertificates(bytes, error);
            if (certificates.empty()) {
                err << "kvxstore create: " << arg << ": " << error << "\n";
                return kFailed;
            }
            for (const auto& der : certificates)
                writer.addCertificate(der, personal, name);
            personal = false;
            name.reset();
            ++files;
        }
    }
    if (files == 0) {
        err << "kvxstore create: no certificate file given\n";
        return kUsage;
    }
    if (personal || name) {
        err << "kvxstore create: --personal or --name without a certificate file after it\n";
        return kUsage;
    }
    const auto bytes = writer.bytes();
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        err << "kvxstore create: cannot write " << outPath << "\n";
        return kFailed;
    }
    return kOk;
}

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
        const char* kind = personal ? "personal" : subject == issuer ? "root" : "intermediate";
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
    if (command == "create")
        return create(args.subspan(1), err);
    if (command == "list")
        return list(args.subspan(1), out, err, codeSet);
    if (command == "complete")
        return runComplete(args.subspan(1), out, err, codeSet);
    if (command == "verify")
        return runVerify(args.subspan(1), out, err, codeSet);
    err << "kvxstore: unknown command " << command << "\n" << kHelp;
    return kUsage;
}

} // namespace kvx::storetool
