/*
 * Shows a rendered report one page at a time in a scroll area, under a bar with page navigation,
 * zoom, Print, Export and Close. m_page is the single page position. showPage clamps it, updates
 * the buttons and the page label, then calls redraw, which paints that page into an image at the
 * scale the zoom combo selects. Print passes the report to the printer service with the preview
 * settings' printer name, and Export writes a PDF to a file the keeper picks. Exceptions from
 * either are shown as warnings. The window deletes itself when closed.
 */
#include "PreviewWindow.h"

#include "app/CommandButton.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "reports/PrinterService.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QPushButton>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovan::ui {

PreviewWindow::PreviewWindow(reports::RenderedReport report, reports::PreviewSettings settings,
                             reports::PrinterService& printer, app::Prompter& prompter, QWidget* parent)
    : QWidget(parent, SecondaryWindow::windowFlags), m_report(std::move(report)), m_settings(std::move(settings)),
      m_printer(printer), m_prompter(prompter) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString name =
        m_report.title.isEmpty() ? QFileInfo(m_report.sourcePath).completeBaseName() : m_report.title;
    setWindowTitle(QStringLiteral("Preview - ") + name);
    resize(900, 700);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    m_first = toolButton("firstPage", QStringLiteral("First page (Home)"), QStyle::SP_MediaSkipBackward);
    m_prior = toolButton("priorPage", QStringLiteral("Previous page (Page Up)"), QStyle::SP_MediaSeekBackward);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_next = toolButton("nextPage", QStringLiteral("Next page (Page Down)"), QStyle::SP_MediaSeekForward);
    m_last = toolButton("lastPage", QStringLiteral("Last page (End)"), QStyle::SP_MediaSkipForward);
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->addItems({QStringLiteral("Whole Page"), QStringLiteral("Page Width"), QStringLiteral("50%"),
                      QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                      QStringLiteral("200%")});
    // scale reads currentIndex as a Zoom value, so the order of these items must match the Zoom
    // enum. The index is set before the connection below, so it causes no early redraw.
    m_zoom->setCurrentIndex(Percent100);
    m_zoom->setToolTip(QStringLiteral("Zoom"));
    QPushButton* printButton = commandButton(bar, QStringLiteral("printBtn"), QStringLiteral("Print"));
    printButton->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    printButton->setToolTip(m_settings.printerName.isEmpty()
                                ? QStringLiteral("Print on the default printer")
                                : QStringLiteral("Print on ") + m_settings.printerName);
    QPushButton* exportButton = commandButton(bar, QStringLiteral("exportBtn"), QStringLiteral("Export"));
    exportButton->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    exportButton->setToolTip(QStringLiteral("Save the report as a PDF file"));
    QPushButton* closeButton = commandButton(bar, QStringLiteral("closeBtn"), QStringLiteral("Close"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_first, m_prior, m_pageLabel, m_next, m_last})
        row->addWidget(w);
    row->addSpacing(12);
    row->addWidget(m_zoom);
    row->addStretch(1);
    row->addWidget(printButton);
    row->addWidget(exportButton);
    row->addWidget(closeButton);
    layout->addWidget(bar);

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("pageArea"));
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setBackgroundRole(QPalette::Dark);
    m_sheet = new QLabel;
    m_sheet->setObjectName(QStringLiteral("sheet"));
    m_area->setWidget(m_sheet);
    layout->addWidget(m_area, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_prior, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &PreviewWindow::redraw);
    connect(printButton, &QPushButton::clicked, this, &PreviewWindow::print);
    connect(exportButton, &QPushButton::clicked, this, &PreviewWindow::exportPdf);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // With no pages Print is disabled, while Export stays available.
    printButton->setEnabled(pageCount() > 0);
    // Comes last because showPage and redraw use the buttons, the label, the scroll area and the
    // sheet built above.
    showPage(0);
}

// The icon comes in as an int and is cast to QStyle::StandardPixmap. NoFocus keeps a click from
// taking the keyboard focus, so the page keys keep reaching the window.
QToolButton* PreviewWindow::toolButton(const char* name, const QString& tip, int icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void PreviewWindow::showPage(int index) {
    // The index is clamped into range: with 3 pages showPage(5) gives 2 and showPage(-1) gives 0.
    // With no pages max(0, -1) keeps it at 0.
    m_page = std::clamp(index, 0, std::max(0, pageCount() - 1));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    // With no pages, 0 < -1 is false, so Next and Last are disabled as well.
    m_next->setEnabled(m_page < pageCount() - 1);
    m_last->setEnabled(m_page < pageCount() - 1);
    m_pageLabel->setText(pageCount() == 0 ? QStringLiteral("No pages")
                                          : QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(pageCount()));
    redraw();
}

void PreviewWindow::setZoom(Zoom zoom) { m_zoom->setCurrentIndex(zoom); }

// Returns pixels per point. The percentages are relative to the screen's dpi / 72, so at 96 dpi
// 100% is about 1.33 and 50% about 0.67. The fit modes divide the free room by the page size: a
// 612 by 792 point page in 876 by 600 of room gives min(1.43, 0.76) = 0.76 for Whole Page.
double PreviewWindow::scale() const {
    const QSizeF page = m_report.layout.fullRectPoints().size();
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double actual = dpi / 72.0;
    // An empty page size would divide by zero in the fit modes.
    if (page.isEmpty())
        return actual;
    // Room inside the scroll area, less a small border around the sheet.
    const QSize room = m_area->maximumViewportSize() - QSize(24, 24);
    switch (m_zoom->currentIndex()) {
    case WholePage:
        return std::min(room.width() / page.width(), room.height() / page.height());
    case PageWidth:
        return room.width() / page.width();
    case Percent50:
        return actual * 0.5;
    case Percent75:
        return actual * 0.75;
    case Percent150:
        return actual * 1.5;
    case Percent200:
        return actual * 2.0;
    default:
        return actual;
    }
}

void PreviewWindow::redraw() {
    if (pageCount() == 0) {
        m_sheet->setPixmap({});
        m_sheet->setText(QStringLiteral("The report has no pages."));
        m_sheet->adjustSize();
        return;
    }
    // The 0.05 floor keeps a very small window, where the room can go negative, from producing an
    // empty or inverted image.
    const double s = std::max(0.05, scale());
    const QSizeF points = m_report.layout.fullRectPoints().size();
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels (points × scale × ratio), and at least 1 by 1.
    QImage image((points * s * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The page scales itself from points to the image's resolution; the zoom goes on top.
        painter.scale(s * 72.0 / image.logicalDpiX(), s * 72.0 / image.logicalDpiY());
        reports::paintPage(m_report, m_page, painter);
    }
    m_sheet->setPixmap(QPixmap::fromImage(image));
    m_sheet->adjustSize();
}

// Only the fit modes depend on the window size; fixed percentages keep their image on resize.
void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_zoom->currentIndex() == WholePage || m_zoom->currentIndex() == PageWidth)
        redraw();
}

// Page keys go through showPage, which clamps, so Page Down on the last page stays there.
// Unhandled keys go on to QWidget.
void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        break;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        break;
    case Qt::Key_Home:
        showPage(0);
        break;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// A declined printer question returns without an exception, so nothing is shown.
void PreviewWindow::print() {
    try {
        m_printer.print(m_report, m_settings.printerName);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
}

// The export name from the settings, else the source file's base name, ending in ".pdf": "Stock"
// becomes "Stock.pdf" and "Stock.PDF" stays as it is.
QString PreviewWindow::suggestedExportName() const {
    QString name = m_settings.exportName;
    if (name.isEmpty())
        name = QFileInfo(m_report.sourcePath).completeBaseName();
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    return name;
}

void PreviewWindow::exportPdf() {
    const auto path =
        m_prompter.saveFile(QStringLiteral("Export"), suggestedExportName(), QStringLiteral("PDF files (*.pdf)"));
    if (!path)
        return;
    QString target = *path;
    // Only a name with no suffix gets ".pdf": "report" becomes "report.pdf", while "report.txt" is
    // written as typed.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".pdf");
    try {
        reports::writePdf(m_report, target);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
}

} // namespace tovan::ui
