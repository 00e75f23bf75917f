/*
 * Loads a folder of CSV files written by CsvExport back into an empty store. importAll picks the
 * files that name a carried table present in the store and refuses a store that already holds
 * animals or activity records. It reads and decodes every file first, asking the prompter about
 * non-UTF-8 text, and only then opens one transaction in which importTable empties each table and
 * inserts its rows. Byte cells are read back from the files folder through bytesFor.
 */
#include "CsvImport.h"

#include "CsvExport.h"
#include "CsvFormat.h"
#include "app/Prompter.h"
#include "store/Catalogue.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "text/TextBytes.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace tovan::csv {

namespace {

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

// A cell of a bytes column names a file in the files folder, and nothing outside it.
QByteArray bytesFor(const QDir& dir, const QString& cell, const QString& where) {
    // Only a single name directly under "files/" is accepted: "files/master-3-Photo.jpg" passes,
    // while a name holding a slash or backslash, "." or "..", or a cell without the prefix is
    // refused, so the read stays inside the files folder.
    const QString prefix = QLatin1String(CsvExport::FilesFolder) + QLatin1Char('/');
    const QString name = cell.startsWith(prefix) ? cell.mid(prefix.size()) : QString();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        fail(QStringLiteral("%1: \"%2\" does not name a file in the %3 folder.")
                 .arg(where, cell, QLatin1String(CsvExport::FilesFolder)));
    const QString path = dir.filePath(prefix + name);
    if (!QFile::exists(path))
        fail(QStringLiteral("%1: the file %2 is missing.").arg(where, QDir::toNativeSeparators(path)));
    return readFile(path);
}

// The file's text: UTF-8 (with or without a byte order mark) or UTF-16 with one as it is;
// anything else only as Windows-1252 and only when the keeper says so, never with bytes replaced.
QString readText(const QDir& dir, const QString& fileName, app::Prompter& prompter) {
    const QByteArray bytes = readFile(dir.filePath(fileName));
    qsizetype bad = -1;
    // sniff gives the encoding and an offset that lineAt turns into the line named in the question
    // and the refusal. The question defaults to No, and a No throws before any table is touched.
    const text::Encoding encoding = text::sniff(bytes, &bad);
    if (encoding == text::Encoding::Windows1252) {
        const int line = text::lineAt(bytes, bad);
        if (!prompter.confirm(QStringLiteral("%1 is not UTF-8 text: line %2 holds characters in another encoding. "
                                             "Spreadsheet programs often save CSV files as Windows-1252 (Western "
                                             "European). Read %1 as Windows-1252?")
                                  .arg(fileName)
                                  .arg(line),
                              app::Prompter::Default::No))
            fail(QStringLiteral("%1, line %2: the text is not UTF-8, and it was not to be read as Windows-1252. "
                                "Nothing was imported. Save the file as \"CSV UTF-8\" and import again.")
                     .arg(fileName)
                     .arg(line));
    }
    return text::decode(bytes, encoding);
}

qint64 importTable(store::Database& db, const QDir& dir, const store::TableDef& def, const QString& text, int& files) {
    const QString fileName = def.sqlName + QStringLiteral(".csv");
    QList<CsvRow> rows;
    try {
        rows = parseCsv(text);
    } catch (const std::runtime_error& e) {
        fail(QStringLiteral("%1, %2").arg(fileName, QString::fromUtf8(e.what())));
    }
    if (rows.isEmpty())
        fail(QStringLiteral("%1 has no header row.").arg(fileName));
    const store::TableDef& layout = db.layout(def.sqlName);
    QList<const store::FieldDef*> fields;
    QStringList columns;
    // Header cells are matched to layout fields case-insensitively; an unknown or repeated field
    // stops the import. Fields the header leaves out are not named in the INSERT, so the table's
    // own defaults fill them.
    for (const CsvCell& h : rows.first().cells) {
        const store::FieldDef* field = nullptr;
        for (const store::FieldDef& f : layout.fields)
            if (f.name.compare(h.text, Qt::CaseInsensitive) == 0)
                field = &f;
        if (!field)
            fail(QStringLiteral("%1: the table has no field \"%2\".").arg(fileName, h.text));
        if (fields.contains(field))
            fail(QStringLiteral("%1: the field \"%2\" is named twice.").arg(fileName, h.text));
        fields << field;
        columns << store::quoteIdentifier(field->name);
    }
    // The table's existing rows are deleted first, so the file replaces them; this runs inside the
    // caller's transaction.
    db.exec(QStringLiteral("DELETE FROM %1").arg(store::quoteIdentifier(def.sqlName)));
    store::Statement insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(store::quoteIdentifier(def.sqlName), columns.join(QLatin1String(", ")),
                                         QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", "))));
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows.at(r);
        const QString where = QStringLiteral("%1, line %2").arg(fileName).arg(row.line);
        // Every row must have exactly as many cells as the header; a blank line parses as one cell
        // and is refused unless the header names a single field.
        if (row.cells.size() != fields.size())
            fail(QStringLiteral("%1: %2 values where the header names %3.")
                     .arg(where)
                     .arg(row.cells.size())
                     .arg(fields.size()));
        insert.reset();
        for (qsizetype c = 0; c < fields.size(); ++c) {
            const CsvCell& cell = row.cells.at(c);
            QVariant value;
            // A null cell binds a null value and a quoted empty cell an empty text. Image fields
            // read the named file and add to the caller's file count; other values go in as text.
            if (!cell.isNull()) {
                if (fields.at(c)->type == store::FieldType::Image) {
                    value = bytesFor(dir, cell.text, where);
                    ++files;
                } else {
                    value = cell.text;
                }
            }
            insert.bind(int(c) + 1, value);
        }
        // An engine refusal of a row is rethrown with the file and line it came from.
        try {
            insert.next();
        } catch (const store::StoreError& e) {
            fail(QStringLiteral("%1: %2").arg(where, e.message()));
        }
    }
    // The header row is not counted.
    return rows.size() - 1;
}

} // namespace

CsvImportSummary CsvImport::importAll(store::Database& db, const QString& folder, app::Prompter& prompter,
                                      const std::function<void(int, int)>& progress) {
    const QDir dir(folder);
    if (!dir.exists())
        fail(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    CsvImportSummary summary;
    QList<const store::TableDef*> present;
    // Files are taken in name order; chopped(4) drops ".csv" before the catalogue lookup, and the
    // exact comparison keeps a file only when its name is the table's SQL name plus ".csv" as
    // written. Everything else is listed in ignored rather than refused.
    for (const QString& name : dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        const store::TableDef* def = store::Catalogue::findCarried(name.chopped(4));
        if (def && name == def->sqlName + QStringLiteral(".csv") && db.hasTable(def->sqlName))
            present << def;
        else
            summary.ignored << name;
    }
    if (present.isEmpty())
        fail(QStringLiteral("The folder %1 holds no table files (master.csv, activity.csv, ...).")
                 .arg(QDir::toNativeSeparators(folder)));
    // Only master and activity are counted: other tables may already hold rows, which importTable
    // then replaces.
    if (db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM master) + (SELECT count(*) FROM activity)")).toLongLong() > 0)
        fail(QStringLiteral("This data folder already holds animals or activity records. "
                            "Import into a new, empty data folder."));
    // Every file is read, and any question asked, before the store is locked for writing.
    QStringList texts;
    // texts is filled in the same order as present, so texts.at(done) below is the decoded text of
    // the table being imported.
    for (const store::TableDef* def : present)
        texts << readText(dir, def->sqlName + QStringLiteral(".csv"), prompter);
    store::Transaction tx(db);
    int done = 0;
    for (const store::TableDef* def : present) {
        if (progress)
            progress(done, int(present.size()));
        summary.rows += importTable(db, dir, *def, texts.at(done), summary.files);
        ++done;
        ++summary.tables;
    }
    tx.commit();
    if (progress)
        progress(int(present.size()), int(present.size()));
    return summary;
}

} // namespace tovan::csv
