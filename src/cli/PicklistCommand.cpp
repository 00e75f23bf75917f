#include "CliContext.h"

#include "CsvField.h"
#include "feeding/PickListBuilder.h"
#include "reports/engine/FileReportEngine.h"
#include "reports/engine/ReportError.h"
#include "reports/run/ReportCatalogue.h"
#include "store/Table.h"
#include "store/Transaction.h"

#include <QDir>
#include <QRegularExpression>

namespace tovan::cli {

namespace {

const QString usage = QStringLiteral(
    "usage: picklist today | picklist problem | picklist future YYYY-MM-DD, each with [--pdf OUT]");

// feedpick.db as the report reads it: every field in the table's order, as the program shows it.
void printList(CliContext& c, store::Database& db) {
    store::Table list(db, QStringLiteral("feedpick.db"));
    QStringList header;
    for (const store::FieldDef& f : list.layout().fields)
        header << csvField(f.name);
    c.out << header.join(QLatin1Char(',')) << '\n';
    for (list.first(); !list.eof(); list.next()) {
        QStringList row;
        for (int i = 0; i < list.fieldCount(); ++i)
            row << csvField(list.asText(i));
        c.out << row.join(QLatin1Char(',')) << '\n';
    }
    c.out.flush();
}

// The list's report as the Feeding menu runs it, with the report's own selection.
void writeReport(store::Database& db, const app::Folders& folders, feeding::PickListKind kind,
                 const QDateTime& listDate, const QString& pdf) {
    const bool problem = kind == feeding::PickListKind::Problem;
    const auto report = reports::makeFileReportEngine()->load(
        folders.baseFile(problem ? QStringLiteral("Reports/picklist2.rpt") : QStringLiteral("Reports/picklistnew.rpt")));
    reports::RunInput in;
    in.db = &db;
    in.dataFolder = folders.data;
    if (!problem)
        in.title = QStringLiteral("Pick List Date is: ") +
                   reports::ReportCatalogue::dateTimeText(listDate, db.dateTextFormat());
    reports::writePdf(report->render(in), pdf);
}

} // namespace

// picklist today|problem|future DATE: fills feedpick.db as the Feeding menu's commands do, under
// the collection filter of filter.ini, and prints it as CSV.
int picklistCommand(CliContext& c) {
    QString pdf;
    if (const qsizetype at = c.args.indexOf(QStringLiteral("--pdf")); at >= 0) {
        if (at + 1 >= c.args.size())
            return c.refuse(QStringLiteral("Name the PDF file to write: --pdf OUT."));
        pdf = c.args.at(at + 1);
        c.args.remove(at, 2);
    }
    const QString which = c.args.value(0);
    feeding::PickListKind kind = feeding::PickListKind::Today;
    QDateTime reference = QDateTime::currentDateTime();
    if (which == QLatin1String("today") || which == QLatin1String("problem")) {
        if (c.args.size() != 1)
            return c.refuse(
                QStringLiteral("picklist %1 takes no date; it counts to now.\n%2").arg(which, usage));
        kind =
            which == QLatin1String("today") ? feeding::PickListKind::Today : feeding::PickListKind::Problem;
    } else if (which == QLatin1String("future")) {
        if (c.args.size() != 2)
            return c.refuse(QStringLiteral("picklist future needs the processing date.\n%1").arg(usage));
        const QString text = c.args.at(1);
        static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!form.match(text).hasMatch() || !date.isValid())
            return c.refuse(QStringLiteral("Not a date: %1 (write it as YYYY-MM-DD).").arg(text));
        kind = feeding::PickListKind::Future;
        reference = QDateTime(date, QTime(0, 0));
    } else {
        return c.refuse(which.isEmpty() ? usage
                                        : QStringLiteral("Unknown pick list: %1\n%2").arg(which, usage));
    }
    auto s = c.openSession();
    // feedpick.db is shared by every workstation: the list is built, listed and printed in one
    // transaction, so no other build comes between.
    store::Transaction tx(s->db());
    feeding::PickListBuilder(s->db()).build(kind, s->collectionFilter(), reference);
    printList(c, s->db());
    QString failure;
    if (!pdf.isEmpty()) {
        // The future list's title carries the chosen date with the time of the run, as the menu's does.
        const QDateTime listDate =
            kind == feeding::PickListKind::Future ? QDateTime(reference.date(), QTime::currentTime()) : reference;
        try {
            writeReport(s->db(), s->folders(), kind, listDate, pdf);
        } catch (const reports::ReportError& e) {
            failure = e.message();
        }
    }
    tx.commit();
    if (!failure.isEmpty())
        return c.refuse(failure);
    if (!pdf.isEmpty())
        c.err << QStringLiteral("Wrote %1").arg(QDir::toNativeSeparators(pdf)) << Qt::endl;
    return 0;
}

} // namespace tovan::cli
