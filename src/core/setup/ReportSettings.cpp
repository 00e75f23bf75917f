/*
 * Reads and writes the reports table. copyTemplates gives a computer its own copy of each template
 * row (Pc NULL or empty), rowsFor lists that computer's copies, and set changes one column of one
 * row. Edits go by rowid, so the rowids that rowsFor returns are what set expects.
 */
#include "ReportSettings.h"

#include "store/Database.h"
#include "store/Transaction.h"

namespace tovan::setup {

QString ReportSettings::fieldOf(Choice choice) {
    switch (choice) {
    case Choice::Printer: return QStringLiteral("Printer");
    case Choice::Orientation: return QStringLiteral("Orientation");
    case Choice::Preview: return QStringLiteral("Preview");
    }
    // Reached only for a value outside the three choices.
    return {};
}

QStringList ReportSettings::orientations() { return {QStringLiteral("orPortrait"), QStringLiteral("orLandscape")}; }
QStringList ReportSettings::previews() { return {QStringLiteral("Yes"), QStringLiteral("No")}; }

int ReportSettings::copyTemplates(const QString& computer) {
    // All reads and inserts run inside one transaction, committed only after the last insert.
    store::Transaction tx(m_db);
    const QList<QVariantList> templates = m_db.rows(
        QStringLiteral("SELECT Report, Printer, Orientation, Paper, Preview FROM reports "
                       "WHERE Pc IS NULL OR Pc = '' ORDER BY rowid"));
    int added = 0;
    for (const QVariantList& t : templates) {
        // Checked row by row: two templates of one group give one copy.
        const bool present =
            m_db.scalar(QStringLiteral("SELECT count(*) FROM reports WHERE Report IS ? AND Pc = ?"), {t.at(0), computer})
                .toInt() > 0;
        if (present)
            continue;
        // Paper is copied too, though Row does not carry it.
        m_db.exec(QStringLiteral("INSERT INTO reports (Report, Printer, Orientation, Paper, Preview, Pc) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {t.at(0), t.at(1), t.at(2), t.at(3), t.at(4), computer});
        ++added;
    }
    tx.commit();
    return added;
}

QList<ReportSettings::Row> ReportSettings::rowsFor(const QString& computer) {
    QList<Row> out;
    for (const QVariantList& r :
         m_db.rows(QStringLiteral("SELECT rowid, Report, Printer, Orientation, Preview FROM reports WHERE Pc = ? "
                                  "ORDER BY rowid"),
                   {computer}))
        out << Row{r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                   r.at(4).toString()};
    return out;
}

void ReportSettings::set(qint64 rowid, Choice choice, const QString& text) {
    // The column name comes from fieldOf and goes into the SQL text, since column names cannot be
    // bound; an empty text is stored as NULL.
    m_db.exec(QStringLiteral("UPDATE reports SET %1 = ? WHERE rowid = ?").arg(fieldOf(choice)),
              {text.isEmpty() ? QVariant() : QVariant(text), rowid});
}

} // namespace tovan::setup
