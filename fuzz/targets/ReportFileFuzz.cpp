// A report file as a keeper copies it from another keeper: loaded by the program's engine, then
// rendered on the small collection and its first page painted. A file a few kilobytes long must
// not lay out without end: the pages and items it makes are bounded.
#include "FuzzSupport.h"
#include "reports/engine/FileReportEngine.h"

#include <QImage>
#include <QPainter>
#include <stdexcept>

using namespace tovan;

namespace {

constexpr int ReportFuzzMaxPages = 500;
constexpr qsizetype ReportFuzzMaxItems = 200000;

} // namespace

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Fixture& f = fuzz::fixture();
    const QString path = fuzz::scratch("report") + QStringLiteral("fuzz.rpt");
    fuzz::writeFile(path, fuzz::bytes(data, size));
    std::unique_ptr<reports::LoadedReport> report;
    try {
        report = reports::makeFileReportEngine()->load(path);
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
        return 0; // refused with the file, line and column named
    }
    reports::RunInput input;
    input.db = &f.db();
    input.dataFolder = f.session->folders().data;
    input.printedAt = QDateTime(QDate(2026, 5, 14), QTime(21, 5));
    reports::RenderedReport rendered;
    try {
        rendered = report->render(input);
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
        return 0; // a run that stops with a message
    }
    fuzz::note(QStringLiteral("%1 pages").arg(rendered.pages.size()));
    if (rendered.pages.isEmpty())
        fuzz::fail(QStringLiteral("a rendered report without a page"));
    if (rendered.pages.size() > ReportFuzzMaxPages)
        fuzz::fail(QStringLiteral("%1 pages from a report file of %2 bytes").arg(rendered.pages.size()).arg(size));
    qsizetype items = 0;
    for (const reports::RenderedPage& page : rendered.pages)
        items += page.items.size();
    if (items > ReportFuzzMaxItems)
        fuzz::fail(QStringLiteral("%1 page items from a report file of %2 bytes").arg(items).arg(size));
    // Played back as the preview does, at a small scale.
    QImage image(200, 260, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.25, 0.25);
    reports::paintPage(rendered, 0, painter);
    return 0;
}
