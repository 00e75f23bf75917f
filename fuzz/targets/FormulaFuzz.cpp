// A selection formula as the program hands a run its own (the lines of an ID list, a keeper's
// typed formula): parsed, then run as the selection of a small report over animals and their
// activity records on the small collection, so the formula is also turned into SQL and executed.
#include "FuzzSupport.h"
#include "reports/engine/FileReportEngine.h"
#include "reports/engine/FormulaParser.h"

#include <stdexcept>

using namespace tovan;

namespace {

const char* const FormulaFuzzReport = R"(version 1
title "Selected"
page size=letter margins=0.5in
table Master.db
table Activity.db on Master.Id = Activity.Id
parameter 0 Activity text multiple default="Feed","Shed"
parameter 1 DateRange daterange default=2024-01-01,2025-12-31
parameter 2 StartDate date default=2025-01-01
parameter 3 Animal text default="F-1"
formula Grams = IfEmpty({Activity.Weight}, 0) * 2
sort Master.Id
band detail height=0.2in
  text at=0,0 size=7in,0.2in "{Master.Id} {Activity.Date} {Activity.Activity} {@Grams}"
end
)";

} // namespace

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Fixture& f = fuzz::fixture();
    static const QString reportPath = [] {
        const QString path = fuzz::scratch("formula-report") + QStringLiteral("selected.rpt");
        fuzz::writeFile(path, FormulaFuzzReport);
        return path;
    }();
    static const std::unique_ptr<reports::LoadedReport> report = reports::makeFileReportEngine()->load(reportPath);

    const QStringList lines = QString::fromUtf8(fuzz::bytes(data, size)).split(QLatin1Char('\n'));
    try {
        reports::FormulaParser::parse(lines, QStringLiteral("the selection"));
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
        return 0;
    }
    reports::RunInput input;
    input.db = &f.db();
    input.dataFolder = f.session->folders().data;
    input.ownSelection = false;
    input.formulaLines = lines;
    input.printedAt = QDateTime(QDate(2026, 5, 14), QTime(21, 5));
    try {
        report->render(input);
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
        // a run that stops with a message naming the formula's fault
    }
    return 0;
}
