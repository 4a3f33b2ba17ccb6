// SPDX-License-Identifier: Apache-2.0
// kvxstore verify: what OpenSSL's verifier makes of every chain of a store.
#include "kvx/storetool/verify_command.h"

#include <charconv>
#include <ctime>
#include <new>
#include <optional>
#include <stdexcept>

#include "kvx/chain/checker.h"
#include "kvx/storetool/store_file.h"
#include "kvx/storetool/store_opening.h"
#include "kvx/storetool/verification.h"
#include "kvx/storetool/verify_report.h"

namespace kvx::storetool {
namespace {

// Printed after the reason whenever the command line is refused, so the user sees both what was
// wrong and the accepted form.
constexpr const char* kUsage =
    "Usage: kvxstore verify STORE.sto [--level N] [--warn-days N] [--json]\n";

// Defaults hold when an option is absent: security level 2 and expiry warnings 30 days ahead. An
// empty `store` means no positional argument has been seen yet.
struct Arguments {
    std::string store;
    int level = 2;
    int warnDays = 30;
    bool json = false;
};

// Accepts only text that is wholly a decimal number from 0 to `highest`. from_chars takes no
// leading spaces or '+', and the end check refuses "12x". "-1" parses but fails the range test. A
// value too large for int gives result_out_of_range, so it also yields nullopt.
std::optional<int> number(const std::string& text, int highest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > highest)
        return std::nullopt;
    return value;
}

// nullopt with the reason in `why` when the command line is not one verify takes.
std::optional<Arguments> parse(std::span<const std::string> args, const text::CodeSet& codeSet,
                               std::string& why) {
    Arguments arguments;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Both numeric options share one path and differ only in their upper bound and in the
        // field they set.
        if (arg == "--level" || arg == "--warn-days") {
            const bool level = arg == "--level";
            const int highest = level ? kMaxSecurityLevel : kMaxWarnDays;
            // An option given as the last argument has no value, and it is reported with the same
            // message as a bad number.
            const auto value = i + 1 < args.size() ? number(args[i + 1], highest) : std::nullopt;
            if (!value) {
                why = arg + " needs a number from 0 to " + std::to_string(highest);
                return std::nullopt;
            }
            (level ? arguments.level : arguments.warnDays) = *value;
            // Skips the value just consumed, so it is not read again as a store path.
            ++i;
        } else if (arg == "--json") {
            arguments.json = true;
        } else if (arg.starts_with("--")) {
            why = "unknown option " + codeSet.withoutControls(arg);
            return std::nullopt;
        } else if (!arguments.store.empty()) {
            why = "give one store file";
            return std::nullopt;
        } else {
            arguments.store = arg;
        }
    }
    // Also catches an empty argument list.
    if (arguments.store.empty()) {
        why = "missing store file";
        return std::nullopt;
    }
    return arguments;
}

int verify(const Arguments& arguments, std::ostream& out, std::ostream& err,
           const text::CodeSet& codeSet, const VerifySettings& settings) {
    VerifyOptions options;
    options.level = arguments.level;
    options.warnDays = arguments.warnDays;
    // A caller can fix the moment through `settings.now`, which makes the findings repeatable.
    // Otherwise the current time is used.
    options.moment = settings.now ? settings.now() : static_cast<std::int64_t>(std::time(nullptr));
    const StoreFileRead read = readStoreFile(arguments.store);
    int status = 0;
    std::string why;
    // On failure openReadStore fills `status` and `why`, and that status becomes the command's
    // return code unchanged.
    const auto store = openReadStore(arguments.store, read, codeSet, status, why);
    if (!store) {
        err << "kvxstore verify: " << why << "\n";
        return status;
    }
    const StoreVerification verification = verifyStore(*store, options);
    if (arguments.json)
        writeVerificationJson(out, arguments.store, *store, verification);
    else
        writeVerificationTable(out, *store, verification, codeSet);
    // Warnings alone still give CHK_PASSED. Only a finding counted as an error turns the result
    // into CHK_SOME_FAILURES.
    return static_cast<int>(verification.errors() == 0 ? chain::CHK_PASSED
                                                       : chain::CHK_SOME_FAILURES);
}

} // namespace

// Maps each outcome to a checker code: a bad command line gives CHK_USAGE, running out of memory
// gives CHK_NO_MEMORY, and any other exception gives CHK_WIN_ERROR.
int runVerify(std::span<const std::string> args, std::ostream& out, std::ostream& err,
              const text::CodeSet& codeSet, const VerifySettings& settings) {
    std::string why;
    const auto arguments = parse(args, codeSet, why);
    if (!arguments) {
        err << "kvxstore verify: " << why << "\n" << kUsage;
        return static_cast<int>(chain::CHK_USAGE);
    }
    try {
        return verify(*arguments, out, err, codeSet, settings);
    } catch (const std::bad_alloc&) {
        err << "kvxstore verify: out of memory\n";
        return static_cast<int>(chain::CHK_NO_MEMORY);
    } catch (const std::exception& e) {
        err << "kvxstore verify: " << e.what() << "\n";
        return static_cast<int>(chain::CHK_WIN_ERROR);
    }
}

} // namespace kvx::storetool
