// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary bytes to the list-file reader, writes what it made of them and checks that
// every written file reads back to the same entries: the file holds one line per entry that the
// list file can record, reading it gives exactly those entries again (a discovered queue manager
// whose entry could not be recorded stays as discovery made it), and that list is written whole,
// each entry as it reads. An entry whose line would read back as something else is left out.
#include "kvx/engine/store_list.h"
#include "kvx/testsupport/engine/recording_log.h"
#include "kvx/testsupport/engine/user_interfaces.h"

#include <QBuffer>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

using namespace kvx::engine;

using kvx::testsupport::NullLog;
using kvx::testsupport::NullUserInterface;

constexpr const char* kDiscovered[] = {"QM1", "QM2"};

// A queue manager as discovery leaves it, marked as not using SSL (a queue manager without a
// store path has no line).
QString DiscoveredLine(const char* name) {
    return QStringLiteral("UNKNOWN,-,") + QString::fromLatin1(name);
}

struct ReadBack {
    QByteArray written;
    int lines = 0;
    /// The list's entries after reading, as list-file lines.
    QStringList entries;
    /// The lines of the entries that can be recorded, in list order.
    QStringList recordable;
    /// What reading `written` into a freshly discovered list must give.
    QStringList expectedBack;
};

// Reads `bytes` into a list that already holds two queue managers, as after discovery, and
// writes it back.
ReadBack ReadThenWrite(const QByteArray& bytes) {
    NullLog log;
    NullUserInterface ui;
    const StoreEntryContext context;
    CStoreList list(log, ui, context);
    for (const char* name : kDiscovered) {
        list.AddStoreFile(
            std::make_unique<CStoreEntry>(context, CStoreEntry::ListFileLine{DiscoveredLine(name)}),
            true);
    }

    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    list.ReadStoreLines(in);

    ReadBack result;
    const auto& entries = list.GetStoreList();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString line = entries[i]->ListLine();
        result.entries << line;
        if (entries[i]->CanBeRecorded()) {
            result.recordable << line;
            result.expectedBack << line;
        } else if (i < std::size(kDiscovered)) {
            result.expectedBack << DiscoveredLine(kDiscovered[i]);
        }
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    bool complete = false;
    result.lines = list.WriteStoreLines(out, complete);
    if (!complete)
        std::abort(); // a memory buffer refuses nothing
    result.written = out.data();
    return result;
}

// The lines of a written list file; aborts unless every line ends in CR LF.
QStringList Lines(const QByteArray& written) {
    QStringList lines = QString::fromLatin1(written).split(QStringLiteral("\r\n"));
    if (lines.takeLast() != QString())
        std::abort();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ReadBack first = ReadThenWrite(input);
    const QStringList firstLines = Lines(first.written);
    if (firstLines.size() != first.lines || firstLines != first.recordable)
        std::abort();

    const ReadBack second = ReadThenWrite(first.written);
    if (second.entries != first.expectedBack || Lines(second.written) != second.entries)
        std::abort();
    return 0;
}
