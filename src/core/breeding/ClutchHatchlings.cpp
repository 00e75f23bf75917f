/*
 * Lists the animals of one clutch as text. columnsOf builds the column list from Master.db's
 * fields, then Master2.db's; columns() and of() both use it, so the header and the rows keep the
 * same order. ids() gives just the matching Master2 IDs.
 */
#include "ClutchHatchlings.h"

#include "store/Database.h"
#include "store/FieldValue.h"

namespace tovan::breeding {

namespace {

// Fields copied: the layouts are cached in a hash that may move them.
struct Column {
    // Held by value so it outlives any rehash of the layout cache.
    store::FieldDef field;
    // The select expression: the table alias m. or m2. before the quoted field name.
    QString select;
};

QList<Column> columnsOf(store::Database& db) {
    QList<Column> out;
    for (const store::FieldDef& f : db.layout(QStringLiteral("Master.db")).fields)
        out << Column{f, QStringLiteral("m.") + store::quoteIdentifier(f.name)};
    for (const store::FieldDef& f : db.layout(QStringLiteral("Master2.db")).fields)
        if (f.name.compare(QLatin1String("Id"), Qt::CaseInsensitive) != 0)
            out << Column{f, QStringLiteral("m2.") + store::quoteIdentifier(f.name)};
    return out;
}

} // namespace

QStringList ClutchHatchlings::columns() {
    QStringList names;
    for (const Column& c : columnsOf(m_db))
        names << c.field.name;
    return names;
}

ClutchHatchlings::Grid ClutchHatchlings::of(const QString& clutchId) {
    const QList<Column> cols = columnsOf(m_db);
    Grid grid;
    QStringList selects;
    for (const Column& c : cols) {
        grid.columns << c.field.name;
        selects << c.select;
    }
    // The header is already filled, so an empty clutch ID still gives a grid with columns and no
    // rows.
    if (clutchId.isEmpty())
        return grid;
    const QList<QVariantList> rows =
        m_db.rows(QStringLiteral("SELECT %1 FROM master m JOIN master2 m2 ON m2.Id = m.Id WHERE m2.ClutchID = ? "
                                 "ORDER BY m.Id")
                      .arg(selects.join(QLatin1String(", "))),
                  {clutchId});
    for (const QVariantList& row : rows) {
        QStringList texts;
        for (qsizetype i = 0; i < cols.size(); ++i)
            texts << store::FieldValue::shownText(cols.at(i).field, row.value(i), m_db.dateTextFormat());
        grid.rows << texts;
    }
    return grid;
}

QStringList ClutchHatchlings::ids(const QString& clutchId) {
    QStringList out;
    if (clutchId.isEmpty())
        return out;
    // There is no ORDER BY, so the order is whatever the query returns.
    for (const QVariantList& row : m_db.rows(QStringLiteral("SELECT Id FROM master2 WHERE ClutchID = ?"), {clutchId}))
        out << row.first().toString();
    return out;
}

} // namespace tovan::breeding
