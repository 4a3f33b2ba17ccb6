// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/verify_report.h"

#include <algorithm>
#include <sstream>

#include "kvx/storetool/json_text.h"
#include "kvx/storetool/text_table.h"
#include "kvx/storetool/utc_text.h"
#include "kvx/text/hex.h"

namespace kvx::storetool {
namespace {

using certstore::Certificate;
using certstore::NameKind;

// The serial is kept least significant byte first and is reversed for display. Stored bytes 01 02
// are printed as 02 then 01.
std::string serialText(const Certificate& certificate) {
    auto serial = certificate.serialNumberLittleEndian();
    std::reverse(serial.begin(), serial.end());
    return text::hexBytes(serial);
}

// A certificate counts as personal when it carries key provider information.
bool isPersonal(const Certificate& certificate) {
    return certificate.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID);
}

// The fields that name a certificate, without the braces.
std::string certificateFields(const certstore::Store& store, std::size_t index) {
    // JSON names are always UTF-8, whatever code set the terminal uses. The static CodeSet is
    // built once and reused on every call.
    static const text::CodeSet utf8("UTF-8");
    const Certificate& certificate = store.certificates()[index];
    // "number" is one-based, matching the "#" column of the table: index 0 is certificate 1.
    return "\"number\": " + std::to_string(index + 1) + ", \"subject\": " +
           jsonString(certstore::nameString(certificate, NameKind::Subject, utf8)) +
           ", \"issuer\": " +
           jsonString(certstore::nameString(certificate, NameKind::Issuer, utf8)) +
           ", \"serial\": " + jsonString(serialText(certificate)) +
           ", \"sha1\": " + jsonString(text::hexBytes(certificate.thumbprint())) +
           ", \"personal\": " + (isPersonal(certificate) ? "true" : "false");
}

// Each finding repeats the full fields of both its own certificate and the certificate it
// concerns, so it reads on its own. An OpenSSL error of 0 and an empty OpenSSL text both become
// JSON null.
std::string findingObject(const certstore::Store& store, const Finding& finding,
                          std::size_t certificate) {
    std::string out = "{\"code\": " + jsonString(findingCodeName(finding.code)) +
                      ", \"severity\": " + (isError(finding.code) ? "\"error\"" : "\"warning\"") +
                      ", \"sentence\": " + jsonString(finding.sentence()) + ", \"certificate\": {" +
                      certificateFields(store, certificate) + "}, \"concerns\": {" +
                      certificateFields(store, finding.concerns) + "}, \"opensslError\": ";
    out += finding.opensslError != 0 ? std::to_string(finding.opensslError) : "null";
    out += ", \"opensslText\": ";
    out += finding.opensslText.empty() ? "null" : jsonString(finding.opensslText);
    return out + "}";
}

} // namespace

std::string momentText(std::int64_t moment) {
    return utcText(certstore::utcTimeFromUnix(moment));
}

// Flattens the findings of all certificates into one array. `separator` is empty before the first
// object and ", " after it.
std::string findingsJson(const certstore::Store& store, const StoreVerification& verification) {
    std::string out = "[";
    const char* separator = "";
    for (std::size_t i = 0; i < verification.findings.size(); ++i) {
        for (const Finding& finding : verification.findings[i]) {
            out += separator;
            out += findingObject(store, finding, i);
            separator = ", ";
        }
    }
    return out + "]";
}

void writeVerificationJson(std::ostream& out, const std::string& storePath,
                           const certstore::Store& store, const StoreVerification& verification) {
    std::string moment = momentText(verification.options.moment);
    // Turns utcText's date and time into ISO 8601 form by putting 'T' at index 10 and appending
    // 'Z'. This expects the text to be at least 11 characters long.
    moment[10] = 'T';
    out << "{\n  \"format\": \"kvxstore-verify/1\",\n  \"store\": " << jsonString(storePath)
        << ",\n  \"level\": " << verification.options.level
        << ",\n  \"warnDays\": " << verification.options.warnDays
        << ",\n  \"moment\": " << jsonString(moment + "Z")
        << ",\n  \"errors\": " << verification.errors()
        << ",\n  \"warnings\": " << verification.warnings() << ",\n  \"certificates\": [";
    // One certificate at a time: the document of a large store is hundreds of megabytes.
    std::string entry;
    // `findings` has one entry per certificate, in store order, so `i` indexes both the findings
    // and `store.certificates()`.
    for (std::size_t i = 0; i < verification.findings.size(); ++i) {
        // A comma goes before every entry but the first, so no trailing comma is written.
        entry = i == 0 ? "\n    {" : ",\n    {";
        entry += certificateFields(store, i) + ", \"findings\": [";
        const char* separator = "\n      ";
        for (const Finding& finding : verification.findings[i]) {
            entry += separator + findingObject(store, finding, i);
            separator = ",\n      ";
        }
        // A certificate with no findings closes on the same line, as `"findings": []}`.
        entry += verification.findings[i].empty() ? "]}" : "\n    ]}";
        // `entry` is reused for each certificate, so it keeps its capacity and holds only one
        // certificate's text at a time.
        out << entry;
    }
    // An empty store closes as `"certificates": []` on one line.
    out << (verification.findings.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

// Unlike the streaming writer, this holds the whole document in memory.
std::string verificationJson(const std::string& storePath, const certstore::Store& store,
                             const StoreVerification& verification) {
    std::ostringstream out;
    writeVerificationJson(out, storePath, store, verification);
    return std::move(out).str();
}

void writeVerificationTable(std::ostream& out, const certstore::Store& store,
                            const StoreVerification& verification, const text::CodeSet& codeSet) {
    const auto& certificates = store.certificates();
    const auto display = [&](std::size_t index, NameKind kind) {
        // Names may hold line feeds or escape sequences: the table shows them as '?'.
        return codeSet.withoutControls(certstore::displayName(certificates[index], kind, codeSet));
    };
    // Ten columns: six that name the certificate and four that describe one finding.
    std::vector<std::vector<std::string>> rows{{"#", "Subject", "Issuer", "Serial",
                                                "SHA-1 thumbprint", "Personal", "Severity", "Code",
                                                "Concerns", "Finding"}};
    // Counts certificates that have at least one finding, not the findings themselves.
    std::size_t withFindings = 0;
    for (std::size_t i = 0; i < verification.findings.size(); ++i) {
        const Certificate& certificate = certificates[i];
        // These naming columns are repeated on every row of the certificate, so each row stands
        // alone.
        const std::vector<std::string> names{std::to_string(i + 1),
                                             display(i, NameKind::Subject),
                                             display(i, NameKind::Issuer),
                                             serialText(certificate),
                                             text::hexBytes(certificate.thumbprint()),
                                             isPersonal(certificate) ? "yes" : "no"};
        const auto& findings = verification.findings[i];
        // A certificate without findings still gets exactly one row, with dashes in the finding
        // columns.
        if (findings.empty()) {
            auto row = names;
            row.insert(row.end(), {"-", "-", "-", "no finding"});
            rows.push_back(std::move(row));
            continue;
        }
        ++withFindings;
        for (const Finding& finding : findings) {
            auto row = names;
            row.push_back(isError(finding.code) ? "error" : "warning");
            row.push_back(findingCodeName(finding.code));
            // Shows "itself" or the one-based number and subject of the other certificate. For
            // example, `concerns` 2 gives "#3 " followed by that subject.
            row.push_back(finding.concerns == i ? std::string("itself")
                                                : "#" + std::to_string(finding.concerns + 1) + " " +
                                                      display(finding.concerns, NameKind::Subject));
            // The sentence is UTF-8. It is converted to the output code set first, and then its
            // control characters are replaced.
            row.push_back(codeSet.withoutControls(codeSet.fromUtf8(finding.sentence())));
            rows.push_back(std::move(row));
        }
    }
    writeTable(out, rows, codeSet);
    const std::size_t errors = verification.errors();
    const std::size_t warnings = verification.warnings();
    // The summary reports the store's certificate count, while the table rows come from
    // `findings`.
    out << certificates.size() << " certificate(s); " << errors << " error(s) and " << warnings
        << " warning(s) on " << withFindings << " of them; security level "
        << verification.options.level << ", expiry warned of " << verification.options.warnDays
        << " day(s) ahead, at " << momentText(verification.options.moment) << " UTC.\n";
}

} // namespace kvx::storetool
