/*
 * Gives every engine one shared way to run a catalogue query: prepare it, bind the parameters, and
 * copy out every row.
 */
#include "Connection.h"

namespace tovan::store::engine {

QList<QVariantList> Connection::query(const QString& sql, const QVariantList& params) {
    const std::unique_ptr<Cursor> c = prepare(sql);
    // The list is 0-based and cursor parameters are 1-based, hence i + 1.
    for (int i = 0; i < params.size(); ++i)
        c->bind(i + 1, params.at(i));
    QList<QVariantList> out;
    while (c->next()) {
        QVariantList row;
        for (int i = 0; i < c->columnCount(); ++i)
            row << c->value(i);
        out << row;
    }
    return out;
}

} // namespace tovan::store::engine
