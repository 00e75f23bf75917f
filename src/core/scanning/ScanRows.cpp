/*
 * Moves one station's scan rows between the scan table and ScanRow values and writes them as CSV
 * lines: read returns them in rowid order, append inserts a list in one transaction and remove
 * reports how many rows it deleted.
 */
#include "ScanRows.h"

#include "csv/CsvFormat.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

namespace tovan::scanning {

namespace {
// Empty text is written as NULL rather than as an empty string.
QVariant text(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}
} // namespace

QList<ScanRow> ScanRows::read(const QString& station) {
    QList<ScanRow> out;
    store::Statement st(m_db, QStringLiteral("SELECT Num, Station, Codeid, Act, Fstate, Refu, Qty, Male, Mmorph "
                                             "FROM scan WHERE Station = ? ORDER BY rowid"));
    st.bindAll({station});
    while (st.next()) {
        ScanRow r;
        r.num = st.value(0).toInt();
        r.station = st.value(1).toString();
        r.codeid = st.value(2).toString();
        r.act = st.value(3).toString();
        r.fstate = st.value(4).toString();
        r.refu = st.value(5).toString();
        r.qty = st.value(6).toInt();
        r.male = st.value(7).toString();
        r.mmorph = st.value(8).toString();
        out.append(r);
    }
    return out;
}

void ScanRows::append(const QList<ScanRow>& rows) {
    // All the inserts are committed together once the loop ends.
    store::Transaction tx(m_db);
    store::Statement st(m_db, QStringLiteral("INSERT INTO scan (Num, Station, Codeid, Act, Fstate, Refu, Qty, "
                                             "Male, Mmorph) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const ScanRow& r : rows) {
        // The one prepared insert is reset before each row is bound, so it serves the whole list.
        st.reset();
        st.bindAll({r.num, text(r.station), text(r.codeid), text(r.act), text(r.fstate), text(r.refu), r.qty,
                    text(r.male), text(r.mmorph)});
        st.next();
    }
    tx.commit();
}

int ScanRows::remove(const QString& station) {
    m_db.exec(QStringLiteral("DELETE FROM scan WHERE Station = ?"), {station});
    // The number of rows the database reports as changed by this delete.
    return m_db.changes();
}

QString ScanRows::csvHeader() {
    return QStringLiteral("Num,Station,Codeid,Act,Fstate,Refu,Qty,Male,Mmorph");
}

QString ScanRows::csvLine(const ScanRow& r) {
    QStringList cells;
    // Num and Qty are written as numbers, so a zero shows as 0; each text field goes to csvCell
    // with a flag saying whether it is empty.
    for (const QString& s : {QString::number(r.num), r.station, r.codeid, r.act, r.fstate, r.refu,
                             QString::number(r.qty), r.male, r.mmorph})
        cells << csv::csvCell(s, s.isEmpty());
    return cells.join(QLatin1Char(','));
}

} // namespace tovan::scanning
