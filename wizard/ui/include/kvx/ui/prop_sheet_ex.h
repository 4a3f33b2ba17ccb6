// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <vector>

class QPushButton;
class QStackedWidget;

namespace kvx::ui {

class CPropPageEx;

/// The wizard buttons a page may enable.
enum WizardButtonFlag : unsigned {
    PSWIZB_BACK = 1,
    PSWIZB_NEXT = 2,
    PSWIZB_FINISH = 4,
};

/// A sheet in wizard mode: one page at a time and the buttons Back, Next (or Finish in its place)
/// and Cancel. Which buttons are enabled is decided only by the active page's SetWizardButtons;
/// what Next, Back, Finish and Cancel do by the page's handlers. Escape and the window's close
/// button are Cancel, Enter presses the default button, F1 asks the active page for help.
class CPropSheetEx : public QDialog {
    Q_OBJECT

public:
    CPropSheetEx(const QString& caption, QWidget* parent, int firstPage);
    ~CPropSheetEx() override;

    /// Adds a page at the end; the sheet owns it from then on.
    void AddPage(CPropPageEx* page);
    /// Takes a page out of the sheet; the caller deletes it.
    void RemovePage(CPropPageEx* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropPageEx* GetPage(int index) const;
    /// The page shown now; null before the sheet runs.
    CPropPageEx* GetActivePage() const;
    /// Makes a page the active one: initialises it on its first activation, then OnSetActive.
    bool SetActivePage(int index);

    /// Back 1, Next 2, Finish 4. With Finish set, Finish takes Next's place. Next stays disabled
    /// on the last page, where it would lead nowhere.
    void SetWizardButtons(unsigned flags);
    /// Cancel, and with it the window's close button and Escape, offered or shown unavailable.
    /// reject() closes the sheet either way: a termination request is no user's input.
    void EnableCancel(bool enable);

    /// Shows the first page and runs the sheet modally until Finish or Cancel.
    int DoModal();

    /// Escape, the close button and Cancel: the active page's OnCancel, then the sheet closes.
    void reject() override;

protected:
    /// The close button, except while Cancel is unavailable or the user's input is held.
    void closeEvent(QCloseEvent* event) override;
    /// Escape is Cancel, and does nothing while Cancel is unavailable.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnBack();
    void OnNext();
    void OnFinish();
    void OnHelp();

    QStackedWidget* m_stack;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_finish;
    QPushButton* m_cancel;
    std::vector<CPropPageEx*> m_pages;
    int m_firstPage;
    int m_activeIndex = -1;
};

} // namespace kvx::ui
