/*
 * Runs the engine's integrity check, the store health report and a set of SQL queries for rules
 * between tables, turning each offending row into one readable line. collect runs a query and
 * passes each row's columns, as text, to fill, which places them in a message pattern. The
 * cross-table queries run only when master, master2 and mastercodes all exist. The code and
 * placement checks also skip any table or column the store lacks.
 */
#include "ConsistencyCheck.h"

#include "Statement.h"
#include "StoreHealth.h"

namespace tovan::store {

namespace {

// Fills %1..%9 in one pass, so a stored value holding "%2" stays as it is.
QString fill(const QString& pattern, const QStringList& values) {
    // Reads only one digit after %: %1 to %9 take values[0] to values[8]. %0, or a number past the
    // last column, gives an empty string, and a % before a non-digit is copied as it is. Example:
    // "animal %1 has %2" with values A7 and 0 gives "animal A7 has 0".
    QString out;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            out += values.value(pattern.at(i + 1).digitValue() - 1);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Each row of the query becomes one problem line, the columns filling %1, %2 ...
void collect(Database& db, QStringList& out, const QString& sql, const QString& pattern) {
    // Compiled here directly rather than through the statement cache. A NULL column becomes an
    // empty string through toString.
    Statement st(db, sql);
    while (st.next()) {
        QStringList values;
        for (int c = 0; c < st.columnCount(); ++c)
            values << st.value(c).toString();
        out << fill(pattern, values);
    }
}

} // namespace

QStringList checkConsistency(Database& db) {
    QStringList out;
    // integrity_check answers with a single ok row when the file is sound; every other row it
    // returns is one problem.
    for (const QVariantList& r : db.rows(QStringLiteral("PRAGMA integrity_check")))
        if (r.value(0).toString() != QLatin1String("ok"))
            out << QStringLiteral("integrity: %1").arg(r.value(0).toString());
    out << StoreHealth::problems(db);
    // The cross-table rules need their tables; a missing one is reported above.
    const QStringList missing = StoreHealth::missingTables(db);
    // If any of these three tables is missing, the check ends here, which also skips the code and
    // placement checks below.
    for (const char* t : {"master", "master2", "mastercodes"})
        if (missing.contains(QLatin1String(t)))
            return out;

    collect(db, out,
            QStringLiteral("SELECT m.Id, (SELECT count(*) FROM master2 s WHERE s.Id = m.Id) AS n FROM master m "
                           "WHERE n <> 1 ORDER BY m.Id"),
            QStringLiteral("animal %1 has %2 second-half rows in Master2.db (expected 1)"));
    collect(db, out,
            QStringLiteral("SELECT s.Id FROM master2 s WHERE NOT EXISTS (SELECT 1 FROM master m WHERE m.Id = s.Id) "
                           "ORDER BY s.Id"),
            QStringLiteral("Master2.db row %1 belongs to no animal"));
    collect(db, out,
            QStringLiteral("SELECT m.Id, (SELECT count(*) FROM mastercodes c WHERE c.Id = m.Id) AS n FROM master m "
                           "WHERE n <> 1 ORDER BY m.Id"),
            QStringLiteral("animal %1 has %2 scan codes in mastercodes.db (expected 1)"));
    collect(db, out,
            QStringLiteral("SELECT c.Code, c.Id FROM mastercodes c WHERE NOT EXISTS (SELECT 1 FROM master m WHERE "
                           "m.Id = c.Id) ORDER BY c.Code"),
            QStringLiteral("scan code %1 belongs to no animal (%2)"));
    // Each pair is a table and its code column. A code used by more than one row of the same table
    // is reported, and empty or NULL codes are ignored. Example: two clutch rows with barcode AB1
    // give "code AB1 is given 2 times in clutch".
    const QList<QPair<QString, QString>> codeColumns{{QStringLiteral("mastercodes"), QStringLiteral("Code")},
                                                     {QStringLiteral("rack"), QStringLiteral("code")},
                                                     {QStringLiteral("morph"), QStringLiteral("Code")},
                                                     {QStringLiteral("fooditems"), QStringLiteral("code")},
                                                     {QStringLiteral("clutch"), QStringLiteral("barcode")}};
    for (const auto& [table, field] : codeColumns) {
        if (missing.contains(table) || !db.hasColumn(table, field))
            continue;
        collect(db, out,
                QStringLiteral("SELECT %2, count(*) FROM %1 WHERE coalesce(%2, '') <> '' GROUP BY %2 "
                               "HAVING count(*) > 1 ORDER BY %2")
                    .arg(quoteIdentifier(table), quoteIdentifier(field)),
                QStringLiteral("code %1 is given %2 times in ") + table);
    }
    // Runs only when tubs exists and master has a rackid column. Placement is checked from both
    // sides: an animal naming a rack and tub that does not list it, and a tub listing an animal
    // whose record names another place or none.
    if (!missing.contains(QStringLiteral("tubs")) && db.hasColumn(QStringLiteral("master"), QStringLiteral("rackid"))) {
        collect(db, out,
                QStringLiteral("SELECT m.Id, m.rackid, m.tubid FROM master m WHERE coalesce(m.rackid, '') <> '' AND "
                               "NOT EXISTS (SELECT 1 FROM tubs t WHERE t.Rackid = m.rackid AND t.Tubid = m.tubid "
                               "AND t.Animalid = m.Id) ORDER BY m.Id"),
                QStringLiteral("animal %1 is placed in rack %2 tub %3, but that tub does not hold it"));
        collect(db, out,
                QStringLiteral("SELECT t.Animalid, t.Rackid, t.Tubid FROM tubs t WHERE coalesce(t.Animalid, '') <> '' "
                               "AND NOT EXISTS (SELECT 1 FROM master m WHERE m.Id = t.Animalid AND m.rackid = "
                               "t.Rackid AND m.tubid = t.Tubid) ORDER BY t.Rackid, t.Tubid"),
                QStringLiteral("rack %2 tub %3 holds %1, but the animal record does not say so"));
    }
    return out;
}

} // namespace tovan::store
