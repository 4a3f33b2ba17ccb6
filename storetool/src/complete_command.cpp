// SPDX-License-Identifier: Apache-2.0
// kvxstore complete: adds the missing signers of a store's certificates from certificate files.
#include <cerrno>
#include <cstring>
#include <future>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "kvx/chain/checker.h"
#include "kvx/storetool/complete_report.h"
#include "kvx/storetool/completion.h"
#include "kvx/storetool/source_certificates.h"
#include "kvx/storetool/store_file.h"
#include "kvx/storetool/store_opening.h"
#include "kvx/storetool/store_tool.h"
#include "kvx/text/hex.h"

namespace kvx::storetool {
namespace {

using certstore::Certificate;
using certstore::NameKind;

constexpr const char* kUsage =
    "Usage: kvxstore complete STORE.sto [--from PATH]... [--out NEW.sto] [--dry-run] [--json]\n";

// Filled only by parse; `store` is required, `sources` keeps each --from in the order given, and
// `out` is set at most once. When `sources` is empty, complete reads `settings.defaultSource`
// instead.
struct Arguments {
    std::string store;
    std::vector<std::string> sources;
    std::optional<std::string> out;
    bool dryRun = false;
    bool json = false;
};

// Writes the command's lines: names and paths in the output code set, without control
// characters, so that no certificate can forge a line or reach the terminal as an escape.
class Report {
public:
    // Holds references only, so the streams and the code set must outlive the Report. runComplete
    // builds two of them over the same error stream.
    Report(std::ostream& out, std::ostream& err, const text::CodeSet& codeSet)
        : m_out(out), m_err(err), m_codeSet(codeSet) {}

    // Every name or path that comes from a certificate or the command line goes through here
    // before it is printed.
    std::string shown(std::string_view text) const { return m_codeSet.withoutControls(text); }
    std::string dn(const Certificate& certificate, NameKind kind) const {
        return shown(certstore::nameString(certificate, kind, m_codeSet));
    }
    std::string display(const Certificate& certificate, NameKind kind) const {
        return shown(certstore::displayName(certificate, kind, m_codeSet));
    }
    // The missing signer's name as kvxchain's report names it.
    std::string signerName(const Certificate& certificate) const {
        // missingSignerName takes the issuer's display name for a certificate with the
        // key-provider property, and the issuer's name string otherwise.
        return shown(missingSignerName(certificate, m_codeSet));
    }

    // Returns the status it was given, so that callers can write `return report.fail(...)`.
    int fail(int status, const std::string& message) const {
        m_err << "kvxstore complete: " << message << "\n";
        return status;
    }
    // Every usage error ends the command with CHK_USAGE and reprints the usage line after the
    // message.
    int usage(const std::string& message) const {
        m_err << "kvxstore complete: " << message << "\n" << kUsage;
        return static_cast<int>(chain::CHK_USAGE);
    }
    // The reason is filtered as well as the path, because it can quote text read from the file.
    void warn(const std::string& path, const std::string& reason) const {
        m_err << "kvxstore complete: warning: " << shown(path) << ": " << shown(reason)
              << "; passed over\n";
    }

    void added(const Addition& addition) const;
    void missing(const StillMissing& missing) const;

    std::ostream& out() const { return m_out; }
    const text::CodeSet& codeSet() const { return m_codeSet; }

private:
    std::ostream& m_out;
    std::ostream& m_err;
    const text::CodeSet& m_codeSet;
};

// `firstSigned` is the first certificate this signer was chosen for, and `signedCount` counts all
// of them. For example, a count of 3 prints "and 2 more".
void Report::added(const Addition& addition) const {
    const Certificate& certificate = addition.candidate->certificate();
    m_out << "Added:     " << dn(certificate, NameKind::Subject) << "\n"
          << "  issuer:  " << dn(certificate, NameKind::Issuer) << "\n"
          << "  SHA-1:   " << text::hexBytes(certificate.thumbprint()) << "\n"
          << "  source:  " << shown(addition.candidate->source()) << "\n"
          << "  signs:   " << display(addition.firstSigned, NameKind::Subject);
    // With a count of 1 nothing is appended, and the block shows only the round in which the
    // signer was added.
    if (addition.signedCount > 1)
        m_out << " and " << addition.signedCount - 1 << " more";
    m_out << " (round " << addition.round << ")\n"
          << "  chosen:  " << addition.reason << "\n";
}

// A non-empty `notCompleted` means no signer was sought at all. Otherwise, if there are no
// rejections, no source held a certificate of that name. Any rejections are listed in both cases.
void Report::missing(const StillMissing& missing) const {
    const Certificate& certificate = *missing.certificate;
    m_out << "Missing:   " << signerName(certificate) << "\n"
          << "  signer of " << display(certificate, NameKind::Subject) << " (serial "
          << chain::formatSerialText(certificate.serialNumberLittleEndian()) << ")\n";
    if (!missing.notCompleted.empty())
        m_out << "  not completed: " << missing.notCompleted << "\n";
    else if (missing.rejections.empty())
        m_out << "  no certificate of that name in the sources\n";
    for (const Rejection& rejection : missing.rejections)
        m_out << "  not taken: " << shown(rejection.candidate->source()) << ": "
              << shown(rejection.reason) << "\n";
}

// Sets `status` only when it returns nothing. The word after --from or --out is always taken as
// the path, even when it starts with "--": for example, `--from --x` reads the file "--x".
std::optional<Arguments> parse(std::span<const std::string> args, const Report& report,
                               int& status) {
    Arguments arguments;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--from" || arg == "--out") {
            // The option is the last argument, so it has no path after it.
            if (i + 1 >= args.size()) {
                status = report.usage(arg + " needs a path");
                return std::nullopt;
            }
            const std::string& path = args[++i];
            if (arg == "--from") {
                arguments.sources.push_back(path);
            } else if (arguments.out) {
                status = report.usage("--out given twice");
                return std::nullopt;
            } else {
                arguments.out = path;
            }
        } else if (arg == "--dry-run") {
            arguments.dryRun = true;
        } else if (arg == "--json") {
            arguments.json = true;
        } else if (arg.starts_with("--")) {
            status = report.usage("unknown option " + report.shown(arg));
            return std::nullopt;
        } else if (!arguments.store.empty()) {
            status = report.usage("give one store file");
            return std::nullopt;
        } else {
            arguments.store = arg;
        }
    }
    // Options alone are refused; exactly one store file must be named.
    if (arguments.store.empty()) {
        status = report.usage("missing store file");
        return std::nullopt;
    }
    return arguments;
}

// What can be refused before any work: a source that is not there, an --out that would replace
// a file, a store that would be written through a link.
int checkPaths(const Arguments& arguments, const Report& report) {
    // Only a source that is absent, or has a non-directory in its path, is refused here. Any other
    // stat error, such as no permission, is left to the reading, which passes that file over with
    // a warning.
    struct stat status {};
    for (const std::string& source : arguments.sources)
        if (::stat(source.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
            return report.usage("--from " + report.shown(source) + ": " + std::strerror(errno));
    // lstat, so that a dangling symbolic link at the --out path also counts as existing.
    if (arguments.out && ::lstat(arguments.out->c_str(), &status) == 0)
        return report.usage("--out " + report.shown(*arguments.out) +
                            ": exists; --out writes a new file");
    // Applies only to writing in place; a dry run and --out never write the store path.
    if (!arguments.dryRun && !arguments.out && ::lstat(arguments.store.c_str(), &status) == 0 &&
        S_ISLNK(status.st_mode))
        return report.fail(static_cast<int>(chain::CHK_WIN_ERROR),
                           report.shown(arguments.store) +
                               " is a symbolic link; a store is completed in place only where "
                               "it lies: name the file it points to, or give --out NEW.sto");
    // Said before the work rather than after it: the write would refuse it too.
    if (!arguments.dryRun && !arguments.out &&
        posix::TargetDirectory::open(arguments.store).directoryIsLink())
        return report.fail(static_cast<int>(chain::CHK_WIN_ERROR),
                           report.shown(arguments.store) +
                               ": the directory it lies in is a symbolic link; a store is "
                               "completed in place only where it lies: name the directory it "
                               "points to, or give --out NEW.sto");
    // Zero lets runComplete go on to the work.
    return 0;
}

// plural(1, "certificate", "certificates") gives "1 certificate"; plural(0, ...) gives "0
// certificates".
std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The sources, read on a thread of their own where there is one: the checker analyses the store
// meanwhile, and what they hold is needed only when a signer is missing.
class SourceReading {
public:
    // The reading starts here, at once, and its lambda captures `this`. This is why the object
    // cannot be copied; declaring the copy operations deleted also leaves it without moves.
    explicit SourceReading(std::vector<std::string> paths) : m_paths(std::move(paths)) {
        const auto read = [this] {
            // Warnings are only collected here, because this may run on another thread. complete
            // prints them after wait.
            const auto warn = [this](const std::string& path, const std::string& reason) {
                m_warnings.emplace_back(path, reason);
            };
            std::string why;
            // A file that fails as a whole is reported with `why`. The read itself reports the
            // files it passes over through `warn`.
            for (const std::string& path : m_paths)
                if (!m_sources.read(path, warn, why))
                    warn(path, why);
        };
        // std::async throws std::system_error when it cannot start a thread. The deferred form
        // then runs the whole reading inside wait's get.
        try {
            m_reading = std::async(std::launch::async, read);
        } catch (const std::system_error&) {
            m_reading = std::async(std::launch::deferred, read); // no thread to be had
        }
    }
    SourceReading(const SourceReading&) = delete;
    SourceReading& operator=(const SourceReading&) = delete;

    /// Waits for the reading to end.
    void wait() { m_reading.get(); }
    const SourceCertificates& sources() const { return m_sources; }
    /// The files passed over, and why, in the order they were met.
    const std::vector<std::pair<std::string, std::string>>& warnings() const { return m_warnings; }

private:
    std::vector<std::string> m_paths;
    // Written by the reading thread, so it may be read only after wait has returned.
    SourceCertificates m_sources;
    std::vector<std::pair<std::string, std::string>> m_warnings;
    std::future<void> m_reading; // last: its end waits for the thread before the rest goes
};

// Lists the additions first, then the certificates still missing a signer, then one summary line.
void printOutcome(const Completion& completion, const Report& report) {
    for (const Addition& addition : completion.added())
        report.added(addition);
    for (const StillMissing& missing : completion.stillMissing())
        report.missing(missing);
    std::ostream& out = report.out();
    // For example, with 2 added and 1 still missing: "2 certificates added; the signer of 1 is
    // still missing."
    out << plural(completion.added().size(), "certificate", "certificates") << " added; ";
    if (completion.stillMissing().empty())
        out << "no signer is missing now.\n";
    else
        out << "the signer of " << completion.stillMissing().size() << " is still missing.\n";
}

// Writes what the completion made as the command line asks; 0, or the exit status of a failure.
int write(const Arguments& arguments, const StoreFileRead& read, const Completion& completion,
          const Report& report, const posix::WriteStepHook& hook, CompletionWrite& done) {
    // `done` records what was written, for the JSON document. It is filled only as far as the
    // write succeeded.
    std::ostream& out = report.out();
    std::string reason;
    done.dryRun = arguments.dryRun;
    // A dry run writes nothing, even when --out is given.
    if (arguments.dryRun) {
        out << "Dry run: nothing written.\n";
    } else if (arguments.out) {
        NewStoreFile how;
        // Keeps the store file's read and write bits and drops execute and special bits. For
        // example, 0755 becomes 0644.
        how.mode = read.file.st_mode & 0666;
        how.whenTaken = "it exists (--out writes a new file)";
        how.hook = hook;
        if (!writeNewStoreFile(*arguments.out, completion.bytes(), how, reason))
            return report.fail(static_cast<int>(chain::CHK_WIN_ERROR),
                               "cannot write " + report.shown(*arguments.out) + ": " + reason);
        out << "Written to " << report.shown(*arguments.out) << ".\n";
        done.writtenTo = *arguments.out;
    } else if (completion.added().empty()) {
        out << "Nothing added; " << report.shown(arguments.store) << " is unchanged.\n";
    } else {
        std::string backup;
        // On success, `backup` holds the path under which the previous store was kept.
        if (!replaceStoreFile(arguments.store, read, completion.bytes(), backup, reason, hook))
            return report.fail(static_cast<int>(chain::CHK_WIN_ERROR),
                               "cannot write " + report.shown(arguments.store) + ": " + reason +
                                   "; the store is unchanged");
        out << "Written to " << report.shown(arguments.store) << "; the original is kept as "
            << report.shown(backup) << ".\n";
        done.writtenTo = arguments.store;
        done.backup = backup;
    }
    return 0;
}

// `json`, where given, gets the run's JSON document once the store was analysed.
int complete(const Arguments& arguments, const Report& report, const CompleteSettings& settings,
             std::ostream* json) {
    // One moment for the whole run: the checker's and the candidates' validity alike.
    const certstore::UtcTime now = certstore::utcNow();
    // The moment is taken before the store is read, so the whole run judges validity at the same
    // time.
    const StoreFileRead read = readStoreFile(arguments.store);
    int status = 0;
    std::string why;
    // On failure, openReadStore supplies both the exit status and the message.
    auto store = openReadStore(arguments.store, read, report.codeSet(), status, why);
    if (!store)
        return report.fail(status, why);
    StoreImage image(read.bytes, *store);
    // Such an input cannot replace itself in place. A dry run or --out is still allowed.
    if (!image.serialized() && !arguments.out && !arguments.dryRun)
        return report.usage(report.shown(arguments.store) +
                            " is a PKCS#7 message or a certificate, not a serialized store; it "
                            "is written as one only to a new file: give --out NEW.sto");

    // Started before Completion is built, so reading the files overlaps the analysis that
    // Completion's constructor runs.
    SourceReading reading(arguments.sources.empty()
                              ? std::vector<std::string>{settings.defaultSource}
                              : arguments.sources);
    Completion completion(std::move(image), std::move(*store), now);
    std::ostream& out = report.out();
    out << "Store " << report.shown(arguments.store) << ": "
        << plural(completion.originalCount(), "certificate", "certificates") << "; ";
    if (completion.missingAtStart() == 0)
        out << "no signer is missing.\n";
    else
        out << "the signer of " << completion.missingAtStart() << " is missing.\n";
    // Waited for even when nothing is missing, so the thread ends here. get also rethrows any
    // exception from the reading, and runComplete turns it into an exit status.
    reading.wait();
    if (completion.missingAtStart() != 0) {
        // Warnings about the sources matter only when they are used, so they are printed only in
        // that case.
        for (const auto& [path, reason] : reading.warnings())
            report.warn(path, reason);
        completion.addSignersFrom(reading.sources());
        printOutcome(completion, report);
    }
    // Out of memory stops before any write and before any JSON is produced.
    if (completion.result() == chain::CHK_NO_MEMORY)
        return report.fail(static_cast<int>(chain::CHK_NO_MEMORY), "out of memory");
    CompletionWrite done;
    const int failed = write(arguments, read, completion, report, settings.writeHook, done);
    // A failed write decides the status. Otherwise the status is the completion's result, which
    // becomes CHK_SOME_FAILURES when the analysis passed but a signer is still missing.
    const int exitStatus = failed != 0 ? failed : static_cast<int>(completion.result());
    // Emitted after the write, so that the written and backup fields reflect it.
    if (json)
        *json << completionJson(arguments.store, completion, done, exitStatus);
    return exitStatus;
}

} // namespace

// Parses the arguments, refuses bad paths, and then runs the command. Exceptions from the work
// become exit statuses.
int runComplete(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                const text::CodeSet& codeSet, const CompleteSettings& settings) {
    const Report report(out, err, codeSet);
    int status = 0;
    const auto arguments = parse(args, report, status);
    if (!arguments)
        return status;
    if (const int refused = checkPaths(*arguments, report); refused != 0)
        return refused;
    // With --json the lines for people go nowhere: standard output holds the one document.
    std::ostream discarded(nullptr);
    // With --json, people's lines go to a stream with no buffer, which drops them. Errors and
    // warnings still reach `err`.
    const Report shown(arguments->json ? discarded : out, err, codeSet);
    try {
        return complete(*arguments, shown, settings, arguments->json ? &out : nullptr);
    } catch (const std::bad_alloc&) {
        return report.fail(static_cast<int>(chain::CHK_NO_MEMORY), "out of memory");
    } catch (const std::exception& e) {
        return report.fail(static_cast<int>(chain::CHK_WIN_ERROR), e.what());
    }
}

} // namespace kvx::storetool
