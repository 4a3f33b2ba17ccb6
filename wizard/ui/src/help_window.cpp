// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/help_window.h"

#include "kvx/i18n/ui_text.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kvx::ui {

using kvx::i18n::UiStringId;
using kvx::i18n::UiText;

namespace {

// Links to these are help pages and stay in the window; anything else is for the desktop.
bool IsLocalPage(const QUrl& url) {
    // Only file URLs can be help pages; every other scheme goes to the desktop.
    if (!url.isLocalFile())
        return false;
    // Case is folded, so PAGE.HTM counts; a file with no suffix goes to the desktop.
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html");
}

// Auto-default is off, so a focused button does not become the dialog's default for Enter.
QPushButton* MakeButton(UiStringId text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(UiText(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// An empty opener falls back to the desktop's URL handler, so m_openExternal is always callable
// after construction.
CHelpWindow::CHelpWindow(QWidget* parent, ExternalOpener openExternal)
    : QDialog(parent), m_browser(new QTextBrowser(this)),
      m_back(MakeButton(UiStringId::HelpBack, "helpBack", this)),
      m_forward(MakeButton(UiStringId::HelpForward, "helpForward", this)),
      m_home(MakeButton(UiStringId::HelpHome, "helpHome", this)),
      m_close(MakeButton(UiStringId::HelpClose, "helpClose", this)),
      m_openExternal(std::move(openExternal)) {
    setObjectName(QStringLiteral("CHelpWindow"));
    setWindowTitle(UiText(UiStringId::HelpCaption));
    // Non-modal: the help window stays open and usable beside the wizard.
    setModal(false);
    setSizeGripEnabled(true);
    if (!m_openExternal)
        m_openExternal = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    m_browser->setObjectName(QStringLiteral("helpText"));
    // Links are decided here: help pages inside, the rest to the desktop.
    m_browser->setOpenLinks(false);
    // The keyboard reaches every word as well as every link, for screen readers too.
    m_browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);

    // The standard back and forward keys click the buttons, which drive the browser's history.
    m_back->setShortcut(QKeySequence::Back);
    m_forward->setShortcut(QKeySequence::Forward);
    m_home->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    // Both start off; backwardAvailable and forwardAvailable turn them on once the history allows
    // a step.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_home);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    // The text comes first in the tab order, although the buttons sit above it.
    setTabOrder(m_browser, m_back);
    setTabOrder(m_back, m_forward);
    setTabOrder(m_forward, m_home);
    setTabOrder(m_home, m_close);

    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // Home does nothing until ShowPage has set a home page.
    connect(m_home, &QPushButton::clicked, this, [this] {
        if (m_homePage.isValid())
            m_browser->setSource(m_homePage);
    });
    // Close rejects, which hides the dialog; a later ShowPage shows it again.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    // With setOpenLinks off, a clicked link only emits anchorClicked, and OnLinkActivated decides
    // where it goes.
    connect(m_browser, &QTextBrowser::anchorClicked, this, &CHelpWindow::OnLinkActivated);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &CHelpWindow::OnSourceChanged);

    // About 100 Latin letters a line and 36 lines, whatever the script's average character is.
    const QFontMetrics metrics = fontMetrics();
    resize(metrics.horizontalAdvance(QLatin1Char('x')) * 100, metrics.lineSpacing() * 36);
}

// Returns false and shows nothing for a missing, non-regular or unreadable file. Otherwise the
// page becomes the home page, and the window is brought forward with focus in the text.
bool CHelpWindow::ShowPage(const QString& path) {
    const QFileInfo page(path);
    if (!page.isFile() || !page.isReadable())
        return false;
    m_homePage = QUrl::fromLocalFile(page.absoluteFilePath());
    // HtmlResource makes the browser load the page as HTML.
    m_browser->setSource(m_homePage, QTextDocument::HtmlResource);
    show();
    raise();
    activateWindow();
    m_browser->setFocus(Qt::OtherFocusReason);
    return true;
}

void CHelpWindow::OnLinkActivated(const QUrl& link) {
    // Relative links resolve against the current page, e.g. "b.htm" on a page in the help folder
    // points to b.htm in that folder.
    const QUrl target = m_browser->source().resolved(link);
    if (IsLocalPage(target))
        m_browser->setSource(target, QTextDocument::HtmlResource);
    else
        m_openExternal(target);
}

void CHelpWindow::OnSourceChanged() {
    // simplified() joins a title spread over lines into one; an empty title falls back to the
    // caption.
    const QString title = m_browser->documentTitle().simplified();
    const QString name = title.isEmpty() ? UiText(UiStringId::HelpCaption) : title;
    setWindowTitle(name);
    // The browser's accessible name follows the page, so a screen reader tells which page is
    // shown.
    m_browser->setAccessibleName(name);
}

} // namespace kvx::ui
