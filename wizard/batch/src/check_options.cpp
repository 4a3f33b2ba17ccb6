// SPDX-License-Identifier: Apache-2.0
#include "kvx/batch/check_options.h"

#include "kvx/storetool/verification.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <tuple>

namespace kvx::batch {

namespace {

// Qt's own options for the wizard's window, with one dash or two ("-platform", "--style=x").
bool IsQtWindowOption(QString argument) {
    static const QStringList qtOptions{QStringLiteral("platform"),
                                       QStringLiteral("platformtheme"),
                                       QStringLiteral("platformpluginpath"),
                                       QStringLiteral("plugin"),
                                       QStringLiteral("style"),
                                       QStringLiteral("stylesheet"),
                                       QStringLiteral("reverse"),
                                       QStringLiteral("session"),
                                       QStringLiteral("display"),
                                       QStringLiteral("geometry"),
                                       QStringLiteral("qwindowgeometry"),
                                       QStringLiteral("qwindowtitle"),
                                       QStringLiteral("qwindowicon"),
                                       QStringLiteral("widgetcount"),
                                       QStringLiteral("nograb"),
                                       QStringLiteral("dograb"),
                                       QStringLiteral("sync"),
                                       QStringLiteral("name"),
                                       QStringLiteral("title"),
                                       QStringLiteral("visual")};
    // Dropping one dash of "--" leaves "-style=x", so both spellings reach the same test below:
    // "--style=x" and "-style=x" both give "style".
    if (argument.startsWith(QStringLiteral("--")))
        argument.remove(0, 1);
    // An argument without a leading dash, such as a path, is never a window option; section(u'=',
    // 0, 0) cuts "style=x" to "style" before the lookup.
    return argument.startsWith(u'-') && qtOptions.contains(argument.mid(1).section(u'=', 0, 0));
}

} // namespace

// Decides from the arguments alone, where arguments.at(0) is the program, whether to run without a
// window: "kvxprepw" alone and "kvxprepw -style fusion" give the wizard, while "kvxprepw --json"
// gives the mode without a window, which ParseCheckOptions then refuses for lacking --check.
bool WantsCommandLineMode(const QStringList& arguments) {
    // With only the program name there is nothing to look at, so the wizard starts.
    if (arguments.size() < 2)
        return false;
    // --check means the mode without a window wherever it stands, so that a Qt option before it
    // is refused rather than starting a hidden wizard.
    if (arguments.mid(1).contains(QStringLiteral("--check")))
        return true;
    // Only the first argument decides here: any argument that is not a Qt window option, including
    // an unknown option or a path, leads to the mode without a window, whose parser then reports
    // it.
    return !IsQtWindowOption(arguments.at(1));
}

namespace {

// The options of the mode without a window, all long ones.
struct CheckOptionSet {
    // Options built with a name alone are switches; the third constructor argument is the value
    // name shown in help, and giving one makes the option take a value.
    QCommandLineOption help{QStringLiteral("help")};
    QCommandLineOption version{QStringLiteral("version")};
    QCommandLineOption check{QStringLiteral("check")};
    QCommandLineOption store{QStringLiteral("store"), {}, QStringLiteral("QM=PATH")};
    QCommandLineOption notUsed{QStringLiteral("not-used"), {}, QStringLiteral("QM")};
    QCommandLineOption addClient{QStringLiteral("add-client"), {}, QStringLiteral("PATH")};
    QCommandLineOption removeClient{QStringLiteral("remove-client"), {}, QStringLiteral("PATH")};
    QCommandLineOption useProposed{QStringLiteral("use-proposed")};
    QCommandLineOption json{QStringLiteral("json")};
    QCommandLineOption dryRun{QStringLiteral("dry-run")};
    QCommandLineOption verify{QStringLiteral("verify")};
    QCommandLineOption level{QStringLiteral("level"), {}, QStringLiteral("N")};
    QCommandLineOption warnDays{QStringLiteral("warn-days"), {}, QStringLiteral("N")};
    QCommandLineOption strict{QStringLiteral("strict")};

    // Every option must be listed here to be known to the parser; one left out is reported by the
    // parser as unknown.
    QList<QCommandLineOption> All() const {
        return {help,        version, check,  store,  notUsed, addClient, removeClient,
                useProposed, json,    dryRun, verify, level,   warnDays,  strict};
    }
};

// True for an option written apart from its value ("--level 3"), so that the caller skips the next
// argument; "--level=3" carries its own value and gives false. The names are those options of
// CheckOptionSet that take a value.
bool TakesSeparateValue(const QString& argument) {
    return !argument.contains(u'=') &&
           (argument == QLatin1String("--store") || argument == QLatin1String("--not-used") ||
            argument == QLatin1String("--add-client") ||
            argument == QLatin1String("--remove-client") || argument == QLatin1String("--level") ||
            argument == QLatin1String("--warn-days"));
}

// Long options only: a single dash is refused before the parser reads "-check" as letters.
bool RefuseWindowAndShortOptions(const QStringList& arguments, QString& error) {
    // Set after an option that takes its value from the next argument, so that a value beginning
    // with a dash, such as "--add-client -a.sto", is not judged as an option.
    bool valueFollows = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Window options are tested before the short-option test, so "-style" gets the message
        // that names the wizard's window.
        if (!valueFollows && IsQtWindowOption(argument)) {
            error = QStringLiteral("'%1' is an option of the wizard's window; it cannot be used "
                                   "with --check.")
                        .arg(argument.section(u'=', 0, 0));
            return false;
        }
        if (!valueFollows && argument.startsWith(u'-') &&
            !argument.startsWith(QStringLiteral("--"))) {
            error = QStringLiteral("Unknown option '%1' (the options are long ones, such as "
                                   "--check).")
                        .arg(argument);
            return false;
        }
        // A value argument resets the flag even when it reads like an option itself: in
        // "--not-used --store", "--store" is the value, and the argument after it is checked
        // again.
        valueFollows = !valueFollows && TakesSeparateValue(argument);
    }
    return true;
}

// parse() expects the program name first, as arguments holds it; the options are added before
// parsing so the parser knows them.
bool ParseArguments(const QStringList& arguments, QCommandLineParser& parser,
                    const CheckOptionSet& set, QString& error) {
    parser.addOptions(set.All());
    // errorText gives the parser's own message, for an unknown long option or an option given
    // without its value.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    // The mode takes no bare arguments; only the first one found is named in the message.
    if (!parser.positionalArguments().isEmpty()) {
        error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
        return false;
    }
    return true;
}

// Switches only; none depends on another, so the order of these reads does not matter.
void ReadSwitches(const QCommandLineParser& parser, const CheckOptionSet& set,
                  CheckOptions& options) {
    options.help = parser.isSet(set.help);
    options.version = parser.isSet(set.version);
    options.check = parser.isSet(set.check);
    options.useProposed = parser.isSet(set.useProposed);
    options.json = parser.isSet(set.json);
    options.dryRun = parser.isSet(set.dryRun);
    options.verify = parser.isSet(set.verify);
    options.strict = parser.isSet(set.strict);
}

// Each tuple joins an option, its highest accepted value and the field it fills, so both numbers
// share one range check; an option not given leaves its field as CheckOptions starts it.
bool ReadNumbers(const QCommandLineParser& parser, const CheckOptionSet& set, CheckOptions& options,
                 QString& error) {
    for (const auto& [option, highest, value] :
         {std::tuple{&set.level, kvx::storetool::kMaxSecurityLevel, &options.level},
          std::tuple{&set.warnDays, kvx::storetool::kMaxWarnDays, &options.warnDays}}) {
        if (!parser.isSet(*option))
            continue;
        bool number = false;
        *value = parser.value(*option).toInt(&number);
        // toInt fails on text such as "abc" or "3.5", and the bounds refuse values such as "-1";
        // the false return makes the caller drop whatever the field now holds.
        if (!number || *value < 0 || *value > highest) {
            // names().first() is the name without dashes, so the message reads "--level needs a
            // number ...".
            error = QStringLiteral("--%1 needs a number from 0 to %2, not '%3'.")
                        .arg(option->names().first())
                        .arg(highest)
                        .arg(parser.value(*option));
            return false;
        }
    }
    return true;
}

// --level, --warn-days and --strict only tune --verify.
bool CheckVerifyCompanions(const QCommandLineParser& parser, const CheckOptionSet& set,
                           const CheckOptions& options, QString& error) {
    // Must run after ReadSwitches, which fills options.verify; any of the three given without
    // --verify is an error naming the first one found in this order.
    for (const QCommandLineOption* option : {&set.level, &set.warnDays, &set.strict}) {
        if (parser.isSet(*option) && !options.verify) {
            error = QStringLiteral("--%1 is used with --verify.").arg(option->names().first());
            return false;
        }
    }
    return true;
}

// The parser keeps each option's values in order, but not their order among each other:
// walk the arguments again for that.
bool ReadChoices(const QStringList& arguments, std::vector<Choice>& choices, QString& error) {
    // Starts at 1 to skip the program name; choices come out in command-line order, so "--store
    // A=x --not-used A" keeps the --store choice before the --not-used one.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        QString value;
        const qsizetype equals = name.indexOf(u'=');
        // Only the first "=" splits name from value, so "--store=QM=PATH" gives name "--store" and
        // value "QM=PATH"; an argument whose "=" is at index 0 stays whole.
        if (equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        // Only an option written without "=" takes the next argument; advancing i keeps that value
        // from being read as a name on the next pass. With no argument after it, value stays empty
        // and is refused below.
        const auto takeValue = [&] {
            if (equals < 0 && i + 1 < arguments.size())
                value = arguments.at(++i);
        };
        Choice choice;
        if (name == QLatin1String("--store")) {
            takeValue();
            const qsizetype separator = value.indexOf(u'=');
            // The first "=" of the value splits queue manager from path: "QM1=/var/a.sto" gives
            // "QM1" and "/var/a.sto", while "=/a.sto" (separator 0), "QM1=" (nothing after it) and
            // a value without "=" (-1) are refused; the path itself may contain "=".
            if (separator <= 0 || separator + 1 == value.size()) {
                error = QStringLiteral("--store needs QM=PATH, not '%1'.").arg(value);
                return false;
            }
            // The last field keeps the choice as text with a space after the option name,
            // whichever form the command line used.
            choice = {Choice::Kind::Store, value.left(separator), value.mid(separator + 1),
                      QStringLiteral("--store ") + value};
        } else if (name == QLatin1String("--not-used")) {
            takeValue();
            choice = {Choice::Kind::NotUsed, value, {}, QStringLiteral("--not-used ") + value};
        } else if (name == QLatin1String("--add-client")) {
            takeValue();
            choice = {Choice::Kind::AddClient, {}, value, QStringLiteral("--add-client ") + value};
        } else if (name == QLatin1String("--remove-client")) {
            takeValue();
            choice = {
                Choice::Kind::RemoveClient, {}, value, QStringLiteral("--remove-client ") + value};
        } else {
            // Every other argument is passed over, including the separate values of --level and
            // --warn-days; such a value cannot be taken as a choice name, as ReadNumbers has
            // already refused any value that is not a number.
            continue;
        }
        // Reached by --not-used and the client options with an empty value, such as "--not-used=";
        // name has been cut at "=", so the message shows the bare option.
        if (value.isEmpty()) {
            error = QStringLiteral("%1 needs a value.").arg(name);
            return false;
        }
        choices.push_back(choice);
    }
    return true;
}

} // namespace

// Steps run in a fixed order: the raw arguments are screened, the parser checks names and values,
// then switches, numbers, the --verify companions and the ordered choices are read. Returns false
// with error set at the first failure, and options may then be partly filled.
bool ParseCheckOptions(const QStringList& arguments, CheckOptions& options, QString& error) {
    // Runs before the parser so that "-check" is refused with this file's message instead of being
    // split into one-letter options.
    if (!RefuseWindowAndShortOptions(arguments, error))
        return false;

    const CheckOptionSet set;
    QCommandLineParser parser;
    if (!ParseArguments(arguments, parser, set, error))
        return false;

    // Resets every field, which also empties choices, as ReadChoices only appends to it.
    options = CheckOptions{};
    ReadSwitches(parser, set, options);
    if (!ReadNumbers(parser, set, options, error) ||
        !CheckVerifyCompanions(parser, set, options, error) ||
        !ReadChoices(arguments, options.choices, error))
        return false;

    // One of --check, --help or --version is needed; "kvxprepw --json" stops here with "--json is
    // used with --check.", naming the first argument.
    if (!options.check && !options.help && !options.version) {
        error = QStringLiteral("%1 is used with --check.").arg(arguments.at(1));
        return false;
    }
    return true;
}

QString UsageText() {
    return QStringLiteral(
        "Usage: kvxprepw                 the wizard (needs a display)\n"
        "       kvxprepw --check [--store QM=PATH]... [--not-used QM]... [--add-client PATH]...\n"
        "                        [--remove-client PATH]... [--use-proposed] [--json] [--dry-run]\n"
        "                        [--verify [--level N] [--warn-days N] [--strict]]\n"
        "\n"
        "Prepares the certificate store files for migration without a window: finds the queue\n"
        "managers, reads the list file, makes the choices given, checks every store file and\n"
        "records the result in the list file, as the wizard does.\n"
        "\n"
        "  --check               run without a window\n"
        "  --store QM=PATH       the store file of queue manager QM (the file must exist)\n"
        "  --not-used QM         queue manager QM does not use SSL\n"
        "  --add-client PATH     add a client's store file (the file must exist)\n"
        "  --remove-client PATH  remove a client's store file from the list\n"
        "  --use-proposed        each queue manager without a store takes <dir>/ssl/key.sto\n"
        "                        where that file exists\n"
        "  --json                report as one JSON document\n"
        "  --dry-run             the same walk, check and report, but neither the list file\n"
        "                        nor the log is written\n"
        "  --verify              also verify every store found ready as kvxstore verify does\n"
        "                        (OpenSSL's verifier, the store's roots as trust anchors)\n"
        "  --level N             the security level of --verify, 0 to 5 (default 2)\n"
        "  --warn-days N         warn of certificates that expire within N days (default 30)\n"
        "  --strict              a store with an error found by --verify makes the status 1\n"
        "  --help                this text\n"
        "  --version             the version\n"
        "\n"
        "Exit status: 0 every store is ready, 1 a store is not ready, 2 a queue manager has no\n"
        "store and is not marked (nothing checked), 3 usage error or a choice refused, 4 the list\n"
        "file could not be written (or another kvxprepw holds it). --verify changes none of\n"
        "these, and writes the list file and the log as without it, unless --strict is given.\n");
}

} // namespace kvx::batch
