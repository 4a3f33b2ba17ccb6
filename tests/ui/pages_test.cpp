// SPDX-License-Identifier: Apache-2.0
// The store pages as an administrator works them: locating and marking queue managers' stores,
// adding and removing clients, the check page's rows, buttons, retest, details and progress, and
// a whole walk with the real checker.
#include "kvx/certstore/store_writer.h"
#include "kvx/engine/store_choices.h"
#include "kvx/engine/store_list.h"
#include "kvx/testsupport/cert_factory.h"
#include "kvx/testsupport/checker_access.h"
#include "kvx/ui/check_progress.h"
#include "kvx/ui/file_details_dlg.h"
#include "kvx/ui/help_window.h"
#include "kvx/ui/input_hold.h"
#include "kvx/ui/page_check.h"
#include "kvx/ui/prop_page_ex.h"
#include "kvx/ui/prop_sheet_ex.h"
#include "kvx/ui/report_list.h"
#include "kvx/ui/run_wizard.h"
#include "kvx/ui/termination_signals.h"
#include "kvx/ui/wizard_sheet.h"
#include "wizard_fixture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWindow>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>

namespace kvx::uitest {
namespace {

using kvx::engine::CDAVOdeveRodizAriApp;
using kvx::ui::CDAVOdeveRodizAriSheet;
using kvx::wizardres::UiStringId;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// The text the queue manager page shows in column 1 for a queue manager marked not used; the step
// table compares cells against it.
const char* const kNotUsed = "[Not used]";

/// The sheet of a started application, shown on the page named `page`.
struct Wizard {
    // Builds every page, shows the sheet, then activates each page whose object name equals
    // `page`. If several match, the last one wins; if none matches, SetActivePage is never called.
    Wizard(CDAVOdeveRodizAriApp& app, const QString& page)
        : sheet(app, UiStringId::WizardCaption, nullptr, 0) {
        sheet.CreatePages();
        sheet.show();
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            if (sheet.GetPage(i)->objectName() == page)
                sheet.SetActivePage(i);
        }
    }
    // Rejects only a sheet that is still visible, so a sheet already ended by Finish, Cancel or a
    // termination is left as it is.
    ~Wizard() {
        if (sheet.isVisible())
            sheet.reject();
    }

    // Searches only the active page's children, by object name. A miss records a failure naming
    // the object but still returns the null pointer to the caller.
    template <typename T> T* Find(const char* name) const {
        T* found = sheet.GetActivePage()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Takes the first tree widget under the active page. Column and Select go through it, so they
    // always read the page that is active at the moment of the call.
    QTreeWidget* List() const { return sheet.GetActivePage()->findChild<QTreeWidget*>(); }
    // Collects one cell per top-level row, in row order; child rows are not included.
    QStringList Column(int column) const {
        QStringList cells;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            cells.push_back(List()->topLevelItem(i)->text(column));
        return cells;
    }
    void Select(int row) const { List()->setCurrentItem(List()->topLevelItem(row)); }
    // Clicks a named button on the active page with the left mouse button, as a user would.
    void Press(const char* button) const {
        QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
    }
    bool NextEnabled() const { return NextButton(sheet)->isEnabled(); }

    // Constructed before the constructor body runs, so CreatePages and show act on a fully built
    // sheet. It is destroyed after the destructor body has rejected it.
    CDAVOdeveRodizAriSheet sheet;
};

class PagesTest : public WizardFixture {
protected:
    // Each test starts with the checker copied to bin/kvxchain and KVX_FAKE_EXIT set to
    // "per-store". Tests that set KVX_FAKE_DELAY_MS rely on TearDown to clear it again.
    void SetUp() override {
        WizardFixture::SetUp();
        // A checker stand-in beside the program: each store's ".exit" and ".out" files decide.
        std::filesystem::copy_file(KVX_FAKE_CHECKER_PATH, Path("bin/kvxchain").toStdString());
        setenv("KVX_FAKE_EXIT", "per-store", 1);
    }
    // Both variables are cleared so that a delay set by one test does not slow the tests that
    // follow.
    void TearDown() override {
        unsetenv("KVX_FAKE_EXIT");
        unsetenv("KVX_FAKE_DELAY_MS");
    }

    // The ASSERT inside this void helper ends only the helper when the write fails; the calling
    // test keeps running.
    void WriteListFile(const QByteArray& bytes) {
        ASSERT_TRUE(WriteFileBytes(Path("work/KVXPREPW.lst"), bytes));
    }
    // Tests compare this file byte for byte, so CR LF line ends and field order matter.
    QByteArray ListFile() const { return ReadFileBytes(Path("work/KVXPREPW.lst")); }
    /// A store for the stand-in checker: its exit status and its output.
    QString Store(const char* name, int exitStatus, const QByteArray& output = {}) {
        // Writes three sibling files and returns the ".sto" path. Calling it again with the same
        // name rewrites the exit status and output, which is how tests mend or break a store
        // between passes.
        const QString base = Path("stores/") + QLatin1String(name);
        // Creates the stores directory on the first call; later calls find it already there.
        QDir().mkpath(Path("stores"));
        EXPECT_TRUE(WriteFileBytes(base + ".sto", "store"));
        EXPECT_TRUE(WriteFileBytes(base + ".exit", QByteArray::number(exitStatus)));
        EXPECT_TRUE(WriteFileBytes(base + ".out", output));
        return base + ".sto";
    }
};

TEST_F(PagesTest, QueueManagerRowsMoveBetweenNoStoreAPathAndNotUsed) {
    // The first field is the state and the second the store path. As the expected file at the end
    // shows, "-" in the third field marks a client and "-" in the second marks an entry with no
    // store file.
    WriteListFile("UNKNOWN,/c/client.sto,-\r\n");
    const QString a = QStringLiteral("/s/a.sto");
    const QString b = QStringLiteral("/s/b.sto");
    RunApp(
        [&](CDAVOdeveRodizAriApp& app) {
            Wizard wizard(app, QStringLiteral("CPageQmgrSelect"));
            auto* locate = wizard.Find<QPushButton>("locateStore");
            auto* notUsed = wizard.Find<QCheckBox>("notUsed");
            // "locate" queues an answer and then clicks Locate. Omitting the answer queues an
            // empty string, which the "QM2 cancelled" step uses as a cancelled dialog. "box"
            // clicks the check box, and any other word toggles it without a click.
            const auto press = [&](const char* what, const QString& answer = {}) {
                if (std::string(what) == "locate") {
                    ui.chosenFiles.push_back(answer);
                    QTest::mouseClick(locate, Qt::LeftButton);
                } else if (std::string(what) == "box") {
                    notUsed->click();
                } else {
                    // As an assistive technology does it: the state changes, no click.
                    notUsed->toggle();
                }
            };
            // Each row is one action followed by the state the page must be in: the column 1 cells
            // for QM1 and QM2, whether Next, Locate and the box are enabled, whether the box is
            // checked, and the running total of message boxes. Next is on only when each queue
            // manager has a path or is marked not used. For example, "QM1 mark cleared" leaves QM1
            // empty, so Next goes off again.
            const struct {
                const char* step;
                std::function<void()> act;
                QStringList cells;
                bool next, locateEnabled, boxEnabled, boxChecked;
                std::size_t boxes;
            } steps[] = {
                {"new queue managers", [] {}, {"", ""}, false, false, false, false, 0},
                {"select QM1", [&] { wizard.Select(0); }, {"", ""}, false, true, true, false, 0},
                {"QM1 not used",
                 [&] { press("box"); },
                 {kNotUsed, ""},
                 false,
                 false,
                 true,
                 true,
                 0},
                {"QM2 located",
                 [&] {
                     // The Locate press applies to the selected row, so QM2 is selected first and
                     // then gets path `a`.
                     wizard.Select(1);
                     press("locate", a);
                 },
                 {kNotUsed, a},
                 true,
                 true,
                 true,
                 false,
                 0},
                {"QM2 the same file",
                 [&] { press("locate", a); },
                 {kNotUsed, a},
                 true,
                 true,
                 true,
                 false,
                 0},
                {"QM2 cancelled",
                 [&] { press("locate"); },
                 {kNotUsed, a},
                 true,
                 true,
                 true,
                 false,
                 0},
                {"QM1 mark cleared",
                 [&] {
                     // Unchecking QM1's box empties its cell rather than restoring any earlier
                     // path, because it never had one.
                     wizard.Select(0);
                     press("box");
                 },
                 {"", a},
                 false,
                 true,
                 true,
                 false,
                 0},
                {"QM1 QM2's file",
                 [&] { press("locate", a); },
                 {"", a},
                 false,
                 true,
                 true,
                 false,
                 1},
                {"QM1 the client's file",
                 [&] { press("locate", QStringLiteral("/c/client.sto")); },
                 {"", a},
                 false,
                 true,
                 true,
                 false,
                 2},
                {"QM1 a file the list cannot hold",
                 [&] { press("locate", QStringLiteral("/s/x,y.sto")); },
                 {"", a},
                 false,
                 true,
                 true,
                 false,
                 3},
                {"QM1 located", [&] { press("locate", b); }, {b, a}, true, true, true, false, 3},
                {"QM2 not used, its path dropped",
                 [&] {
                     // Marking QM2 not used replaces its path `a` with kNotUsed. Locate turns off
                     // while the box is checked, but Next stays on because QM1 now has `b`.
                     wizard.Select(1);
                     press("box");
                 },
                 {b, kNotUsed},
                 true,
                 false,
                 true,
                 true,
                 3},
                {"nothing selected",
                 [&] { wizard.List()->clearSelection(); },
                 {b, kNotUsed},
                 true,
                 false,
                 false,
                 false,
                 3},
            };
            // In every step the queue manager names stay fixed and Back stays enabled; only the
            // per-step fields change.
            for (const auto& s : steps) {
                SCOPED_TRACE(s.step);
                s.act();
                EXPECT_EQ(wizard.Column(0), (QStringList{"QM1", "QM2"}));
                EXPECT_EQ(wizard.Column(1), s.cells);
                EXPECT_EQ(wizard.NextEnabled(), s.next);
                EXPECT_TRUE(BackButton(wizard.sheet)->isEnabled());
                EXPECT_EQ(locate->isEnabled(), s.locateEnabled);
                EXPECT_EQ(notUsed->isEnabled(), s.boxEnabled);
                EXPECT_EQ(notUsed->isChecked(), s.boxChecked);
                EXPECT_EQ(ui.boxes.size(), s.boxes);
            }
            // Three answers were refused. Two duplicates, `a` already held by QM2 and the client's
            // file, are counted in the boxes column as 1 and 2. Then "/s/x,y.sto" is refused
            // because its comma would break the comma-separated list file.
            ASSERT_EQ(ui.boxes.size(), 3u);
            EXPECT_EQ(ui.boxes[0].caption, UiStringId::DuplicateStoreCaption);
            EXPECT_EQ(ui.boxes[1].caption, UiStringId::DuplicateStoreCaption);
            // There is one file dialog for each of the seven Locate presses. The first opens on
            // QM2's proposed path because QM2 has no store yet. The next two open on `a`, and the
            // cancelled press counts too. All four QM1 presses open on the proposed path, because
            // each refused answer leaves QM1 without a store.
            EXPECT_EQ(ui.boxes[2].caption, UiStringId::StoreNotAcceptedCaption);
            // The dialog opens on the proposed store while there is none, else on the store.
            EXPECT_EQ(ui.fileDialogs, (std::vector<QString>{Path("inst/Qmgrs/QM2/ssl/key.sto"), a,
                                                            a, Path("inst/Qmgrs/QM1/ssl/key.sto"),
                                                            Path("inst/Qmgrs/QM1/ssl/key.sto"),
                                                            Path("inst/Qmgrs/QM1/ssl/key.sto"),
                                                            Path("inst/Qmgrs/QM1/ssl/key.sto")}));

            // Back and Cancel leave the list file as it was; Next writes the choices.
            QTest::mouseClick(BackButton(wizard.sheet), Qt::LeftButton);
            // Back from the queue manager page must not write the choices.
            EXPECT_EQ(ListFile(), "UNKNOWN,/c/client.sto,-\r\n");
            // After Back, the first Next returns to the queue manager page and the second leaves
            // it, which writes the file and moves on.
            QTest::mouseClick(NextButton(wizard.sheet), Qt::LeftButton);
            QTest::mouseClick(NextButton(wizard.sheet), Qt::LeftButton);
            EXPECT_EQ(wizard.sheet.GetActivePage()->objectName(),
                      QStringLiteral("CPageClientSelect"));
            // QM1 now carries `b`, QM2 is written with "-" as its path because it is not used, and
            // the client entry is kept. No state has changed from UNKNOWN yet.
            EXPECT_EQ(ListFile(),
                      "UNKNOWN,/s/b.sto,QM1\r\nUNKNOWN,-,QM2\r\nUNKNOWN,/c/client.sto,-\r\n");
        },
        0x0409, 2);
}

TEST_F(PagesTest, ClientsAreAddedAndRemovedWithTheirEntriesAndNextWritesThem) {
    // The client page lists only entries with "-" as their user, so only "/c/old.sto" is shown.
    WriteListFile("UNKNOWN,/q/qm1.sto,QM1\r\nUNKNOWN,/c/old.sto,-\r\n");
    RunApp(
        [&](CDAVOdeveRodizAriApp& app) {
            Wizard wizard(app, QStringLiteral("CPageClientSelect"));
            auto* remove = wizard.Find<QPushButton>("removeStore");
            // Queues the file dialog's answer before clicking Add, as Locate is driven in the
            // previous test.
            const auto add = [&](const QString& answer) {
                ui.chosenFiles.push_back(answer);
                wizard.Press("addStore");
            };
            EXPECT_EQ(wizard.Column(0), QStringList{"/c/old.sto"});
            EXPECT_TRUE(wizard.NextEnabled());
            // Remove with no row selected must change neither the list nor the file.
            wizard.Press("removeStore"); // no row selected: nothing happens
            EXPECT_EQ(wizard.Column(0), QStringList{"/c/old.sto"});

            // Four Add presses: a new file is accepted, the same file again is refused, QM1's
            // store is refused, and an empty answer is treated as a cancelled dialog that adds
            // nothing.
            add(QStringLiteral("/c/new.sto"));
            add(QStringLiteral("/c/new.sto")); // the same file again
            add(QStringLiteral("/q/qm1.sto")); // a queue manager's file
            add(QString());                    // cancelled
            EXPECT_EQ(wizard.Column(0), (QStringList{"/c/old.sto", "/c/new.sto"}));
            // Two boxes, one for each refused file. Only the second caption is checked: a queue
            // manager's store also counts as a duplicate.
            ASSERT_EQ(ui.boxes.size(), 2u);
            EXPECT_EQ(ui.boxes[1].caption, UiStringId::DuplicateStoreCaption);
            // Unlike Locate, Add never proposes a path, so all four dialogs open with an empty
            // start.
            EXPECT_EQ(ui.fileDialogs, (std::vector<QString>(4, QString())));

            // Each removal needs a fresh selection: after the first, "/c/new.sto" moves to row 0
            // and is selected again.
            wizard.Select(0);
            wizard.Press("removeStore");
            EXPECT_EQ(wizard.Column(0), QStringList{"/c/new.sto"});
            wizard.Select(0);
            wizard.Press("removeStore");
            EXPECT_TRUE(wizard.Column(0).isEmpty());
            // With the list empty Remove turns off, yet Next stays on, so the page accepts having
            // no clients.
            EXPECT_FALSE(remove->isEnabled());
            EXPECT_TRUE(wizard.NextEnabled());
            // Removal drops the entries from the sheet's store list at once, not only when Next is
            // pressed.
            EXPECT_EQ(wizard.sheet.GetStoreList().GetStoreList().size(), 1u); // QM1 only

            // Adding a file does not write anything; only Next writes.
            add(QStringLiteral("/c/x.sto"));
            EXPECT_EQ(ListFile(), "UNKNOWN,/q/qm1.sto,QM1\r\nUNKNOWN,/c/old.sto,-\r\n");
            // OnWizardNext is called directly rather than through the button, so the sheet stays
            // on this page and only the writing is checked.
            EXPECT_EQ(wizard.sheet.GetActivePage()->OnWizardNext(), 0);
            EXPECT_EQ(ListFile(), "UNKNOWN,/q/qm1.sto,QM1\r\nUNKNOWN,/c/x.sto,-\r\n");
        },
        0x0409, 1);
}

TEST_F(PagesTest, CheckPageShowsEachStoreWithItsStatusAndHoldsNextUntilAllAreReady) {
    // Three stores with exit statuses 0, 7 and 42; only the failing one prints output.
    const QString ready = Store("ready", 0);
    const QString failing = Store("failing", 7, "Signer missing for 'Jürgen'\n");
    const QString unknown = Store("unknown", 42);
    // Five entries: QM1 with a store, QM2 without one, a failing client, an already MIGRATED
    // client whose file does not exist, and a client whose checker exits with 42.
    WriteListFile("UNKNOWN," + ready.toUtf8() + ",QM1\r\n" + "UNKNOWN,-,QM2\r\n" + "UNKNOWN," +
                  failing.toUtf8() + ",-\r\n" + "MIGRATED,/m/moved.sto,-\r\n" + "UNKNOWN," +
                  unknown.toUtf8() + ",-\r\n");
    RunApp(
        [&](CDAVOdeveRodizAriApp& app) {
            Wizard wizard(app, QStringLiteral("CPageCheck"));
            // QM2 has no store file and gets no row, so four rows remain in list order. The
            // MIGRATED entry shows as ready without its missing file being run, and exit status 42
            // shows as Untested.
            EXPECT_EQ(wizard.Column(0), (QStringList{"Ready for migration", "Chain incomplete",
                                                     "Ready for migration", "Untested"}));
            EXPECT_EQ(wizard.Column(1), (QStringList{ready, failing, "/m/moved.sto", unknown}));
            EXPECT_EQ(wizard.Column(2),
                      (QStringList{"QM1", "Tessel Client", "Tessel Client", "Tessel Client"}));
            // Icons are compared as 16-pixel images. Rows 0 and 2 must carry the ready tick, and
            // both the failed and the Untested rows carry the failed mark.
            const QImage tick = QIcon(":/pictures/status_ready.svg").pixmap(16).toImage();
            const QImage mark = QIcon(":/pictures/status_failed.svg").pixmap(16).toImage();
            for (int row = 0; row < 4; ++row) {
                EXPECT_EQ(wizard.List()->topLevelItem(row)->icon(0).pixmap(16).toImage(),
                          row == 0 || row == 2 ? tick : mark)
                    << row;
            }
            // Next is held while any row is not ready. Details is off because nothing is selected
            // yet.
            EXPECT_FALSE(wizard.NextEnabled());
            EXPECT_TRUE(BackButton(wizard.sheet)->isEnabled());
            EXPECT_FALSE(wizard.Find<QPushButton>("details")->isEnabled());

            // The failing store is mended outside the wizard; Retest leaves the ready one be.
            Store("failing", 0);
            Store("unknown", 0);
            Store("ready", 7);
            // Selecting a row turns Details on. After Retest it is off again, as it was before any
            // selection.
            wizard.Select(1);
            EXPECT_TRUE(wizard.Find<QPushButton>("details")->isEnabled());
            wizard.Press("retest");
            EXPECT_EQ(wizard.Column(0), (QStringList(4, "Ready for migration")));
            EXPECT_TRUE(wizard.NextEnabled());
            EXPECT_FALSE(wizard.Find<QPushButton>("details")->isEnabled());
        },
        0x0409, 2);
    // Starts the log at the line that activates the check page; the next six lines describe each
    // entry and the totals.
    QStringList log = LogTexts();
    log = log.mid(log.indexOf(QStringLiteral("**** Active page set to CPageCheck")));
    EXPECT_EQ(
        log.mid(1, 6),
        (QStringList{QStringLiteral("* Store file '%1' specified for 'QM1'").arg(ready),
                     QStringLiteral("* Qmgr 'QM2' not using SSL"),
                     QStringLiteral("* Store file '%1' specified for 'Tessel Client'").arg(failing),
                     QStringLiteral("* Store file '/m/moved.sto' specified for 'Tessel Client'"),
                     QStringLiteral("* Store file '%1' specified for 'Tessel Client'").arg(unknown),
                     QStringLiteral("* Total 5 entries, of which 1 have no associated file")}));
    // On Retest the ready store is not run again.
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Store file not checked because fTestAll set to 0 and existing state is 10")))
        << log.join(u'\n').toStdString();
    // The three stores that passed are written as PASSED. QM2 keeps UNKNOWN with no file, and the
    // migrated entry keeps MIGRATED.
    EXPECT_EQ(ListFile(), "PASSED," + ready.toUtf8() + ",QM1\r\nUNKNOWN,-,QM2\r\nPASSED," +
                              failing.toUtf8() + ",-\r\nMIGRATED,/m/moved.sto,-\r\nPASSED," +
                              unknown.toUtf8() + ",-\r\n");
}

TEST_F(PagesTest, FileDetailsShowTheCheckersOutputExactlyAndLongPathsAreCapped) {
    // What the checker printed, as the runner keeps it (decoded, trailing space trimmed).
    const QByteArray output = "Zertifikatsinhaber: 'Jürgen Ørsted'\nSeriennummer:      '4D'";
    const QString failing = Store("failing", 7, output);
    // 300 characters of 'x' make the path far wider than the list, so the cap on the path column
    // has something to act on.
    const QString longPath = Path("stores/") + QString(300, u'x') + ".sto";
    WriteListFile("UNKNOWN," + failing.toUtf8() + ",-\r\nMIGRATED," + longPath.toUtf8() + ",-\r\n");
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        Wizard wizard(app, QStringLiteral("CPageCheck"));
        // The handler is set up before Press because its checks must run while the dialog is open;
        // it closes the dialog itself with OK.
        for (int row = 0; row < 2; ++row) {
            wizard.Select(row);
            bool shown = false;
            WhenDialogShows<kvx::ui::CFileDetailsDlg>([&](kvx::ui::CFileDetailsDlg* details) {
                shown = true;
                auto* name = details->findChild<QLineEdit*>(QStringLiteral("fileName"));
                auto* text = details->findChild<QPlainTextEdit*>(QStringLiteral("details"));
                EXPECT_EQ(name->text(), row == 0 ? failing : longPath);
                // A migrated store was not run in this run of the wizard: no output.
                EXPECT_EQ(text->toPlainText().toStdString(),
                          row == 0 ? output.toStdString() : std::string());
                // The dialog is read-only throughout, uses a fixed-pitch font so the checker's
                // aligned columns line up, and is parented to the sheet.
                EXPECT_TRUE(name->isReadOnly() && text->isReadOnly());
                EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
                EXPECT_EQ(details->parentWidget(), &wizard.sheet);
                QTest::mouseClick(details->findChild<QPushButton*>(QStringLiteral("okButton")),
                                  Qt::LeftButton);
                EXPECT_FALSE(details->isVisible());
            });
            wizard.Press("details");
            // `shown` proves the handler ran for this row rather than the dialog never appearing.
            EXPECT_TRUE(shown) << row;
        }
        // The long path's column is capped at half the list, or what "Status" and "Used By"
        // leave of it if that is more, so that both stay in sight.
        QTreeWidget* list = wizard.List();
        // The first check proves the path column was capped rather than sized to its text; the
        // other two bound the cap from below and keep the first two columns inside the list.
        const int width = list->width();
        EXPECT_GT(list->fontMetrics().horizontalAdvance(longPath), list->columnWidth(1));
        EXPECT_GE(list->columnWidth(1), width / 2);
        EXPECT_LE(list->columnWidth(0) + list->columnWidth(1), width);
    });
}

// The sheet is built with only a check page and without CreatePages, so SetActivePage(0) enters
// that page directly.
TEST_F(PagesTest, ACheckPassShowsABusyCursorAndNamesEachStoreInItsProgress) {
    const QString first = Store("first", 0);
    const QString second = Store("second", 0);
    WriteListFile("UNKNOWN," + first.toUtf8() + ",-\r\nUNKNOWN," + second.toUtf8() + ",-\r\n");
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        CDAVOdeveRodizAriSheet sheet(app, UiStringId::WizardCaption, nullptr, 0);
        auto* page = new kvx::ui::CPageCheck(app, sheet.GetStoreList(), 0);
        sheet.AddPage(page);
        sheet.show();
        QStringList labels;
        bool busy = false;
        QTimer watch;
        // A zero-interval timer fires whenever the event loop runs while checkers run. Each
        // distinct progress label is recorded once, along with whether a wait cursor was ever
        // active.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* progress =
                    qobject_cast<kvx::ui::CCheckProgressDialog*>(QApplication::activeModalWidget());
                progress && !labels.contains(progress->LabelText())) {
                labels.push_back(progress->LabelText());
            }
            busy = busy || (QApplication::overrideCursor() &&
                            QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        });
        watch.start(0);
        // Returns only after the whole pass, so the timer has already sampled everything by the
        // time it is stopped.
        sheet.SetActivePage(0);
        watch.stop();
        EXPECT_EQ(labels,
                  (QStringList{QStringLiteral("Checking certificate store 1 of 2:\n") + first,
                               QStringLiteral("Checking certificate store 2 of 2:\n") + second}));
        EXPECT_TRUE(busy);
        // After the pass the override cursor has been restored and the progress dialog is gone.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        sheet.reject();
    });
}

/// Runs each action once the pass has run for its time in milliseconds (timers fire while a
/// checker runs).
void DuringThePass(std::map<int, std::function<void()>> actions) {
    // The map is sorted by time, and each single-shot timer counts from this call. Callers
    // therefore start the pass right after it, and everything the actions capture must outlive
    // them.
    for (auto& [ms, action] : actions)
        QTimer::singleShot(ms, std::move(action));
}

// Returns null when there is no modal widget or when the modal widget is some other dialog.
kvx::ui::CCheckProgressDialog* ProgressDialog() {
    return qobject_cast<kvx::ui::CCheckProgressDialog*>(QApplication::activeModalWidget());
}

// What an impatient user does while the stores are checked reaches nothing: not Escape or the
// close button on the progress dialog or the sheet, not Back, Cancel or the client page's Remove.
// The pass checks every store, writes the list once, and the page ends as if nobody had touched
// it; afterwards the buttons work again.
TEST_F(PagesTest, InputDuringAPassReachesNothingAndEveryStoreIsChecked) {
    // The middle store fails, so the expected list file has a SOME_FAILURES line between two
    // PASSED lines.
    const QString first = Store("first", 0);
    const QString failing = Store("failing", 7);
    const QString last = Store("last", 0);
    WriteListFile("UNKNOWN," + first.toUtf8() + ",-\r\nUNKNOWN," + failing.toUtf8() +
                  ",-\r\nUNKNOWN," + last.toUtf8() + ",-\r\n");
    // With a 400 ms delay for each of three stores, the action at 700 ms falls inside the pass.
    setenv("KVX_FAKE_DELAY_MS", "400", 1);
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        Wizard wizard(app, QStringLiteral("CPageClientSelect"));
        wizard.Select(0);
        auto* remove = wizard.Find<QPushButton>("removeStore");
        bool dialogSeen = false;
        bool dialogStayed = false;
        QStringList pagesDuringPass;
        // A single action tries every way out or back: Escape and close on the progress dialog,
        // Back, Remove and Cancel, and Escape and close on the sheet. It then records which page
        // is active.
        DuringThePass({{700, [&] {
                            auto* progress = ProgressDialog();
                            dialogSeen = progress && progress->isVisible();
                            if (progress) {
                                QTest::keyClick(progress, Qt::Key_Escape);
                                progress->close();
                                dialogStayed =
                                    progress->isVisible() && ProgressDialog() == progress;
                            }
                            QTest::mouseClick(BackButton(wizard.sheet), Qt::LeftButton);
                            QTest::mouseClick(remove, Qt::LeftButton);
                            QTest::mouseClick(CancelButton(wizard.sheet), Qt::LeftButton);
                            QTest::keyClick(&wizard.sheet, Qt::Key_Escape);
                            wizard.sheet.close();
                            pagesDuringPass.push_back(wizard.sheet.GetActivePage()->objectName());
                        }}});
        // Leaving the client page starts the pass; the click returns once the pass has ended.
        QTest::mouseClick(NextButton(wizard.sheet), Qt::LeftButton);

        EXPECT_TRUE(dialogSeen);
        EXPECT_TRUE(dialogStayed);
        // One recorded name shows that the action ran exactly once and that the check page was
        // still active at that moment.
        EXPECT_EQ(pagesDuringPass, QStringList{"CPageCheck"});
        EXPECT_TRUE(wizard.sheet.isVisible());
        EXPECT_EQ(wizard.sheet.GetActivePage()->objectName(), "CPageCheck");
        EXPECT_EQ(wizard.Column(1), (QStringList{first, failing, last}));
        EXPECT_EQ(wizard.Column(0),
                  (QStringList{"Ready for migration", "Chain incomplete", "Ready for migration"}));
        // All three results are written, so the pass was not cut short by the input.
        EXPECT_EQ(ListFile(), "PASSED," + first.toUtf8() + ",-\r\nSOME_FAILURES," +
                                  failing.toUtf8() + ",-\r\nPASSED," + last.toUtf8() + ",-\r\n");
        EXPECT_FALSE(wizard.NextEnabled());
        EXPECT_TRUE(BackButton(wizard.sheet)->isEnabled());
        EXPECT_EQ(ProgressDialog(), nullptr);
        const QStringList log = LogTexts();
        // No line says Cancel was pressed, and each of the three stores was tested.
        EXPECT_FALSE(log.contains(QStringLiteral("Cancel button pressed, ending wizard")));
        EXPECT_EQ(log.filter(QStringLiteral("Testing store file")).size(), 3);

        // The client page never holds Next, whatever the check page found.
        QTest::mouseClick(BackButton(wizard.sheet), Qt::LeftButton);
        EXPECT_EQ(wizard.sheet.GetActivePage()->objectName(), "CPageClientSelect");
        EXPECT_TRUE(wizard.NextEnabled());
    });
}

// While the pass runs the window shows this page's banner texts, nothing to press and no rows of
// an earlier visit; the progress dialog comes half a second into the pass even while the first
// and only checker still runs.
TEST_F(PagesTest, APassShowsThePageItselfAndProgressFromItsFirstStore) {
    // One store with a 1500 ms delay keeps a single checker running past both sampling times.
    const QString only = Store("only", 0);
    WriteListFile("UNKNOWN," + only.toUtf8() + ",-\r\n");
    setenv("KVX_FAKE_DELAY_MS", "1500", 1);
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        Wizard wizard(app, QStringLiteral("CPageClientSelect"));
        // The second visit checks that rows from the first visit are not shown while the new pass
        // runs.
        for (const int visit : {1, 2}) {
            SCOPED_TRACE(visit);
            struct Seen {
                QString header, subheader;
                // The defaults are the opposite of what is expected, so the checks fail if the 200
                // ms action never ran.
                bool back = true, next = true, details = true, retest = true;
                int rows = -1;
                bool progress = true;
            } early;
            QString progressText;
            bool progressModal = false;
            // At 200 ms the progress dialog must not be up yet; at 1000 ms it must be up while the
            // only checker still runs.
            DuringThePass(
                {{200,
                  [&] {
                      QWidget* page = wizard.sheet.GetActivePage();
                      early.header = page->findChild<QLabel*>("header")->text();
                      early.subheader =
                          page->findChild<kvx::ui::CSubheaderStatic*>("subheader")->Text();
                      early.back = BackButton(wizard.sheet)->isEnabled();
                      early.next = NextButton(wizard.sheet)->isEnabled();
                      early.details = page->findChild<QPushButton*>("details")->isEnabled();
                      early.retest = page->findChild<QPushButton*>("retest")->isEnabled();
                      early.rows = wizard.List()->topLevelItemCount();
                      early.progress = ProgressDialog() != nullptr;
                  }},
                 {1000, [&] {
                      if (auto* progress = ProgressDialog(); progress && progress->isVisible()) {
                          progressText = progress->LabelText();
                          progressModal = progress->windowModality() == Qt::ApplicationModal;
                      }
                  }}});
            wizard.Select(0);
            // Next starts the pass and returns after it, so both timers have fired by the time the
            // checks below run.
            QTest::mouseClick(NextButton(wizard.sheet), Qt::LeftButton);

            EXPECT_EQ(early.header, "Check Certificate Stores");
            EXPECT_EQ(early.subheader,
                      "Check that the certificate stores identified are ready for migration.");
            EXPECT_FALSE(early.back || early.next || early.details || early.retest);
            // No rows at 200 ms, even on the second visit, proves the earlier rows were cleared
            // before the pass.
            EXPECT_EQ(early.rows, 0);
            EXPECT_FALSE(early.progress);
            EXPECT_EQ(progressText, QStringLiteral("Checking certificate store 1 of 1:\n") + only);
            EXPECT_TRUE(progressModal);
            EXPECT_EQ(wizard.Column(1), QStringList{only});
            EXPECT_TRUE(wizard.Find<QPushButton>("retest")->isEnabled());
            // Back returns to the client page so that the second visit enters the check page
            // again.
            QTest::mouseClick(BackButton(wizard.sheet), Qt::LeftButton);
        }
    });
}

/// Whether each control of the sheet and the check page can be used, as the user sees it.
struct Controls {
    // Eight flags; the defaulted equality lets EXPECT_EQ compare them and lets QList::contains
    // find an already seen state.
    bool back, next, cancel, closeButton, list, details, retest, moreInformation;
    bool operator==(const Controls&) const = default;
};

// Controls are looked up by name on the active page. A missing control fails the test and counts
// as unavailable.
Controls ControlsOf(const Wizard& wizard) {
    QWidget* page = wizard.sheet.GetActivePage();
    const auto enabled = [page](const char* name) {
        auto* control = page->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control && control->isEnabled();
    };
    // The close button is read from the native window's flags; without a window handle it counts
    // as unavailable.
    const QWindow* window = wizard.sheet.windowHandle();
    return {BackButton(wizard.sheet)->isEnabled(),
            NextButton(wizard.sheet)->isEnabled(),
            CancelButton(wizard.sheet)->isEnabled(),
            window && window->flags().testFlag(Qt::WindowCloseButtonHint),
            enabled("checkList"),
            enabled("details"),
            enabled("retest"),
            enabled("moreInformation")};
}

// gtest finds this through argument-dependent lookup and uses it to print Controls values in
// failure messages.
void PrintTo(const Controls& c, std::ostream* out) {
    *out << "back " << c.back << ", next " << c.next << ", cancel " << c.cancel << ", close "
         << c.closeButton << ", list " << c.list << ", details " << c.details << ", retest "
         << c.retest << ", more information " << c.moreInformation;
}

/// Every state of the controls seen while the user's input is held, sampled every 20 ms while it
/// lives.
class ControlsDuringThePass {
public:
    // Samples only while CInputHold::IsActive, so states before and after the pass are never
    // recorded. It captures `wizard` by reference and must not outlive it. Distinct states are
    // kept in the order first seen.
    explicit ControlsDuringThePass(const Wizard& wizard) {
        QObject::connect(&m_poll, &QTimer::timeout, [this, &wizard] {
            if (!kvx::ui::CInputHold::IsActive())
                return;
            if (const Controls now = ControlsOf(wizard); !m_seen.contains(now))
                m_seen.push_back(now);
            m_progressSeen = m_progressSeen || ProgressDialog() != nullptr;
        });
        // The timer is a member, so sampling stops when the object is destroyed at the end of each
        // loop iteration.
        m_poll.start(20);
    }
    const QList<Controls>& Seen() const { return m_seen; }
    /// Whether the progress dialog was up at one of the samples.
    bool ProgressSeen() const { return m_progressSeen; }

private:
    QTimer m_poll;
    QList<Controls> m_seen;
    bool m_progressSeen = false;
};

// The single state allowed during a pass: every flag off.
const Controls kNoneUsable{false, false, false, false, false, false, false, false};

// Nothing can be used while a pass runs, and nothing looks as if it could: Back, Next, Cancel and
// the window's close button, the list, Details, Retest and More Information are unavailable for
// the whole pass, the progress dialog's time included, whether the page was entered (first or
// again) or Retest was pressed. Afterwards each is what the stores say, and the keyboard's focus
// is back on Retest.
TEST_F(PagesTest, EveryControlIsUnavailableForExactlyThePass) {
    // One ready store and one failing store, so after each pass Next stays held while the other
    // controls come back.
    const QString ready = Store("ready", 0);
    const QString failing = Store("failing", 7);
    WriteListFile("UNKNOWN," + ready.toUtf8() + ",-\r\nUNKNOWN," + failing.toUtf8() + ",-\r\n");
    // The progress dialog shows while the first checker still runs.
    setenv("KVX_FAKE_DELAY_MS", "600", 1);
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        Wizard wizard(app, QStringLiteral("CPageClientSelect"));
        // Back, Cancel, close, the list, Retest and More Information are on; Next is off because
        // of the failing store, and Details is off because no row is selected.
        const Controls afterPass{true, false, true, true, true, false, true, true};
        const struct {
            const char* pass;
            std::function<void()> start;
        } passes[] = {
            {"entering the page",
             [&] { QTest::mouseClick(NextButton(wizard.sheet), Qt::LeftButton); }},
            {"Retest", [&] { wizard.Press("retest"); }},
            {"entering the page again",
             [&] {
                 QTest::mouseClick(BackButton(wizard.sheet), Qt::LeftButton);
                 QTest::mouseClick(NextButton(wizard.sheet), Qt::LeftButton);
             }},
        };
        // Each pass gets a fresh sampler. The expectation of exactly {kNoneUsable} means no sample
        // ever showed any control on during the hold.
        for (const auto& pass : passes) {
            SCOPED_TRACE(pass.pass);
            const ControlsDuringThePass during(wizard);
            pass.start();
            EXPECT_TRUE(during.ProgressSeen());
            EXPECT_EQ(during.Seen(), QList<Controls>{kNoneUsable});
            EXPECT_EQ(ControlsOf(wizard), afterPass);
            EXPECT_EQ(wizard.Column(0), (QStringList{"Ready for migration", "Chain incomplete"}));
        }
        // The delay is cleared so the last two passes run at once.
        setenv("KVX_FAKE_DELAY_MS", "0", 1);
        wizard.Press("retest");
        EXPECT_EQ(wizard.sheet.focusWidget(), wizard.Find<QPushButton>("retest"));
        // A store made ready and checked again opens the way on.
        EXPECT_TRUE(WriteFileBytes(Path("stores/failing.exit"), "0"));
        wizard.Press("retest");
        EXPECT_TRUE(wizard.NextEnabled());
    });
}

// The help window beside the sheet keeps its text but none of its buttons looks pressable while a
// pass runs; afterwards each is as before, Back with the history it had.
TEST_F(PagesTest, TheHelpWindowsButtonsAreUnavailableForThePass) {
    const QString only = Store("only", 0);
    WriteListFile("UNKNOWN," + only.toUtf8() + ",-\r\n");
    // Two help pages where the first links to the second.
    ASSERT_TRUE(QDir().mkpath(Path("doc")));
    ASSERT_TRUE(WriteFileBytes(Path("doc/first.htm"),
                               "<html><title>First</title><a href='second.htm'>on</a></html>"));
    ASSERT_TRUE(WriteFileBytes(Path("doc/second.htm"), "<html><title>Second</title></html>"));
    setenv("KVX_FAKE_DELAY_MS", "300", 1);
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        Wizard wizard(app, QStringLiteral("CPageClientSelect"));
        kvx::ui::CHelpWindow help(&wizard.sheet);
        ASSERT_TRUE(help.ShowPage(Path("doc/first.htm")));
        // Moving from the first page to the second gives the browser a history, so Back is on and
        // Forward is off.
        help.Browser()->setSource(QUrl::fromLocalFile(Path("doc/second.htm")));
        // The names of the buttons that can be pressed.
        const auto buttons = [&help] {
            std::string usable;
            for (const char* name : {"helpBack", "helpForward", "helpHome", "helpClose"}) {
                if (help.findChild<QPushButton*>(QLatin1String(name))->isEnabled())
                    usable += std::string(usable.empty() ? "" : " ") + name;
            }
            return usable;
        };
        const std::string before = "helpBack helpHome helpClose";
        ASSERT_EQ(buttons(), before);
        std::set<std::string> during;
        bool textUsable = true;
        QTimer poll;
        // Samples only during the hold and collects each distinct button set. It also requires the
        // text browser itself to stay enabled at every sample.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!kvx::ui::CInputHold::IsActive())
                return;
            during.insert(buttons());
            textUsable = textUsable && help.Browser()->isEnabled();
        });
        poll.start(20);
        QTest::mouseClick(NextButton(wizard.sheet), Qt::LeftButton);

        // A set holding only the empty string means no help button was ever pressable during the
        // pass.
        EXPECT_EQ(during, std::set<std::string>{""});
        EXPECT_TRUE(textUsable);
        // Afterwards the same three buttons are on again, so the history survived the pass.
        EXPECT_EQ(buttons(), before);
        EXPECT_TRUE(help.isVisible());
    });
}

// A termination signal while a checker runs ends that checker and the wizard as Cancel does:
// logged, and the list file keeps what the client page wrote.
TEST_F(PagesTest, TerminationDuringAPassEndsTheCheckerAndWritesNothing) {
    const QString first = Store("first", 0);
    const QString second = Store("second", 0);
    const QByteArray before =
        "UNKNOWN," + first.toUtf8() + ",-\r\nUNKNOWN," + second.toUtf8() + ",-\r\n";
    WriteListFile(before);
    // A 20 s delay keeps the first checker running when the signal arrives at 700 ms.
    setenv("KVX_FAKE_DELAY_MS", "20000", 1);
    RunApp([&](CDAVOdeveRodizAriApp& app) {
        Wizard wizard(app, QStringLiteral("CPageClientSelect"));
        // The signal's handler closes the sheet through CloseForTermination; Requested later
        // reports that the signal was seen.
        const kvx::ui::CTerminationSignals termination(
            [&wizard] { kvx::ui::CloseForTermination(&wizard.sheet); });
        DuringThePass({{700, [] { std::raise(SIGTERM); }}});
        // Declared before the click so that it samples the whole pass up to the signal.
        const ControlsDuringThePass during(wizard);
        QTest::mouseClick(NextButton(wizard.sheet), Qt::LeftButton);

        // Cancel was unavailable to the user, never to the signal.
        EXPECT_EQ(during.Seen(), QList<Controls>{kNoneUsable});
        // After the pass Cancel and the close button are on again, even though the sheet has
        // closed.
        EXPECT_TRUE(CancelButton(wizard.sheet)->isEnabled());
        EXPECT_TRUE(wizard.sheet.windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(termination.Requested());
        EXPECT_FALSE(wizard.sheet.isVisible());
        EXPECT_EQ(wizard.sheet.result(), QDialog::Rejected);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // No entry got a result, because the pass ended before any state was recorded.
        for (const auto& entry : wizard.sheet.GetStoreList().GetStoreList())
            EXPECT_EQ(entry->state, kvx::engine::StoreState::UNKNOWN);
    });
    // Read after RunApp returns: the file still holds what was written before the wizard ran.
    EXPECT_EQ(ListFile(), before);
    QStringList log = LogTexts();
    log = log.mid(log.indexOf(QStringLiteral("**** Active page set to CPageCheck")));
    // Only the first store was tested, and the list was never written.
    EXPECT_EQ(log.filter(QStringLiteral("Testing store file")),
              QStringList{QStringLiteral("Testing store file '%1'").arg(first)});
    EXPECT_TRUE(log.contains(QStringLiteral("Cancel button pressed, ending wizard")));
    EXPECT_TRUE(log.filter(QStringLiteral("Writing list of store files")).isEmpty());
}

TEST_F(PagesTest, EachCheckPassTellsOnceOfTheEntriesTheListFileCannotHold) {
    const QString first = Store("first", 0);
    const QString second = Store("second", 0);
    // No list file is written beforehand.
    RunApp(
        [&](CDAVOdeveRodizAriApp& app) {
            CDAVOdeveRodizAriSheet sheet(app, UiStringId::WizardCaption, nullptr, 0);
            auto* page = new kvx::ui::CPageCheck(app, sheet.GetStoreList(), 0);
            sheet.AddPage(page);
            // Both stores as the queue manager page's Locate would take them.
            const auto& entries = sheet.GetStoreList().GetStoreList();
            ASSERT_EQ(entries.size(), 2u);
            // Each entry gets its store exactly as Locate on the queue manager page would give it,
            // without using the page.
            ASSERT_EQ(kvx::engine::LocateStore(sheet.GetStoreList(), *entries[0], first),
                      kvx::engine::LocateResult::Changed);
            ASSERT_EQ(kvx::engine::LocateStore(sheet.GetStoreList(), *entries[1], second),
                      kvx::engine::LocateResult::Changed);
            sheet.show();
            // Entering the page runs a pass, and that pass raises one box. It names only the
            // second entry, whose queue manager name contains U+0100, together with its path.
            sheet.SetActivePage(0);
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].caption, UiStringId::EntriesNotRecordedCaption);
            EXPECT_EQ(ui.boxes[0].text, UiStringId::EntriesNotRecordedText);
            EXPECT_EQ(ui.boxes[0].path, QStringLiteral("QM\u0100 (%1)").arg(second));

            // Retest runs another pass and raises the box again, so the box comes once per pass
            // rather than once per run.
            QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("retest")),
                              Qt::LeftButton);
            EXPECT_EQ(ui.boxes.size(), 2u);
            sheet.reject();
        },
        0x0409, 2, {"QM1", "QM\u0100"});
    // The second entry's path never reaches the list file.
    EXPECT_FALSE(ListFile().contains(second.toUtf8())) << ListFile().toStdString();
}

void WriteStore(const QString& path, const std::vector<testsupport::IssuedCert>& certs) {
    // Adds each certificate's DER bytes in the order given and writes the resulting store bytes to
    // `path`. The ASSERT ends only this helper on failure.
    certstore::StoreWriter writer;
    for (const auto& cert : certs)
        writer.addCertificate(cert.der);
    const certstore::Bytes bytes = writer.bytes();
    ASSERT_TRUE(WriteFileBytes(path, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<qsizetype>(bytes.size()))));
}

TEST_F(PagesTest, AWholeWalkWithTheRealCheckerEndsWithAListFileTheTransferCanTrust) {
    KVX_SKIP_UNLESS_CHECKER_SERVES_THIS_USER();
    // SetUp already copied a checker to this path, and copy_file fails on an existing target, so
    // the old one is removed first.
    std::filesystem::remove(Path("bin/kvxchain").toStdString());
    std::filesystem::copy_file(KVX_CHECKER_PATH, Path("bin/kvxchain").toStdString());
    // The real checker does not use the per-store setting, so the variable is cleared.
    unsetenv("KVX_FAKE_EXIT");
    // The server certificate is issued by a CA placed in the same store, while the client's issuer
    // is left out, so only the client's chain is incomplete.
    const auto ca = testsupport::CertificateBuilder{}.subject("CN=Walk Root CA").build();
    const auto server =
        testsupport::CertificateBuilder{}.subject("CN=QM1 server").signedBy(ca).build();
    const auto clientCa = testsupport::CertificateBuilder{}.subject("CN=Elsewhere CA").build();
    const auto orphan =
        testsupport::CertificateBuilder{}.subject("CN=Client").signedBy(clientCa).build();
    const QString qmStore = Path("inst/Qmgrs/QM1/ssl/key.sto");
    // The é in the client path shows how non-ASCII paths are written to the list file.
    const QString client = Path("client é.sto");
    ASSERT_TRUE(QDir().mkpath(Path("inst/Qmgrs/QM1/ssl")));
    WriteStore(qmStore, {ca, server});
    WriteStore(client, {orphan});
    RunApp(
        [&](CDAVOdeveRodizAriApp& app) {
            Wizard wizard(app, QStringLiteral("CPageWelcome"));
            const auto next = [&] { QTest::mouseClick(NextButton(wizard.sheet), Qt::LeftButton); };
            // Two Nexts from the welcome page reach the queue manager page.
            next();
            next();
            ASSERT_EQ(wizard.sheet.GetActivePage()->objectName(),
                      QStringLiteral("CPageQmgrSelect"));
            wizard.Select(0);
            ui.chosenFiles.push_back(qmStore); // the proposed store, as offered
            wizard.Press("locateStore");
            // The first Next goes to the client page, where Add takes the client's store; the
            // second Next runs the first pass on the check page.
            next();
            ui.chosenFiles.push_back(client);
            wizard.Press("addStore");
            next();
            ASSERT_EQ(wizard.sheet.GetActivePage()->objectName(), QStringLiteral("CPageCheck"));
            EXPECT_EQ(wizard.Column(0), (QStringList{"Ready for migration", "Chain incomplete"}));
            // The incomplete client chain holds Next.
            EXPECT_FALSE(wizard.NextEnabled());

            // The client's store is mended outside the wizard: its issuer added.
            WriteStore(client, {orphan, clientCa});
            wizard.Press("retest");
            EXPECT_EQ(wizard.Column(0), (QStringList(2, "Ready for migration")));
            // With both stores ready, Next reaches the last page and Finish accepts the sheet.
            next();
            ASSERT_EQ(wizard.sheet.GetActivePage()->objectName(), QStringLiteral("CPageComplete"));
            QTest::mouseClick(FinishButton(wizard.sheet), Qt::LeftButton);
            EXPECT_EQ(wizard.sheet.result(), QDialog::Accepted);
        },
        0x0409, 1);
    // The expected bytes use toLatin1 for the paths, so the é in the client path is stored as a
    // single byte.
    EXPECT_EQ(ListFile(),
              "PASSED," + qmStore.toLatin1() + ",QM1\r\nPASSED," + client.toLatin1() + ",-\r\n");
    EXPECT_FALSE(LogTexts().contains(QStringLiteral("Cancel button pressed, ending wizard")));
}

} // namespace
} // namespace kvx::uitest
