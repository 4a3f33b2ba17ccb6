// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/prop_sheet_ex.h"

#include "kvx/i18n/ui_text.h"
#include "kvx/ui/input_hold.h"
#include "kvx/ui/prop_page_ex.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace kvx::ui {

using namespace kvx::i18n;

namespace {

// Each button is named and parented to the sheet.
QPushButton* MakeButton(const QString& text, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

// The first control of the page that the Tab key would reach; null when it has none.
QWidget* FirstTabStop(QWidget* page) {
    // Walks the focus chain from the page and stops on coming back to the page or on leaving its
    // descendants. isVisibleTo(page) lets this work before the page is on screen.
    for (QWidget* w = page->nextInFocusChain(); w != page && page->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

} // namespace

// The four buttons are made in the initialiser list; firstPage is kept until DoModal activates it.
CPropSheetEx::CPropSheetEx(const QString& caption, QWidget* parent, int firstPage)
    : QDialog(parent), m_stack(new QStackedWidget(this)),
      m_back(MakeButton(WizardButtonText(WizardButton::Back), "backButton", this)),
      m_next(MakeButton(WizardButtonText(WizardButton::Next), "nextButton", this)),
      m_finish(MakeButton(WizardButtonText(WizardButton::Finish), "finishButton", this)),
      m_cancel(MakeButton(WizardButtonText(WizardButton::Cancel), "cancelButton", this)),
      m_firstPage(firstPage) {
    setWindowTitle(caption);
    setObjectName(QStringLiteral("wizardSheet"));
    m_stack->setObjectName(QStringLiteral("pages"));

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("buttonSeparator"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // Back and Next (or Finish) side by side, Cancel apart from them, all at the right.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    // The spacing applies to the whole row, so Back, Next and Finish touch, and only the added gap
    // of two average character widths separates Cancel.
    buttons->setSpacing(0);
    buttons->addWidget(m_next);
    buttons->addWidget(m_finish);
    buttons->addSpacing(m_cancel->fontMetrics().averageCharWidth() * 2);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    // Pages reach the top and sides of the dialog; the style's bottom margin stays, and the button
    // row reuses it as its left and right inset.
    layout->setContentsMargins(0, 0, 0, layout->contentsMargins().bottom());
    layout->addWidget(m_stack, 1);
    layout->addWidget(line);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(layout->contentsMargins().bottom(), 0,
                                  layout->contentsMargins().bottom(), 0);
    buttonRow->addLayout(buttons);
    layout->addLayout(buttonRow);

    // Finish stays hidden and every button but Cancel stays disabled until the active page calls
    // SetWizardButtons.
    m_finish->hide();
    for (QPushButton* button : {m_back, m_next, m_finish, m_cancel})
        button->setEnabled(false);
    m_cancel->setEnabled(true);

    connect(m_back, &QPushButton::clicked, this, [this] { OnBack(); });
    connect(m_next, &QPushButton::clicked, this, [this] { OnNext(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { OnFinish(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    // The standard help key reaches the active page's OnHelp.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnHelp(); });
}

CPropSheetEx::~CPropSheetEx() = default;

void CPropSheetEx::AddPage(CPropPageEx* page) {
    // The page learns its sheet so its SetWizardButtons and EnableCancel reach here; the order of
    // AddPage calls is the order of navigation.
    page->SetSheet(this);
    m_stack->addWidget(page);
    m_pages.push_back(page);
}

void CPropSheetEx::RemovePage(CPropPageEx* page) {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    if (found == m_pages.end())
        return;
    const int index = static_cast<int>(found - m_pages.begin());
    // Removing a page before the active one shifts the active index down; removing the active page
    // when it is last moves it to the new last. With five pages and index 4 active, removing page
    // 4 or page 2 leaves index 3 active.
    if (index < m_activeIndex || (index == m_activeIndex && index == GetPageCount() - 1))
        --m_activeIndex;
    m_pages.erase(found);
    m_stack->removeWidget(page);
    // The page leaves the stack's ownership; the caller must delete it, as DeletePage does.
    page->setParent(nullptr);
    page->SetSheet(nullptr);
}

CPropPageEx* CPropSheetEx::GetPage(int index) const {
    // Out-of-range indexes, including -1, give null.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)]
                                                : nullptr;
}

CPropPageEx* CPropSheetEx::GetActivePage() const {
    return GetPage(m_activeIndex);
}

// The page is initialised before it is shown, and OnSetActive may set the buttons, so the focus
// choice below sees the buttons the page chose.
bool CPropSheetEx::SetActivePage(int index) {
    CPropPageEx* page = GetPage(index);
    if (!page)
        return false;
    page->EnsureInitialised();
    m_activeIndex = index;
    m_stack->setCurrentWidget(page);
    page->OnSetActive();

    // Focus goes to the default button, else to the page's first control that takes it.
    QPushButton* defaultButton = m_finish->isHidden() ? m_next : m_finish;
    if (defaultButton->isEnabled()) {
        defaultButton->setFocus();
    } else if (QWidget* first = FirstTabStop(page)) {
        first->setFocus();
    } else {
        (m_back->isEnabled() ? m_back : m_cancel)->setFocus();
    }
    return true;
}

// Next is enabled only if the page asks for it and a later page exists: with six pages and index 5
// active, BACK|NEXT still leaves Next disabled. The finish flag hides Next and shows an enabled
// Finish.
void CPropSheetEx::SetWizardButtons(unsigned flags) {
    const bool finish = (flags & PSWIZB_FINISH) != 0;
    const bool hasNextPage = m_activeIndex + 1 < GetPageCount();
    m_back->setEnabled((flags & PSWIZB_BACK) != 0);
    m_next->setVisible(!finish);
    m_next->setEnabled(!finish && (flags & PSWIZB_NEXT) != 0 && hasNextPage);
    m_finish->setVisible(finish);
    m_finish->setEnabled(finish);
    QPushButton* defaultButton = finish ? m_finish : m_next;
    // The visible one of Next and Finish becomes the default button.
    defaultButton->setDefault(true);
    (finish ? m_next : m_finish)->setDefault(false);
}

void CPropSheetEx::EnableCancel(bool enable) {
    m_cancel->setEnabled(enable);
    // The close button is a window flag. It changes on the window itself: setWindowFlags would
    // create the window again, hiding the sheet and so ending its modal loop.
    if (QWindow* handle = windowHandle()) {
        Qt::WindowFlags flags = windowFlags();
        // Enabling restores the window's flags as they are; only disabling adds the title hints
        // and removes the close button.
        if (!enable) {
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            flags &= ~Qt::WindowCloseButtonHint;
        }
        handle->setFlags(flags);
    }
}

int CPropSheetEx::DoModal() {
    // Activates the first page, then runs the modal loop and returns its result.
    SetActivePage(m_firstPage);
    return exec();
}

// Reached from Cancel, the window's close button and Escape; the active page's OnCancel runs
// before the dialog closes.
void CPropSheetEx::reject() {
    if (CPropPageEx* page = GetActivePage())
        page->OnCancel();
    QDialog::reject();
}

void CPropSheetEx::closeEvent(QCloseEvent* event) {
    // The window's close button is the user's input too; reject() and done() do not come here.
    if (CInputHold::IsActive() || !m_cancel->isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CPropSheetEx::keyPressEvent(QKeyEvent* event) {
    // With Cancel disabled, Escape is consumed so QDialog does not reject.
    if (event->matches(QKeySequence::Cancel) && !m_cancel->isEnabled()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CPropSheetEx::OnBack() {
    CPropPageEx* page = GetActivePage();
    // The button's state is checked again before acting, and a page returning -1 keeps the wizard
    // where it is.
    if (!page || !m_back->isEnabled() || page->OnWizardBack() == -1)
        return;
    SetActivePage(m_activeIndex - 1);
}

void CPropSheetEx::OnNext() {
    CPropPageEx* page = GetActivePage();
    // A hidden Next is refused even if still enabled; a page returning -1 keeps the wizard where
    // it is.
    if (!page || !m_next->isEnabled() || m_next->isHidden() || page->OnWizardNext() == -1)
        return;
    SetActivePage(m_activeIndex + 1);
}

void CPropSheetEx::OnFinish() {
    CPropPageEx* page = GetActivePage();
    // The page must return true from OnWizardFinish; accept() then ends DoModal's loop with
    // Accepted.
    if (!page || !m_finish->isEnabled() || m_finish->isHidden() || !page->OnWizardFinish())
        return;
    accept();
}

void CPropSheetEx::OnHelp() {
    // Does nothing when no page is active.
    if (CPropPageEx* page = GetActivePage())
        page->OnHelp();
}

} // namespace kvx::ui
