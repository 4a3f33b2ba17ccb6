// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/ui/dialog_units.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QSvgRenderer;
class QPushButton;
class QVBoxLayout;

namespace kvx::engine {
class CDAVOdeveRodizAriApp;
}

namespace kvx::ui {

class CPropSheetEx;

/// The banner picture's size once fitted into its frame: the frame's size, unless the picture
/// is within 5 pixels of it in both directions.
QSize FitBannerPicture(QSize picture, QSize frame);
/// The side picture's size once fitted into its frame: never narrower than the picture itself,
/// as high as the frame (again unless within 5 pixels in both directions).
QSize FitSidePicture(QSize picture, QSize frame);
/// Where the subheader's text goes in its control rectangle: wrapped into nine thirteenths of
/// the width while that takes at most two lines, else across the whole width.
QRect SubheaderTextRect(const QFontMetrics& metrics, const QRect& control, const QString& text);

/// The subheader of an interior page: paints its text wrapped by SubheaderTextRect over the
/// banner, in black, or in the window-text colour where the banner is not shown. A label to
/// assistive technology.
class CSubheaderStatic final : public QLabel {
    Q_OBJECT

public:
    explicit CSubheaderStatic(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text(); }
    /// The font to paint with; unset paints with the widget's font.
    void SetPaintFont(std::optional<QFont> font) { m_pFont = std::move(font); }
    void SetAccessibleLook(bool accessible);
    /// The colour the text is painted in now.
    QColor TextColor() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont PaintFont() const { return m_pFont ? *m_pFont : font(); }

    std::optional<QFont> m_pFont;
    bool m_accessibleLook = false;
    int m_minimumHeight = 0;
};

/// A picture of the wizard's resources drawn at the size its frame gives it; sharp at any
/// device pixel ratio.
class CPicture final : public QWidget {
    Q_OBJECT

public:
    CPicture(const QString& resource, QWidget* parent);
    ~CPicture() override;
    /// The picture's own size in pixels.
    QSize NaturalSize() const { return m_naturalSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_renderer;
    QSize m_naturalSize;
};

/// The invisible frame that marks where a picture goes; it fits its picture whenever its own size
/// changes.
class CPictureFrame final : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Banner, Side };
    CPictureFrame(Kind kind, const QString& resource, QWidget* parent);
    CPicture* Picture() const { return m_picture; }
    /// Resizes the picture by the rule of its kind.
    void FitPicture();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Kind m_kind;
    CPicture* m_picture;
};

/// A static text of a template: wrapped at its template width and never shorter than its template
/// height or than its text needs in the font it has now.
class CTemplateText final : public QLabel {
    Q_OBJECT

public:
    CTemplateText(const QString& text, QSize templateSize, QWidget* parent);
    void SetTemplateText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitHeight();
    QSize m_templateSize;
};

/// The base of the wizard's pages: a page built on a dialog template, with the banner, header,
/// subheader and separator of the interior pages or the side picture and title of the first and
/// last page, and the page protocol through which the sheet drives it.
class CPropPageEx : public QWidget {
    Q_OBJECT

public:
    /// `headerId` and `subheaderId` are page strings; 0 is none.
    CPropPageEx(kvx::engine::CDAVOdeveRodizAriApp& app, unsigned headerId, unsigned subheaderId);
    ~CPropPageEx() override;

    /// Set by the sheet when the page is added to it.
    void SetSheet(CPropSheetEx* sheet) { m_sheet = sheet; }

    /// Runs OnInitDialog on the page's first activation.
    void EnsureInitialised();

    /// Once, before the page is first shown.
    virtual bool OnInitDialog();
    /// Every time the page becomes the active page: header and subheader texts, the header's
    /// bold font, the fitted pictures and the accessible look.
    virtual bool OnSetActive();
    /// Next: 0 goes on to the following page, -1 stays on this one.
    virtual int OnWizardNext() { return 0; }
    /// Back: 0 goes to the previous page, -1 stays on this one.
    virtual int OnWizardBack() { return 0; }
    /// Finish: true ends the wizard.
    virtual bool OnWizardFinish() { return true; }
    /// Cancel, Escape or the window's close button while this page is active: logged.
    virtual void OnCancel();
    /// The Help command (F1).
    virtual void OnHelp() {}

    /// The smallest size that shows every text of the page: the template's size, or more where a
    /// text needs it.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    /// Builds the banner area (192 to 196) and returns the layout of the body below it; the
    /// body's controls are placed from template row `bodyTop` on.
    QVBoxLayout* CreateInteriorFrame();
    /// Builds the side picture (190, 191) and the title (197) with its text; returns the layout
    /// of the text column below the title.
    QVBoxLayout* CreateExteriorFrame(const QString& title);
    /// The title (197) of an exterior page; null on interior pages.
    CTemplateText* Title() const { return m_title; }
    /// A static text of the template: `text` at `width` units, at least `height` units high and
    /// `gap` units below the control above it.
    CTemplateText* AddText(QBoxLayout* column, const QString& text, const char* objectName, int gap,
                           int width, int height);
    /// A static text or a push button of the template, made but not yet placed.
    CTemplateText* MakeText(const QString& text, const char* objectName, int width, int height);
    QPushButton* MakeButton(const QString& text, const char* objectName, int width, int height);
    /// A push button of the template, right-aligned in its column.
    QPushButton* AddButton(QBoxLayout* column, const QString& text, const char* objectName, int gap,
                           int width, int height);
    /// Where a page's foot places its advice, in template units: the space before it, the space
    /// above it (the button stays at the foot's top), its size, and the space after the button.
    struct AdvicePlacement {
        int left;
        int top;
        int width;
        int height;
        int right;
    };
    /// Adds the page's foot below the body: the advice on the left, and on the right the
    /// "More Information" button, which opens the page's help.
    void AddAdviceFoot(QBoxLayout* body, const QString& advice, const QString& moreInformation,
                       const AdvicePlacement& placement);
    /// Sets the enabled wizard buttons: Back 1, Next 2, Finish 4.
    void SetWizardButtons(unsigned flags);
    /// Offers the sheet's Cancel (and its close button), or shows it unavailable.
    void EnableCancel(bool enable);
    /// The foot's "More Information" button; null on a page without the foot.
    QPushButton* MoreInformationButton() const { return m_moreInformation; }
    /// The page's header and subheader texts and the header's bold font, as OnSetActive shows
    /// them; for a page that is painted before its activation is over.
    void ShowBannerTexts();

    kvx::engine::CDAVOdeveRodizAriApp& App() const { return m_app; }
    const CDialogUnits& Units() const { return m_units; }

    unsigned m_nIDHeader;
    unsigned m_nIDSubheader;
    /// The header's bold font, made on the first activation.
    std::optional<QFont> m_pHeaderFont;
    QPointer<CSubheaderStatic> m_wndSubheader;

private:
    void ApplyAccessibleLook();

    kvx::engine::CDAVOdeveRodizAriApp& m_app;
    CDialogUnits m_units;
    CPropSheetEx* m_sheet = nullptr;
    bool m_initialised = false;
    CPictureFrame* m_bannerFrame = nullptr;
    QFrame* m_separator = nullptr;
    CTemplateText* m_header = nullptr;
    CTemplateText* m_title = nullptr;
    CPictureFrame* m_sideFrame = nullptr;
    QPushButton* m_moreInformation = nullptr;
};

} // namespace kvx::ui
