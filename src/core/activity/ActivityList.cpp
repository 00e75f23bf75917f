/*
 * Shows one animal's activity records from Activity.db as a table whose rows are read only when
 * asked for. The constructor fixes the field list (the fifteen shown columns, then the other
 * fields the accessors need) and each field's position in the table. show() selects the records
 * and sizes a cache of unread rows, so it must run before row(). row() fills the cache by walking
 * the table cursor, and text(), style(), details() and key() read through it.
 */
#include "ActivityList.h"

#include "ActivityKinds.h"
#include "store/FieldValue.h"

#include <cstdlib>

namespace tovan::activity {

namespace {
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignVCenter;
} // namespace

const QList<ActivityList::Column>& ActivityList::columns() {
    // Numbers stand right-aligned as the table shows them; the food count is centred.
    static const QList<Column> all = {
        {QStringLiteral("Date"), QStringLiteral("Date"), Left},
        {QStringLiteral("Activity"), QStringLiteral("Activity"), Left},
        {QStringLiteral("FoodType"), QStringLiteral("FoodType"), Left},
        {QStringLiteral("FoodQty"), QStringLiteral("FoodQty"), Centre},
        {QStringLiteral("FoodState"), QStringLiteral("FoodState"), Left},
        {QStringLiteral("PairedWith"), QStringLiteral("PairedWith"), Left},
        {QStringLiteral("User2"), QStringLiteral("Male Morph"), Left},
        {QStringLiteral("TotalAssociatedCost"), QStringLiteral("Cost"), Right},
        {QStringLiteral("FoodRefused"), QStringLiteral("FoodRefused"), Left},
        {QStringLiteral("OverNight"), QStringLiteral("OverNight"), Left},
        {QStringLiteral("ForceFeed"), QStringLiteral("ForceFeed"), Left},
        {QStringLiteral("Regurge"), QStringLiteral("Regurge"), Left},
        {QStringLiteral("Scented"), QStringLiteral("Scented"), Left},
        {QStringLiteral("Length"), QStringLiteral("Length"), Right},
        {QStringLiteral("Weight"), QStringLiteral("Weight"), Right},
    };
    return all;
}

QString ActivityList::breedingFilter() {
    QStringList parts;
    for (QString kind : ActivityKinds::breeding())
        parts << QStringLiteral("Activity = '%1'").arg(kind.replace(QLatin1Char('\''), QLatin1String("''")));
    return parts.join(QLatin1String(" or "));
}

ActivityList::ActivityList(store::Database& db) : m_table(db, QStringLiteral("Activity.db")) {
    for (const Column& c : columns())
        m_fields << c.field;
    // Returns the field's index in m_fields and appends the field only when it is absent.
    // PairedWith, User2, Activity and the flag, Length and Weight fields reuse their column's
    // index, while Id, Stamp, ClutchID and Notes are appended after the fifteen columns.
    const auto add = [this](const char* name) {
        const QString f = QLatin1String(name);
        if (!m_fields.contains(f))
            m_fields << f;
        return int(m_fields.indexOf(f));
    };
    m_id = add("Id");
    m_stamp = add("Stamp");
    m_clutchId = add("ClutchID");
    m_pairedWith = add("PairedWith");
    m_maleMorph = add("User2");
    m_notes = add("Notes");
    m_kind = add("Activity");
    m_regurge = add("Regurge");
    m_forceFeed = add("ForceFeed");
    m_overNight = add("OverNight");
    m_refused = add("FoodRefused");
    m_scented = add("Scented");
    m_length = add("Length");
    m_weight = add("Weight");
    // A file written before Scented existed lacks it: the column stays empty.
    for (const QString& f : m_fields)
        m_positions << m_table.fieldIndex(f);
}

void ActivityList::show(const QString& animalId) {
    m_animalId = animalId;
    m_rows.clear();
    if (animalId.isEmpty())
        return; // an empty range would show the records that lack an Id
    // Ids are matched as the case-insensitive index on activity Id matches them.
    m_table.setRange({QStringLiteral("Id")}, {animalId}, true);
    m_table.setFilter(m_breedingOnly ? breedingFilter() : QString());
    m_rows.resize(m_table.recordCount());
}

void ActivityList::setBreedingOnly(bool on) {
    if (on == m_breedingOnly)
        return;
    m_breedingOnly = on;
    reread();
}

ActivityList::Row ActivityList::readCurrent() {
    Row r;
    r.values.reserve(m_positions.size());
    // A field the file lacks (position -1) reads as empty text.
    for (int pos : m_positions)
        r.values << (pos >= 0 ? m_table.asText(pos) : QString());
    return r;
}

const ActivityList::Row& ActivityList::row(int i) {
    Q_ASSERT(i >= 0 && i < m_rows.size());
    if (m_rows.at(i))
        return *m_rows.at(i);
    // Picks the nearest start for the walk: the current record, the first or the last. With 100
    // rows, a cursor at 80 and i = 5 gives |5 - 80| = 75 > 5, so the walk starts at the first
    // record. A cursor at 10 and i = 95 keeps 10, but 99 - 95 = 4 < 85, so the walk starts at the
    // last record and steps back to 95.
    const int last = int(m_rows.size()) - 1;
    int at = m_table.recNo();
    if (at < 0 || std::abs(i - at) > i) {
        m_table.first();
        at = 0;
    }
    if (last - i < std::abs(i - at)) {
        m_table.last();
        at = m_table.recNo();
    }
    // Every row passed on the way is kept: the view asks for its neighbours next.
    for (;;) {
        at = m_table.recNo();
        if (at >= 0 && at < m_rows.size() && !m_rows.at(at))
            m_rows[at] = readCurrent();
        if (at == i || at < 0)
            break;
        const int before = at;
        if (at < i)
            m_table.next();
        else
            m_table.prior();
        if (m_table.recNo() == before)
            break; // a record deleted elsewhere shortened the list
    }
    // When the walk ended short of i, the row is cached as all-empty texts so later calls return
    // at once.
    if (!m_rows.at(i))
        m_rows[i] = Row{QStringList(m_fields.size(), QString())};
    return *m_rows.at(i);
}

QString ActivityList::text(int r, int column) {
    // A column outside the position list, or a field the file lacks, returns field()'s text
    // unchanged. Other columns are formatted by the stored field's type.
    const int pos = column >= 0 && column < m_positions.size() ? m_positions.at(column) : -1;
    if (pos < 0)
        return field(row(r), column);
    return store::FieldValue::shownText(m_table.layout().fields.at(pos).type, field(row(r), column));
}

ActivityRowStyle ActivityList::style(int r) {
    const Row& x = row(r);
    return ActivityRowStyle::forRecord(field(x, m_kind), flag(x, m_regurge), flag(x, m_refused));
}

ActivityList::Details ActivityList::details(int r) {
    const Row& x = row(r);
    return {field(x, m_notes),     flag(x, m_regurge), flag(x, m_forceFeed), flag(x, m_overNight),
            flag(x, m_refused),    flag(x, m_scented), field(x, m_length),   field(x, m_weight)};
}

// Reads the row, loading it if needed, and returns its Id, Stamp, ClutchID, PairedWith and User2
// texts in that order.
ActivityList::Key ActivityList::key(int r) {
    const Row& x = row(r);
    return {field(x, m_id), field(x, m_stamp), field(x, m_clutchId), field(x, m_pairedWith),
            field(x, m_maleMorph)};
}

} // namespace tovan::activity
