// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary bytes to the list-file reader, then checks that what the writer makes of the
// result reads back to the very same list: every character read from the 8-bit file must be
// writable, and a second write must repeat the first byte for byte.
#include "kvx/engine/store_list.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace kvx::engine;

class NullLog final : public ILogWriter {
public:
    void LogMessage(unsigned) override {}
    void LogMessage(unsigned, const QString&) override {}
    void LogMessage(unsigned, const QString&, const QString&) override {}
    void LogNumber(unsigned, int) override {}
    void LogFlag(unsigned, bool) override {}
    void LogTextNumber(unsigned, const QString&, int) override {}
    void LogNumbers(unsigned, int, int) override {}
};

class NullUi final : public IUserInterface {
public:
    void ShowMessageBox(unsigned, unsigned, Icon) override {}
    void ShowFileError(unsigned, unsigned, const QString&, const QString&) override {}
    bool OpenDocument(const QString&) override { return false; }
};

// Reads `bytes` into a list that already holds two queue managers, as after discovery, and
// writes it back.
QByteArray ReadThenWrite(const QByteArray& bytes) {
    NullLog log;
    NullUi ui;
    const StoreEntryContext context;
    CStoreList list(log, ui, context);
    for (const char* name : {"QM1", "QM2"}) {
        // Marked as not using SSL: an empty store path is never written by the wizard.
        list.AddStoreFile(std::make_unique<CStoreEntry>(context, "-,-," + QString(name), QString(),
                                                        CStoreEntry::kFromLine),
                          true);
    }

    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    list.ReadStoreLines(in);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    bool complete = false;
    list.WriteStoreLines(out, complete);
    if (!complete) {
        std::abort();
    }
    return out.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray written = ReadThenWrite(input);
    if (ReadThenWrite(written) != written) {
        std::abort();
    }
    return 0;
}
