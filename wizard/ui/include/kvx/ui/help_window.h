// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>

class QPushButton;
class QTextBrowser;

namespace kvx::ui {

/// The wizard's help viewer: a window beside the sheet that shows the installed help pages
/// without needing a browser on the machine. Its title is the page's <title>; Back, Forward and
/// Home walk its history; links to other local pages are followed inside it, any other link goes
/// to the desktop. Escape and Close hide it. Not modal, so the wizard stays usable beside it.
class CHelpWindow final : public QDialog {
    Q_OBJECT

public:
    /// Hands a link that is not a local page to the desktop; false when that fails.
    using ExternalOpener = std::function<bool(const QUrl&)>;

    /// `openExternal` defaults to the desktop's handler (QDesktopServices::openUrl).
    explicit CHelpWindow(QWidget* parent, ExternalOpener openExternal = {});

    /// Shows a help page file as the new home page, brings the window up and gives its text the
    /// keyboard focus. False, and nothing changes, when the file cannot be read.
    bool ShowPage(const QString& path);

    /// The text area, for tests and the screen reader's walk.
    QTextBrowser* Browser() const { return m_browser; }

private:
    void OnLinkActivated(const QUrl& link);
    void OnSourceChanged();

    QTextBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_forward;
    QPushButton* m_home;
    QPushButton* m_close;
    QUrl m_homePage;
    ExternalOpener m_openExternal;
};

} // namespace kvx::ui
