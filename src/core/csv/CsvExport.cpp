/*
 * Exports every carried table of the store to a folder of CSV files, one per table, with stored
 * bytes written as separate files that the cells name by relative path. exportAll walks
 * Catalogue::carriedTables in order, skips tables the store lacks, selects each table's fields in
 * layout order by rowid, and turns each value into a cell: null as an empty cell, bytes as a file
 * name, anything else as text.
 */
#include "CsvExport.h"

#include "CsvFormat.h"
#include "store/Catalogue.h"
#include "store/Statement.h"

#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <stdexcept>

namespace tovan::csv {

namespace {

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

// A recognisable extension, so the exported photos open in any picture viewer.
QString extensionFor(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral(".jpg");
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral(".png");
    if (bytes.startsWith("BM"))
        return QStringLiteral(".bmp");
    if (bytes.startsWith("GIF8"))
        return QStringLiteral(".gif");
    return QStringLiteral(".bin");
}

// QSaveFile writes to a temporary file and puts it under its name only on commit; a failed open, a
// short write or a failed commit throws with the path and Qt's error text.
void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

// Doubles get the shortest text that reads back to the same value, e.g. 0.1 as "0.1"; every other
// type uses QVariant's own text.
QString textOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return v.toString();
}

} // namespace

CsvExportSummary CsvExport::exportAll(store::Database& db, const QString& folder,
                                      const std::function<void(int, int)>& progress) {
    QDir dir(folder);
    // A folder that already holds anything, hidden entries included, is refused; mkpath then
    // creates a missing folder and also succeeds on an existing empty one.
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        fail(QStringLiteral("The folder %1 is not empty. Choose a new or empty folder for the export.")
                 .arg(QDir::toNativeSeparators(folder)));
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    const QString filesDir = dir.filePath(QLatin1String(FilesFolder));

    CsvExportSummary summary;
    const QList<store::TableDef>& tables = store::Catalogue::carriedTables();
    int done = 0;
    for (const store::TableDef& def : tables) {
        // Progress is reported before each table and counts skipped tables too, so done runs from
        // 0 to the catalogue size whether or not the store holds each table.
        if (progress)
            progress(done, int(tables.size()));
        ++done;
        if (!db.hasTable(def.sqlName))
            continue;
        const store::TableDef& layout = db.layout(def.sqlName);
        QStringList names;
        QStringList header;
        for (const store::FieldDef& f : layout.fields) {
            names << store::quoteIdentifier(f.name);
            header << csvCell(f.name);
        }
        const QString path = dir.filePath(def.sqlName + QStringLiteral(".csv"));
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            fail(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
        // The byte order mark makes spreadsheet programs read the file as UTF-8 rather than in
        // the computer's own code page, which garbles names outside ASCII.
        out.write("\xEF\xBB\xBF");
        out.write(csvLine(header).toUtf8());
        store::Statement st(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                    .arg(names.join(QLatin1String(", ")), store::quoteIdentifier(def.sqlName)));
        qint64 row = 0;
        while (st.next()) {
            ++row;
            QStringList cells;
            for (int c = 0; c < layout.fields.size(); ++c) {
                const QVariant v = st.value(c);
                // A value counts as bytes when the driver returns a byte array or when a non-null
                // value sits in an Image field. Row numbers count from 1 in rowid order per table,
                // so the third row's bytes in a field named Photo of master are written as
                // master-3-Photo plus the extension.
                const bool bytes = v.typeId() == QMetaType::QByteArray ||
                                   (!v.isNull() && layout.fields.at(c).type == store::FieldType::Image);
                if (v.isNull()) {
                    cells << csvCell(QString(), true);
                } else if (bytes) {
                    const QByteArray data = v.toByteArray();
                    const QString name = QStringLiteral("%1-%2-%3%4")
                                             .arg(def.sqlName)
                                             .arg(row)
                                             .arg(layout.fields.at(c).name, extensionFor(data));
                    // The files folder is created only with the first stored bytes, so an export
                    // without any has no such folder.
                    if (summary.files == 0 && !QDir().mkpath(filesDir))
                        fail(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(filesDir)));
                    writeFile(QDir(filesDir).filePath(name), data);
                    ++summary.files;
                    cells << csvCell(QLatin1String(FilesFolder) + QLatin1Char('/') + name);
                } else {
                    cells << csvCell(textOf(v));
                }
            }
            out.write(csvLine(cells).toUtf8());
        }
        // Only the commit puts the CSV file under its name; a throw before it leaves this table's
        // file unwritten.
        if (!out.commit())
            fail(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), out.errorString()));
        ++summary.tables;
        summary.rows += row;
    }
    if (progress)
        progress(int(tables.size()), int(tables.size()));
    return summary;
}

} // namespace tovan::csv
