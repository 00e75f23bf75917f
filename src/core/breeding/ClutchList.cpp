/*
 * Serves the clutch records window. openingRange and saveRange read and write the date range kept
 * in a settings file, and read builds a query joining each clutch to its female's Master record
 * with bound filters. filterValues fills the filter choices. read renders every value as text with
 * the store's date form, keeping column names, selected fields and row cells in one order.
 */
#include "ClutchList.h"

#include "app/SettingsFiles.h"
#include "store/Database.h"
#include "store/FieldValue.h"

namespace tovan::breeding {

QString ClutchList::showAll() {
    return QStringLiteral("Show All");
}

QString ClutchList::rangeFile() {
    return QStringLiteral("cdate1.ini");
}

std::pair<QDate, QDate> ClutchList::openingRange(const app::SettingsFiles& files, const QString& dateFormat,
                                                 const QDate& today) {
    // The default is a year up to today; addYears moves 29 February to 28 February.
    std::pair<QDate, QDate> range{today.addYears(-1), today};
    using Where = app::SettingsFiles::Where;
    const auto lines = files.lines(Where::Program, rangeFile());
    // A missing file or fewer than two lines keeps the default.
    if (!lines || lines->size() < 2)
        return range;
    const QDate from = QDate::fromString(lines->at(0).trimmed(), dateFormat);
    const QDate to = QDate::fromString(lines->at(1).trimmed(), dateFormat);
    // A file from another date form is passed over rather than misread.
    if (from.isValid() && to.isValid())
        range = {from, to};
    return range;
}

void ClutchList::saveRange(const app::SettingsFiles& files, const QString& dateFormat, const QDate& from,
                           const QDate& to) {
    // Written in the same date form that openingRange reads with, so the range round-trips.
    files.writeLines(app::SettingsFiles::Where::Program, rangeFile(),
                     {from.toString(dateFormat), to.toString(dateFormat)});
}

ClutchList::Grid ClutchList::read(const Query& query) {
    const store::TableDef& clutch = m_db.layout(QStringLiteral("clutch"));
    const store::TableDef& master = m_db.layout(QStringLiteral("master"));
    Grid grid;
    QStringList select;
    QList<const store::FieldDef*> fields;
    for (const store::FieldDef& f : clutch.fields) {
        grid.columns << f.name;
        select << QStringLiteral("c.") + store::quoteIdentifier(f.name);
        // One pointer into the cached layouts per selected column, so cell i of a row is rendered
        // with fields[i].
        fields << &f;
    }
    for (const store::FieldDef& f : master.fields) {
        // A female field whose name the clutch also has is headed "Master." plus the name, so no
        // two headers match.
        grid.columns << (clutch.field(f.name) ? QStringLiteral("Master.") + f.name : f.name);
        select << QStringLiteral("m.") + store::quoteIdentifier(f.name);
        fields << &f;
    }
    // indexOf gives -1 when no column has that name.
    grid.femaleIdColumn = int(grid.columns.indexOf(QStringLiteral("FemaleID")));
    grid.clutchIdColumn = int(grid.columns.indexOf(QStringLiteral("ClutchID")));

    QStringList where;
    QVariantList params;
    if (query.from.isValid()) {
        where << QStringLiteral("c.Date >= ?");
        // Dates are bound as ISO text and compared with >= and <=, so both ends are included: the
        // same day for from and to gives that day's clutches.
        params << query.from.toString(Qt::ISODate);
    }
    if (query.to.isValid()) {
        where << QStringLiteral("c.Date <= ?");
        params << query.to.toString(Qt::ISODate);
    }
    if (!query.value.isEmpty() && query.value != showAll()) {
        where << (query.type == FilterType::SpeciesName ? QStringLiteral("m.Species = ?")
                                                        : QStringLiteral("m.CommonName = ?"));
        params << query.value;
    }
    const QString sql =
        QStringLiteral("SELECT %1 FROM clutch c JOIN master m ON m.Id = c.FemaleID %2 ORDER BY c.Date, c.rowid")
            .arg(select.join(QLatin1String(", ")),
                 where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QLatin1String(" AND ")));
    for (const QVariantList& row : m_db.rows(sql, params)) {
        QStringList texts;
        for (int i = 0; i < row.size(); ++i)
            texts << store::FieldValue::shownText(*fields.at(i), row.at(i), m_db.dateTextFormat());
        grid.rows << texts;
    }
    return grid;
}

QStringList ClutchList::filterValues(FilterType type) {
    // DISTINCT covers both columns, so a value paired with two different second values appears
    // twice; only the first column is kept.
    const QString sql = type == FilterType::SpeciesName
                            ? QStringLiteral("select distinct species, commonname from master order by species asc")
                            : QStringLiteral("select distinct commonname, species from master order by commonname asc");
    // "Show All" heads the list, matching the value read treats as no filter.
    QStringList values{showAll()};
    for (const QVariantList& row : m_db.rows(sql))
        values << row.first().toString();
    return values;
}

} // namespace tovan::breeding
