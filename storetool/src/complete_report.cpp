// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/complete_report.h"

#include "kvx/chain/trace.h"
#include "kvx/storetool/json_text.h"
#include "kvx/text/code_set.h"
#include "kvx/text/hex.h"

namespace kvx::storetool {
namespace {

using certstore::Certificate;
using certstore::NameKind;

// Built on first use and shared after that. The JSON is always in UTF-8, whatever code set the
// terminal uses.
const text::CodeSet& utf8() {
    static const text::CodeSet codeSet("UTF-8");
    return codeSet;
}

// The name is returned already quoted and escaped as a JSON string.
std::string dn(const Certificate& certificate, NameKind kind) {
    return jsonString(certstore::nameString(certificate, kind, utf8()));
}

std::string display(const Certificate& certificate, NameKind kind) {
    return jsonString(certstore::displayName(certificate, kind, utf8()));
}

// An absent value becomes JSON null rather than an empty string.
std::string orNull(const std::optional<std::string>& text) {
    return text ? jsonString(*text) : std::string("null");
}

// Carries the same facts as Report::added, with `signedCount` and `round` as numbers, not as text.
std::string addedObject(const Addition& addition) {
    const Certificate& certificate = addition.candidate->certificate();
    return "{\"subject\": " + dn(certificate, NameKind::Subject) +
           ", \"issuer\": " + dn(certificate, NameKind::Issuer) +
           ", \"sha1\": " + jsonString(text::hexBytes(certificate.thumbprint())) +
           ", \"source\": " + jsonString(addition.candidate->source()) +
           ", \"signs\": " + display(addition.firstSigned, NameKind::Subject) +
           ", \"signedCount\": " + std::to_string(addition.signedCount) +
           ", \"round\": " + std::to_string(addition.round) +
           ", \"chosen\": " + jsonString(addition.reason) + "}";
}

// `notCompleted` is null when empty. `notTaken` is always an array and may be empty.
std::string missingObject(const StillMissing& missing) {
    const Certificate& certificate = *missing.certificate;
    std::string out =
        "{\"signer\": " + jsonString(missingSignerName(certificate, utf8())) +
        ", \"signerOf\": " + display(certificate, NameKind::Subject) + ", \"serial\": " +
        jsonString(chain::formatSerialText(certificate.serialNumberLittleEndian())) +
        ", \"notCompleted\": " +
        (missing.notCompleted.empty() ? std::string("null") : jsonString(missing.notCompleted)) +
        ", \"notTaken\": [";
    // The first element gets no comma; every later one is preceded by ", ".
    const char* separator = "";
    for (const Rejection& rejection : missing.rejections) {
        out += separator;
        out += "{\"source\": " + jsonString(rejection.candidate->source()) +
               ", \"reason\": " + jsonString(rejection.reason) + "}";
        separator = ", ";
    }
    return out + "]}";
}

// An empty list gives "[]". Otherwise each item sits on its own line indented by four spaces, and
// the closing bracket is indented by two.
template <typename Item, typename Write>
std::string array(const std::vector<Item>& items, Write write) {
    if (items.empty())
        return "[]";
    std::string out = "[";
    const char* separator = "\n    ";
    for (const Item& item : items) {
        out += separator + write(item);
        separator = ",\n    ";
    }
    return out + "\n  ]";
}

} // namespace

// Writes the keys in a fixed order, under a format tag. `status` is the exit status the command
// returns.
std::string completionJson(const std::string& storePath, const Completion& completion,
                           const CompletionWrite& write, int status) {
    return "{\n  \"format\": \"kvxstore-complete/1\",\n  \"store\": " + jsonString(storePath) +
           ",\n  \"certificates\": " + std::to_string(completion.originalCount()) +
           ",\n  \"missingAtStart\": " + std::to_string(completion.missingAtStart()) +
           ",\n  \"added\": " + array(completion.added(), addedObject) +
           ",\n  \"stillMissing\": " + array(completion.stillMissing(), missingObject) +
           ",\n  \"dryRun\": " + (write.dryRun ? "true" : "false") +
           ",\n  \"written\": " + orNull(write.writtenTo) +
           ",\n  \"backup\": " + orNull(write.backup) +
           ",\n  \"status\": " + std::to_string(status) + "\n}\n";
}

} // namespace kvx::storetool
