#include "PickListBuilder.h"

#include "FeedingWalk.h"
#include "records/CollectionFilter.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Table.h"
#include "store/Transaction.h"

#include <cmath>

namespace tovan::feeding {

namespace {

const QString Feed = QStringLiteral("Feed");

bool isEmpty(const QVariant& v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Newest first over the (Id, Stamp) key. The unary + keeps the planner off the Activity index
// whatever its statistics say: that index would visit every feeding of the collection instead of
// this animal's last few records.
QString recordsQuery(PickListKind kind) {
    const QString kinds = kind == PickListKind::Today ? QStringLiteral("+Activity IN (?2, ?3, ?4)")
                                                      : QStringLiteral("+Activity = ?2");
    // Only 1 is a success: a flag without a value is not false, so the comparison gives NULL.
    return QStringLiteral("SELECT Activity, Date, FoodType, FoodState, FoodQty, "
                          "(Regurge = 0 AND FoodRefused = 0) FROM activity "
                          "WHERE Id = ?1 AND %1 ORDER BY Id DESC, Stamp DESC")
        .arg(kinds);
}

QVariantList kindsRead(PickListKind kind) {
    if (kind == PickListKind::Today)
        return {Feed, QStringLiteral("Opaque"), QStringLiteral("Shed")};
    return {Feed};
}

QDate storedDate(const QVariant& v) {
    return v.isNull() ? QDate() : QDate::fromString(v.toString(), Qt::ISODate);
}

} // namespace

int PickListBuilder::dayDifference(PickListKind kind, const QDate& fed, const QDateTime& reference) {
    const qint64 days = fed.daysTo(reference.date());
    if (kind != PickListKind::Problem)
        return int(days);
    // Calendar days plus the fraction of today gone, as a date-and-time difference without the
    // clock changes of summer time; halves round up.
    const double fraction = double(reference.time().msecsSinceStartOfDay()) / 86400000.0;
    return int(std::floor(double(days) + fraction + 0.5));
}

int PickListBuilder::build(PickListKind kind, const records::CollectionFilter& filter,
                           const QDateTime& reference, const Progress& progress) {
    store::Transaction tx(m_db);
    m_db.exec(QStringLiteral("DELETE FROM feedpick"));

    // The main window's list: Master.db under the collection filter, in the cursor's key order.
    store::Table animals(m_db, QStringLiteral("Master.db"));
    if (const QString text = filter.filterText(); !text.isEmpty())
        animals.setFilter(text);
    const int idPos = animals.fieldIndex(QStringLiteral("Id"));
    const int namePos = animals.fieldIndex(QStringLiteral("Name"));
    const int speciesPos = animals.fieldIndex(QStringLiteral("Species"));
    const int inactivePos = animals.fieldIndex(QStringLiteral("Inactive"));

    // The second half the record shows: the first Master2.db row of the ID.
    store::Statement secondHalf(m_db, QStringLiteral("SELECT DateOut, DOD, FeedingInterval FROM master2 "
                                                     "WHERE Id = ? ORDER BY rowid LIMIT 1"));
    store::Statement records(m_db, recordsQuery(kind));
    const QVariantList kinds = kindsRead(kind);
    store::Statement insert(m_db, QStringLiteral("INSERT INTO feedpick (Id, Name, Species, Ldate, Ftype, "
                                                 "Fstate, Fqty, Interval, Daydiff, blue) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));

    const int total = animals.recordCount();
    int done = 0;
    int rows = 0;
    for (animals.first(); !animals.eof(); animals.next()) {
        const QVariant id = animals.value(idPos);
        secondHalf.reset();
        secondHalf.bind(1, id);
        const bool candidate = !animals.asBool(inactivePos) && secondHalf.next() &&
                               isEmpty(secondHalf.value(0)) && isEmpty(secondHalf.value(1)) &&
                               !isEmpty(secondHalf.value(2));
        if (candidate) {
            const QVariant interval = secondHalf.value(2);
            records.reset();
            records.bind(1, id);
            for (int k = 0; k < kinds.size(); ++k)
                records.bind(k + 2, kinds.at(k));
            FeedingWalk walk(kind);
            while (records.next()) {
                const QDate date = storedDate(records.value(1));
                const FeedingWalk::Step step =
                    walk.take(records.value(0).toString(), date,
                              records.value(5).toLongLong() == 1 && !records.isNull(5));
                if (step == FeedingWalk::Step::End)
                    break;
                if (step == FeedingWalk::Step::Pass)
                    continue;
                QVariant quantity = records.value(4);
                if (kind == PickListKind::Today && (quantity.isNull() || quantity.toLongLong() == 0))
                    quantity = 1;
                insert.reset();
                insert.bindAll({id, animals.value(namePos), animals.value(speciesPos),
                                date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(),
                                records.value(2), records.value(3), quantity, interval,
                                date.isValid() ? QVariant(dayDifference(kind, date, reference)) : QVariant(),
                                kind == PickListKind::Today ? QVariant(false) : QVariant()});
                insert.next();
                ++rows;
            }
        }
        if (progress)
            progress(++done, total);
    }
    secondHalf.reset();
    records.reset();
    insert.reset();
    tx.commit();
    return rows;
}

} // namespace tovan::feeding
