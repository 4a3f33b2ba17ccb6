// SPDX-License-Identifier: Apache-2.0
#include "kvx/ui/prop_page_ex.h"

#include "kvx/engine/wizard_app.h"
#include "kvx/i18n/ui_text.h"
#include "kvx/ui/prop_sheet_ex.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace kvx::ui {

using namespace kvx::i18n;

namespace {

// A picture this close to its frame in both directions is left at its own size.
constexpr int kFitTolerance = 5;

// True only when width and height each differ by at most kFitTolerance pixels: a 100x40 picture in
// a 104x45 frame passes, but in a 106x40 frame it fails because the widths differ by 6.
bool CloseTo(QSize picture, QSize frame) {
    return std::abs(picture.width() - frame.width()) <= kFitTolerance &&
           std::abs(picture.height() - frame.height()) <= kFitTolerance;
}

// Qt resource paths of the SVG pictures; each is loaded by the QSvgRenderer of a CPicture.
constexpr char kBannerResource[] = ":/pictures/banner.svg";
constexpr char kSideResource[] = ":/pictures/side.svg";

// Template geometry shared by the pages, in dialog units.
constexpr int kPageWidth = 334;
// Used both as the page's minimum height and as the side frame's minimum height, so an exterior
// page is never shorter than its picture column.
constexpr int kPageHeight = 194;
// Minimum height of the banner frame, converted through m_units like every other template value.
constexpr int kBannerHeight = 36;

// One set of flags serves measuring and drawing, so the height the layout reserves matches what
// paintEvent draws.
constexpr int kWrapFlags = Qt::TextWordWrap;

} // namespace

// A banner picture keeps its own size when it nearly fits, and otherwise is stretched to exactly
// the frame: a 500x60 picture in a 503x62 frame stays 500x60, but in a 600x60 frame it becomes
// 600x60.
QSize FitBannerPicture(QSize picture, QSize frame) {
    return CloseTo(picture, frame) ? picture : frame;
}

// The frame width is first raised to the picture width, so a side picture is never narrowed, only
// stretched: a 164x314 picture in a 150x400 frame becomes 164x400.
QSize FitSidePicture(QSize picture, QSize frame) {
    frame.setWidth(std::max(frame.width(), picture.width()));
    return CloseTo(picture, frame) ? picture : frame;
}

// The text is first tried in the left 9/13 of the control (a 390 px control gives 270 px). If it
// needs more than two lines there, the full control is used; otherwise the narrow rectangle is cut
// to the text's height.
QRect SubheaderTextRect(const QFontMetrics& metrics, const QRect& control, const QString& text) {
    QRect narrow = control;
    narrow.setWidth(control.width() * 9 / 13);
    const QRect needed = metrics.boundingRect(narrow, kWrapFlags, text);
    // Measures the height of exactly two lines in the current font, as the limit for the narrow
    // layout.
    const QRect twoLines = metrics.boundingRect(control, kWrapFlags, QStringLiteral("X\nX"));
    if (needed.height() > twoLines.height())
        return control;
    narrow.setHeight(needed.height());
    return narrow;
}

// --- CSubheaderStatic ---------------------------------------------------------------------

CSubheaderStatic::CSubheaderStatic(QWidget* parent) : QLabel(parent) {
    // Markup in a translated string is shown literally.
    setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("subheader"));
    // Takes all offered width; vertically it is never shorter than its hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void CSubheaderStatic::SetText(const QString& text) {
    setText(text);
    // The height depends on the text through heightForWidth, so layouts must ask again.
    updateGeometry();
    update();
}

// Only the colour changes, so a repaint is enough and the geometry stays.
void CSubheaderStatic::SetAccessibleLook(bool accessible) {
    m_accessibleLook = accessible;
    update();
}

QColor CSubheaderStatic::TextColor() const {
    // Black reads on the banner; without the banner the page's own colours apply.
    return m_accessibleLook ? palette().color(QPalette::WindowText) : QColor(Qt::black);
}

// Repeats paintEvent's choice of rectangle over a very tall control (65536 px), so only the width
// limits the text, then measures the text inside that rectangle. It uses PaintFont, not font(),
// like the painting.
int CSubheaderStatic::heightForWidth(int width) const {
    const QFontMetrics metrics(PaintFont());
    const QRect control(0, 0, width, 1 << 16);
    const QRect rect = SubheaderTextRect(metrics, control, text());
    return metrics.boundingRect(rect, kWrapFlags, text()).height();
}

// The hint equals the minimum, so the layout gives the subheader no spare height.
QSize CSubheaderStatic::sizeHint() const {
    return minimumSizeHint();
}

// The width comes from minimumWidth, which CreateInteriorFrame sets; the height is the wrapped
// text's height at that width, or minimumHeight if greater.
QSize CSubheaderStatic::minimumSizeHint() const {
    const int width = minimumWidth();
    return {width, std::max(minimumHeight(), heightForWidth(width))};
}

// Draws the text itself rather than through QLabel, so it uses PaintFont, TextColor and the narrow
// rectangle chosen by SubheaderTextRect within the contents rectangle.
void CSubheaderStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(PaintFont());
    painter.setPen(TextColor());
    const QRect rect = SubheaderTextRect(painter.fontMetrics(), contentsRect(), text());
    painter.drawText(rect, kWrapFlags, text());
}

// --- Pictures -----------------------------------------------------------------------------

CPicture::CPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), m_renderer(new QSvgRenderer(resource, this)),
      m_naturalSize(m_renderer->defaultSize()) {
    // Clicks pass through the picture to the widgets under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts at the SVG's default size; CPictureFrame::FitPicture compares against this size at
    // first.
    resize(m_naturalSize);
}

CPicture::~CPicture() = default;

// Scales the SVG to the widget's current rectangle, so the geometry FitPicture sets decides any
// stretching.
void CPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, QRectF(rect()));
}

CPictureFrame::CPictureFrame(Kind kind, const QString& resource, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_picture(new CPicture(resource, this)) {
    // The object name tells the two kinds of picture apart.
    m_picture->setObjectName(kind == Kind::Banner ? QStringLiteral("bannerPicture")
                                                  : QStringLiteral("sidePicture"));
    // The texts of the banner are painted over its picture.
    m_picture->lower();
}

// Compares the picture's current size with the frame. After the first fit that is the last fitted
// size, not the SVG's default size. The picture always sits at the frame's top-left corner.
void CPictureFrame::FitPicture() {
    const QSize fitted = m_kind == Kind::Banner ? FitBannerPicture(m_picture->size(), size())
                                                : FitSidePicture(m_picture->size(), size());
    m_picture->setGeometry(QRect(QPoint(0, 0), fitted));
}

// Refits on every frame resize, so the picture follows the layout.
void CPictureFrame::resizeEvent(QResizeEvent*) {
    FitPicture();
}

// --- CTemplateText ------------------------------------------------------------------------

CTemplateText::CTemplateText(const QString& text, QSize templateSize, QWidget* parent)
    : QLabel(parent), m_templateSize(templateSize) {
    setTextFormat(Qt::PlainText);
    // Word wrap lets QLabel's heightForWidth grow with the text, which FitHeight relies on.
    setWordWrap(true);
    // Any height above the text's own stays below it.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTemplateText(text);
}

void CTemplateText::SetTemplateText(const QString& text) {
    // New text may wrap to a different number of lines, so the minimum height is recomputed.
    setText(text);
    FitHeight();
}

void CTemplateText::changeEvent(QEvent* event) {
    // The base class is handled first; a font change, such as the bold header font set by
    // ShowBannerTexts, changes the line height, so the minimum height follows.
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitHeight();
}

// The minimum width is the template width; the minimum height is the template height, or more when
// the text wraps to further lines at that width.
void CTemplateText::FitHeight() {
    setMinimumWidth(m_templateSize.width());
    setMinimumHeight(std::max(m_templateSize.height(), heightForWidth(m_templateSize.width())));
}

// --- CPropPageEx --------------------------------------------------------------------------

CPropPageEx::CPropPageEx(kvx::engine::CDAVOdeveRodizAriApp& app, unsigned headerId,
                         unsigned subheaderId)
    : m_nIDHeader(headerId), m_nIDSubheader(subheaderId), m_app(app), m_units(font()) {}

CPropPageEx::~CPropPageEx() = default;

// Called by the sheet before each activation; OnInitDialog runs only on the first call, and the
// flag is set before it runs.
void CPropPageEx::EnsureInitialised() {
    if (m_initialised)
        return;
    m_initialised = true;
    OnInitDialog();
}

bool CPropPageEx::OnInitDialog() {
    // The subheader's paint font is taken from its widget font once, at first initialisation;
    // heightForWidth and paintEvent measure and draw with it.
    if (m_wndSubheader)
        m_wndSubheader->SetPaintFont(m_wndSubheader->font());
    return true;
}

void CPropPageEx::OnCancel() {
    // Reached through the sheet's reject() while this page is active.
    App().LogMessage(kvx::wizardres::LogMessageId::CancelPressed);
}

bool CPropPageEx::OnSetActive() {
    // The banner texts are set before the banner picture is fitted; the accessible look then hides
    // that picture when the application reports high contrast or a screen reader.
    ShowBannerTexts();
    if (m_bannerFrame)
        m_bannerFrame->FitPicture();
    if (m_app.IsHighContrast() || m_app.IsScreenReader())
        ApplyAccessibleLook();
    if (m_sideFrame)
        m_sideFrame->FitPicture();
    return true;
}

// The header text is replaced only for a nonzero id with a nonempty string, else the "Header"
// placeholder stays. The subheader is set on every call, whatever its id.
void CPropPageEx::ShowBannerTexts() {
    if (m_nIDHeader != 0 && m_header) {
        const QString header = PageString(m_nIDHeader);
        if (!header.isEmpty())
            m_header->SetTemplateText(header);
    }
    if (m_wndSubheader)
        m_wndSubheader->SetText(PageString(m_nIDSubheader));
    if (m_header) {
        // The bold font is built once from the header's font and cached, so later calls reuse the
        // same font.
        if (!m_pHeaderFont) {
            QFont bold = m_header->font();
            bold.setWeight(QFont::Bold);
            m_pHeaderFont = bold;
        }
        m_header->setFont(*m_pHeaderFont);
    }
}

// Hides the banner picture and the separator, gives the header the page's palette in place of
// black, and lets the subheader use the palette's text colour.
void CPropPageEx::ApplyAccessibleLook() {
    if (m_bannerFrame)
        m_bannerFrame->Picture()->hide();
    if (m_separator)
        m_separator->hide();
    // Sunken frames that hold no text are decoration too; lists and other controls drawn in a
    // frame are not.
    for (QFrame* frame : findChildren<QFrame*>()) {
        // Only an exact QFrame (not a subclass, such as a list view) or a label with empty text
        // counts as decoration, so the sunken m_separator line is caught here too.
        const auto* label = qobject_cast<QLabel*>(frame);
        const bool decoration =
            frame->metaObject() == &QFrame::staticMetaObject || (label && label->text().isEmpty());
        if (frame->frameShadow() == QFrame::Sunken && decoration)
            frame->hide();
    }
    if (m_header)
        m_header->setPalette(palette());
    if (m_wndSubheader)
        m_wndSubheader->SetAccessibleLook(true);
}

QSize CPropPageEx::minimumSizeHint() const {
    // The page is never smaller than the 334x194 dialog-unit template, converted with the page
    // font's units.
    return QWidget::minimumSizeHint().expandedTo(m_units.Size(kPageWidth, kPageHeight));
}

// Builds the banner, the separator and an empty body layout below them, which the page fills; the
// body takes all spare height. It sets the members that OnSetActive and ApplyAccessibleLook use;
// on pages that do not call it they stay null and those steps are skipped.
QVBoxLayout* CPropPageEx::CreateInteriorFrame() {
    m_bannerFrame =
        new CPictureFrame(CPictureFrame::Kind::Banner, QLatin1String(kBannerResource), this);
    m_bannerFrame->setObjectName(QStringLiteral("bannerFrame"));
    m_bannerFrame->setMinimumHeight(m_units.Y(kBannerHeight));
    // The frame paints no background of its own, so only the picture shows behind the texts.
    m_bannerFrame->setAutoFillBackground(false);

    // The header and subheader are black on the banner's light picture.
    QPalette onBanner = palette();
    onBanner.setColor(QPalette::WindowText, Qt::black);
    // "Header" is a placeholder until ShowBannerTexts sets the page's header string.
    m_header = new CTemplateText(QStringLiteral("Header"), m_units.Size(260, 8), m_bannerFrame);
    m_header->setObjectName(QStringLiteral("header"));
    // Black header text; ApplyAccessibleLook later swaps this palette for the page's own.
    m_header->setPalette(onBanner);
    m_wndSubheader = new CSubheaderStatic(m_bannerFrame);
    // Its minimumSizeHint reads this minimum width back to size its wrapped text.
    m_wndSubheader->setMinimumSize(m_units.Size(260, 16));

    auto* bannerLayout = new QVBoxLayout(m_bannerFrame);
    bannerLayout->setSpacing(0);
    // The text column stops 53 dialog units short of the banner's right edge.
    bannerLayout->setContentsMargins(m_units.X(7), m_units.Y(6), m_units.X(53), m_units.Y(5));
    bannerLayout->addWidget(m_header);
    bannerLayout->addSpacing(m_units.Y(1));
    auto* subheaderRow = new QHBoxLayout;
    subheaderRow->setSpacing(0);
    // The subheader is indented 14 units further than the header.
    subheaderRow->addSpacing(m_units.X(14));
    subheaderRow->addWidget(m_wndSubheader, 1);
    bannerLayout->addLayout(subheaderRow);
    // Keeps the texts at the top of the banner when it grows taller.
    bannerLayout->addStretch(1);

    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("separator"));
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);

    auto* page = new QVBoxLayout(this);
    // No margins, so the banner and separator reach the page's edges.
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_bannerFrame);
    page->addWidget(m_separator);
    auto* body = new QVBoxLayout;
    body->setSpacing(0);
    page->addLayout(body, 1);
    return body;
}

// Puts the side picture at the left and a column holding the title at the right, and returns that
// column for the page to add its controls below the title.
QVBoxLayout* CPropPageEx::CreateExteriorFrame(const QString& title) {
    m_sideFrame = new CPictureFrame(CPictureFrame::Kind::Side, QLatin1String(kSideResource), this);
    m_sideFrame->setObjectName(QStringLiteral("sideFrame"));
    // The side frame is 95 units wide, or the picture's own width if that is greater.
    const int sideWidth = std::max(m_units.X(95), m_sideFrame->Picture()->NaturalSize().width());
    m_sideFrame->setMinimumSize(sideWidth, m_units.Y(kPageHeight));
    m_sideFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    // The right margin is kPageWidth - 319 = 15 dialog units.
    column->setContentsMargins(0, m_units.Y(10), m_units.X(kPageWidth - 319), 0);
    m_title = new CTemplateText(title, m_units.Size(199, 24), this);
    m_title->setObjectName(QStringLiteral("title"));
    column->addWidget(m_title);

    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_sideFrame);
    // The column starts 120 units from the left edge, or 4 units after a wider picture: with
    // sideWidth equal to X(95), the gap is X(120) - X(95).
    page->addSpacing(std::max(m_units.X(120) - sideWidth, m_units.X(4)));
    page->addLayout(column, 1);
    return column;
}

// Width and height are in dialog units; the text is parented to the page but not yet placed in any
// layout.
CTemplateText* CPropPageEx::MakeText(const QString& text, const char* objectName, int width,
                                     int height) {
    auto* label = new CTemplateText(text, m_units.Size(width, height), this);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

// Width and height are dialog units, like MakeText's.
QPushButton* CPropPageEx::MakeButton(const QString& text, const char* objectName, int width,
                                     int height) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(objectName));
    // The template's size, or more where a language's text needs it: a layout may squeeze a
    // button down to its minimum, and a cut text cannot be read.
    button->setMinimumSize(m_units.Size(width, height).expandedTo(button->sizeHint()));
    return button;
}

CTemplateText* CPropPageEx::AddText(QBoxLayout* column, const QString& text, const char* objectName,
                                    int gap, int width, int height) {
    // The gap is vertical, in dialog units, above the new text.
    column->addSpacing(m_units.Y(gap));
    CTemplateText* label = MakeText(text, objectName, width, height);
    column->addWidget(label);
    return label;
}

QPushButton* CPropPageEx::AddButton(QBoxLayout* column, const QString& text, const char* objectName,
                                    int gap, int width, int height) {
    column->addSpacing(m_units.Y(gap));
    QPushButton* button = MakeButton(text, objectName, width, height);
    // Buttons sit at the column's right edge.
    column->addWidget(button, 0, Qt::AlignRight);
    return button;
}

// Builds one row: left inset, the advice text, a stretch, the More Information button (80x14
// units), then the right inset. A positive placement.top pushes the text down inside its own
// column; zero or less aligns it to the row's top.
void CPropPageEx::AddAdviceFoot(QBoxLayout* body, const QString& advice,
                                const QString& moreInformation, const AdvicePlacement& placement) {
    auto* foot = new QHBoxLayout;
    foot->setSpacing(0);
    foot->addSpacing(m_units.X(placement.left));
    CTemplateText* text = MakeText(advice, "adviceText", placement.width, placement.height);
    if (placement.top > 0) {
        auto* column = new QVBoxLayout;
        column->addSpacing(m_units.Y(placement.top));
        column->addWidget(text);
        foot->addLayout(column);
    } else {
        foot->addWidget(text, 0, Qt::AlignTop);
    }
    foot->addStretch(1);
    m_moreInformation = MakeButton(moreInformation, "moreInformation", 80, 14);
    foot->addWidget(m_moreInformation, 0, Qt::AlignTop);
    foot->addSpacing(m_units.X(placement.right));
    body->addLayout(foot);
    // The button calls the page's own OnHelp, the same handler the sheet's help shortcut reaches.
    connect(m_moreInformation, &QPushButton::clicked, this, [this] { OnHelp(); });
}

void CPropPageEx::SetWizardButtons(unsigned flags) {
    // Does nothing while the page has no sheet, before AddPage or after RemovePage.
    if (m_sheet)
        m_sheet->SetWizardButtons(flags);
}

void CPropPageEx::EnableCancel(bool enable) {
    if (m_sheet)
        m_sheet->EnableCancel(enable);
}

} // namespace kvx::ui
