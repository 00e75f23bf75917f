/*
 * Prints a rendered report through QPrinter and QPainter on a printer picked from printerNames,
 * which is the injected list when one was given and the system's list otherwise. print chooses one
 * of three paths. With no printers it offers a PDF; an empty or installed name prints directly; an
 * unknown name asks before printing on the default. printOn throws ReportError when a printer
 * cannot be used, cannot be opened or stops between pages, while a declined question simply prints
 * nothing.
 */
#include "DesktopPrinterService.h"

#include "app/Prompter.h"
#include "reports/engine/ReportError.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tovan::ui {

QString DesktopPrinterService::noPrinterQuestion() {
    return QStringLiteral("No printer is installed on this computer.\n\n"
                          "Would you like to save the report as a PDF file instead?");
}

QStringList DesktopPrinterService::printerNames() const {
    return m_installed ? m_installed() : QPrinterInfo::availablePrinterNames();
}

QString DesktopPrinterService::defaultPrinterName() const {
    // With an injected list the system's default is ignored; the first listed name is used, or an
    // empty string when the list is empty.
    const QString name = m_installed ? QString() : QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? printerNames().value(0) : name;
}

void DesktopPrinterService::print(const reports::RenderedReport& report, const QString& printerName) {
    const QStringList installed = printerNames();
    // A QPrinter made without an installed printer turns into a PDF printer with no file.
    if (installed.isEmpty()) {
        offerPdf(report);
        return;
    }
    // An empty name means the default printer.
    if (printerName.isEmpty() || installed.contains(printerName)) {
        printOn(report, printerName.isEmpty() ? defaultPrinterName() : printerName);
        return;
    }
    // The list is not empty here, so the fallback is a real name.
    const QString fallback = defaultPrinterName();
    if (m_prompter.confirm(QStringLiteral("The printer \"%1\" is not installed on this computer.\n\n"
                                          "Would you like to print on \"%2\" instead?")
                               .arg(printerName, fallback)))
        printOn(report, fallback);
}

void DesktopPrinterService::printOn(const reports::RenderedReport& report, const QString& printerName) {
    QPrinter printer(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution);
    // A QPrinter built from an unknown printer falls back to a non-native format such as PDF; that
    // is refused here rather than printing to nowhere.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        throw reports::ReportError(QStringLiteral("The printer \"%1\" cannot be used.").arg(printerName));
    // The pages carry their own margins: draw from the paper's corner.
    QPageLayout layout = report.layout;
    layout.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(layout);
    printer.setFullPage(true);
    printer.setDocName(report.title.isEmpty() ? QFileInfo(report.sourcePath).completeBaseName() : report.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw reports::ReportError(QStringLiteral("The printer \"%1\" could not be opened.").arg(printerName));
    for (int i = 0; i < report.pages.size(); ++i) {
        // A new page is started before every page but the first. The number reported is the count
        // already sent: failing before the third page (i = 2) reads "stopped after page 2".
        if (i > 0 && !printer.newPage())
            throw reports::ReportError(QStringLiteral("The printer \"%1\" stopped after page %2.")
                                           .arg(printerName)
                                           .arg(i));
        reports::paintPage(report, i, painter); // scales points to the printer's resolution itself
    }
    painter.end();
}

void DesktopPrinterService::offerPdf(const reports::RenderedReport& report) {
    if (!m_prompter.confirm(noPrinterQuestion()))
        return;
    // The same name rule as the preview's title: the report title, or else the source file's base
    // name.
    const QString name = report.title.isEmpty() ? QFileInfo(report.sourcePath).completeBaseName() : report.title;
    const auto path = m_prompter.saveFile(QStringLiteral("Save Report as PDF"), name + QStringLiteral(".pdf"),
                                          QStringLiteral("PDF files (*.pdf)"));
    // A null path means the save dialog was cancelled.
    if (path)
        reports::writePdf(report, *path);
}

} // namespace tovan::ui
