/*
 * Runs the Find window's search as one narrow query that keeps, for each matching animal, only the
 * master rowid, the joined master2 rowid, Id and Name. It then prepares a second statement that
 * reads a whole row on demand from those two rowids. run must come before rowTexts can return
 * anything, since run fills m_rows and builds the row reader, and close drops both. The
 * incremental-search helpers scan the kept Id or Name according to the sort of the last run.
 * readChoices and writeChoices keep the sort and filter type in fs.ini in the program folder.
 */
#include "AnimalSearch.h"

#include "store/Database.h"
#include "store/FieldValue.h"
#include "store/FilterExpression.h"
#include "store/Statement.h"

#include <QDate>
#include <stdexcept>

namespace tovan::search {

namespace {

using Where = app::SettingsFiles::Where;
using records::CollectionFilter;

const QString choicesFile = QStringLiteral("fs.ini");

// Qualifies a field with a table alias, quoting only the field name: alias "m" and field Sex give
// m. followed by the quoted Sex.
QString col(const QString& alias, const QString& field) {
    return alias + QLatin1Char('.') + store::quoteIdentifier(field);
}

// The main window's filter text. Only one hide item can be checked; were there several, the last
// of the three would win, as it does for every list that follows the main window's filter.
QString collectionFilterText(const CollectionFilter& filter) {
    // The loop returns on the first checked item in the order HideInactives, HideDeceased,
    // HideSold, so the text always comes from a fresh filter with at most one item clicked.
    for (const auto item :
         {CollectionFilter::HideInactives, CollectionFilter::HideDeceased, CollectionFilter::HideSold}) {
        if (filter.checked(item)) {
            CollectionFilter only;
            only.click(item);
            return only.filterText();
        }
    }
    // With no hide item checked, run passes this empty text to FilterExpression::parse as it is.
    return {};
}

QString sexLetter(SexFilter sex) {
    switch (sex) {
    case SexFilter::Male:
        return QStringLiteral("M");
    case SexFilter::Female:
        return QStringLiteral("F");
    case SexFilter::Unsexed:
        return QStringLiteral("U");
    // run checks for ShowAll before calling, so this empty result is only reached by a direct
    // call.
    case SexFilter::ShowAll:
        break;
    }
    return {};
}

} // namespace

AnimalSearch::AnimalSearch(store::Database& db) : m_db(db) {}

AnimalSearch::~AnimalSearch() = default;

QString AnimalSearch::showAll() {
    return QStringLiteral("Show All");
}

QStringList AnimalSearch::filterList(FilterType type) {
    const bool bySpecies = type == FilterType::SpeciesName;
    // The two columns swap with the type, so column 0 is always the one the list shows and the one
    // the rows are ordered by first.
    const QString first = bySpecies ? QStringLiteral("\"Species\"") : QStringLiteral("\"CommonName\"");
    const QString second = bySpecies ? QStringLiteral("\"CommonName\"") : QStringLiteral("\"Species\"");
    QStringList out{showAll()};
    // A species with several common names is listed once per common name, and the reverse.
    store::Statement st(
        m_db, QStringLiteral("SELECT DISTINCT %1, %2 FROM master ORDER BY %1, %2").arg(first, second));
    while (st.next())
        out << st.value(0).toString();
    return out;
}

void AnimalSearch::run(const SearchCriteria& criteria, const CollectionFilter& collection) {
    // The year is checked only when yearOn is set, so a year of 0 with yearOn off is accepted and
    // ignored.
    if (criteria.yearOn && (criteria.year < 1000 || criteria.year > 9999))
        throw std::invalid_argument(
            QStringLiteral("The year must be a whole number from 1000 to 9999.").toStdString());

    QStringList where;
    QVariantList params;

    // The collection filter narrows the master rows exactly as the main window's cursor does.
    const store::TableDef masterLayout = m_db.layout(QStringLiteral("master"));
    const store::FilterExpression hide =
        store::FilterExpression::parse(collectionFilterText(collection), masterLayout, m_db.dateTextFormat());
    // Parameters must follow placeholder order: the hide filter's come first because its SQL sits
    // in the subquery, ahead of the name, sex and year placeholders in the outer WHERE.
    params << hide.params();

    if (criteria.listText != showAll()) {
        const QString field = criteria.filterType == FilterType::SpeciesName ? QStringLiteral("Species")
                                                                             : QStringLiteral("CommonName");
        if (criteria.listText.isEmpty()) {
            // An empty entry stands for the animals with no name of that kind.
            where << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col(QStringLiteral("m"), field));
        } else {
            where << col(QStringLiteral("m"), field) + QLatin1String(" = ?");
            params << criteria.listText;
        }
    }
    if (criteria.sex != SexFilter::ShowAll) {
        where << col(QStringLiteral("m"), QStringLiteral("Sex")) + QLatin1String(" = ?");
        params << sexLetter(criteria.sex);
    }
    if (criteria.yearOn) {
        where << col(QStringLiteral("m"), QStringLiteral("DOB")) + QLatin1String(" BETWEEN ? AND ?");
        // A year of 1987 binds 1987-01-01 and 1987-12-31, and BETWEEN includes both ends.
        params << QDate(criteria.year, 1, 1) << QDate(criteria.year, 12, 31);
    }

    // With any filter only animals with both halves are listed; without, every master row.
    const QString join = where.isEmpty() ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN");
    // One animal can have several master2 rows, so s.rowid is the last key and keeps those rows in
    // a fixed order under equal names or ids.
    const QString order = criteria.sort == SortOrder::ByName ? QStringLiteral("m.\"Name\", m.\"Id\", s.rowid")
                                                             : QStringLiteral("m.\"Id\", s.rowid");
    // The subquery exposes master's rowid as tovan_rowid so the outer query can read it through
    // the alias; with no criteria the outer WHERE becomes TRUE.
    const QString sql =
        QStringLiteral("SELECT m.tovan_rowid, s.rowid, m.\"Id\", m.\"Name\" "
                       "FROM (SELECT rowid AS tovan_rowid, * FROM master WHERE %1) m "
                       "%2 master2 s ON s.\"Id\" = m.\"Id\" WHERE %3 ORDER BY %4")
            .arg(hide.sql(), join, where.isEmpty() ? QStringLiteral("TRUE") : where.join(QLatin1String(" AND ")),
                 order);

    QList<Row> rows;
    store::Statement st(m_db, sql);
    st.bindAll(params);
    while (st.next()) {
        Row r;
        r.master = st.value(0).toLongLong();
        // Under LEFT JOIN an animal without a master2 row gets NULL here; hasMaster2 records that,
        // since toLongLong alone would give an ordinary-looking 0.
        r.hasMaster2 = !st.isNull(1);
        r.master2 = st.value(1).toLongLong();
        r.id = st.value(2).toString();
        r.name = st.value(3).toString();
        rows << r;
    }

    // Anything that throws before this line leaves the previous result and sort in place.
    m_rows = std::move(rows);
    m_sort = criteria.sort;
    prepareRowReader();
}

// Rebuilt on every run, so a change of either table's layout is picked up. The reader binds ?1 to
// a master rowid and ?2 to a master2 rowid; a NULL ?2 matches no master2 row, so those columns
// read NULL.
void AnimalSearch::prepareRowReader() {
    const store::TableDef master = m_db.layout(QStringLiteral("master"));
    const store::TableDef master2 = m_db.layout(QStringLiteral("master2"));
    m_fields = master.fields;
    m_fields << master2.fields;
    m_masterFieldCount = int(master.fields.size());

    QStringList names;
    QStringList select;
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString& field = m_fields.at(i).name;
        const bool second = i >= m_masterFieldCount;
        QString shown = field;
        // A master2 field whose name master already has is shown with "_1": if both tables have
        // Id, master2's becomes Id_1.
        if (second && master.fieldIndex(field) >= 0)
            shown += QLatin1String("_1");
        names << shown;
        select << col(second ? QStringLiteral("s") : QStringLiteral("m"), field);
    }
    m_columnNames = names;
    m_rowReader = std::make_unique<store::Statement>(
        m_db, QStringLiteral("SELECT %1 FROM master m LEFT JOIN master2 s ON s.rowid = ?2 WHERE m.rowid = ?1")
                  .arg(select.join(QLatin1String(", "))));
}

void AnimalSearch::close() {
    m_rows.clear();
    m_rowReader.reset();
}

QString AnimalSearch::id(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).id : QString();
}

QString AnimalSearch::name(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).name : QString();
}

// Returns an empty list for a bad row or before any run; otherwise one text per field, with every
// text empty when the master row is no longer found.
QStringList AnimalSearch::rowTexts(int row) {
    QStringList out;
    if (!m_rowReader || row < 0 || row >= m_rows.size())
        return out;
    const Row& r = m_rows.at(row);
    // The statement is reset before binding and again after reading, so no call leaves it part way
    // through a step.
    m_rowReader->reset();
    m_rowReader->bind(1, r.master);
    m_rowReader->bind(2, r.hasMaster2 ? QVariant(r.master2) : QVariant());
    const bool found = m_rowReader->next();
    for (int c = 0; c < m_fields.size(); ++c)
        out << (found
                    ? store::FieldValue::shownText(m_fields.at(c), m_rowReader->value(c), m_db.dateTextFormat())
                    : QString());
    m_rowReader->reset();
    return out;
}

// Uses the sort kept from the last run, not any newer criteria; by name, "ab" matches a row named
// "Abby".
int AnimalSearch::firstMatch(const QString& text) const {
    const bool byName = m_sort == SortOrder::ByName;
    for (int i = 0; i < m_rows.size(); ++i)
        if ((byName ? m_rows.at(i).name : m_rows.at(i).id).startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

// Example: before "Ab", after "Abx", no row starting with "Abx" but one with "Ab" gives {"Ab",
// -1}. An empty box gives row 0, or -1 when the result is empty.
IncrementalStep AnimalSearch::incremental(const QString& before, const QString& after) const {
    if (after.isEmpty())
        return {QString(), m_rows.isEmpty() ? -1 : 0};
    if (const int row = firstMatch(after); row >= 0)
        return {after, row};
    // Back to the last text that matched. When even that text matches nothing (the rows changed
    // under it) there is nothing better to return to.
    if (before.isEmpty() || firstMatch(before) >= 0)
        return {before, -1};
    return {after, -1};
}

FindChoices AnimalSearch::readChoices(const app::SettingsFiles& files) {
    const auto lines = files.lines(Where::Program, choicesFile);
    if (!lines) {
        // A missing file is written with the defaults at once, so a failed write throws from
        // readChoices as well.
        writeChoices(files, {});
        return {};
    }
    // Only 0 and 1 are ever written; anything else is a hand edit and gets the default.
    const auto item = [&](int n) {
        bool ok = false;
        // QStringList::value returns an empty string for a missing line, which fails toInt and so
        // reads as 0.
        const int v = lines->value(n).trimmed().toInt(&ok);
        return ok && (v == 0 || v == 1) ? v : 0;
    };
    // Items 0 and 1 map straight to ById or ByName and SpeciesName or CommonName.
    return {SortOrder(item(0)), FilterType(item(1))};
}

void AnimalSearch::writeChoices(const app::SettingsFiles& files, const FindChoices& choices) {
    files.writeLines(Where::Program, choicesFile,
                     {QString::number(int(choices.sort)), QString::number(int(choices.filterType))});
}

} // namespace tovan::search
