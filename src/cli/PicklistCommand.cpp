#include "CliContext.h"

#include "CsvField.h"
#include "feeding/PickListBuilder.h"
#include "store/Table.h"

#include <QRegularExpression>

namespace tovan::cli {

namespace {

const QString usage = QStringLiteral("usage: picklist today | picklist problem | picklist future YYYY-MM-DD");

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

} // namespace

// picklist today|problem|future DATE: fills feedpick.db as the Feeding menu's commands do, under
// the collection filter of filter.ini, and prints it as CSV.
int picklistCommand(CliContext& c) {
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
    feeding::PickListBuilder(s->db()).build(kind, s->collectionFilter(), reference);
    printList(c, s->db());
    return 0;
}

} // namespace tovan::cli
