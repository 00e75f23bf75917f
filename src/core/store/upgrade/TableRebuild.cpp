/*
 * Brings an existing table to its declared layout by building a copy and swapping it in, or
 * creates the table when it is absent.
 */
#include "TableRebuild.h"

namespace tovan::store {

void rebuildTable(Database& db, const TableDef& def, const QStringList& addedBy) {
    // No old table: it is created straight from the declaration, with the predicate choosing
    // fields by their adding step, and there are no rows to copy.
    if (!db.hasTable(def.sqlName)) {
        db.createTable(def, [&](const FieldDef& f) { return addedBy.contains(f.addedBy); });
        db.createIndexes(def);
        return;
    }
    const TableDef old = db.layout(def.sqlName);
    TableDef target = def;
    target.fields.clear();
    // A declared field is kept when its step is in addedBy or the old table already has it. For
    // example, with declared A, B (step 19) and C (step 22), old columns A and X, and addedBy
    // {19}, the target is A, B and then X.
    for (const FieldDef& f : def.fields)
        if (addedBy.contains(f.addedBy) || old.fieldIndex(f.name) >= 0)
            target.fields << f;
    for (const FieldDef& f : old.fields)
        if (target.fieldIndex(f.name) < 0) {
            FieldDef extra = f;
            // A column the declaration does not name is kept so its values survive, but it is no
            // longer required.
            extra.required = false;
            target.fields << extra;
        }

    // Only columns present in both tables are copied; new fields such as B above start empty in
    // every row.
    QStringList common;
    for (const FieldDef& f : target.fields)
        if (old.fieldIndex(f.name) >= 0)
            common << quoteIdentifier(f.name);
    const QString temp = QStringLiteral("temp") + def.sqlName;
    // Clears any table already holding the temporary name, so createTable under that name can
    // succeed.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(temp)));
    db.createTable(target, {}, temp);
    const QString cols = common.join(QLatin1String(", "));
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                .arg(quoteIdentifier(temp), cols, quoteIdentifier(def.sqlName)));
    db.exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(def.sqlName)));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(temp), quoteIdentifier(def.sqlName)));
    // The table under this name has just been replaced, so layouts read before the swap no longer
    // describe it.
    db.forgetLayouts();
    db.createIndexes(def);
}

} // namespace tovan::store
