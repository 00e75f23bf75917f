#pragma once

#include "reports/engine/RenderedReport.h"
#include "reports/run/RunOutputs.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace tovan::app {
class Prompter;
}

namespace tovan::reports {
class PrinterService;
}

namespace tovan::ui {

// The preview of one run: its pages one at a time, page moves, zoom, print and export to PDF.
// It keeps its own copy of the pages, so the keeper may leave it open and go on working.
class PreviewWindow : public QWidget {
    Q_OBJECT

public:
    // Zoom choices, in the order of the zoom box.
    enum Zoom { WholePage, PageWidth, Percent50, Percent75, Percent100, Percent150, Percent200 };

    PreviewWindow(reports::RenderedReport report, reports::PreviewSettings settings,
                  reports::PrinterService& printer, app::Prompter& prompter, QWidget* parent = nullptr);

    int page() const { return m_page; }
    int pageCount() const { return int(m_report.pages.size()); }
    // Pixels per point at the zoom chosen.
    double scale() const;
    const reports::RenderedReport& report() const { return m_report; }

    void showPage(int index);
    void setZoom(Zoom zoom);
    void print();
    void exportPdf();
    // "Activity report" -> "Activity report.pdf"; an empty name is the report file's name.
    QString suggestedExportName() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* toolButton(const char* name, const QString& tip, int icon);
    void redraw();

    reports::RenderedReport m_report;
    reports::PreviewSettings m_settings;
    reports::PrinterService& m_printer;
    app::Prompter& m_prompter;
    int m_page = 0;
    QToolButton* m_first;
    QToolButton* m_prior;
    QToolButton* m_next;
    QToolButton* m_last;
    QLabel* m_pageLabel;
    QComboBox* m_zoom;
    QScrollArea* m_area;
    QLabel* m_sheet;
};

} // namespace tovan::ui
