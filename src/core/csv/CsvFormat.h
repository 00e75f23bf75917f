#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::csv {

// One cell as read: an empty unquoted cell is an absent value, a quoted "" an empty text.
struct CsvCell {
    QString text;
    bool quoted = false;
    bool isNull() const { return !quoted && text.isEmpty(); }
};

struct CsvRow {
    QList<CsvCell> cells;
    int line = 0; // where the row starts, from 1
};

// RFC 4180: quoted when it holds a comma, a quote or a line break, and always when empty, so an
// empty text stays apart from an absent value (written as nothing).
QString csvCell(const QString& text, bool isNull = false);
// A row of cells ended by CR LF.
QString csvLine(const QStringList& cells);

// Parses a whole file. Accepts CR LF or LF between rows and a UTF-8 byte order mark.
// Throws std::runtime_error naming the line of a quote left open or a stray quote.
QList<CsvRow> parseCsv(const QString& text);

} // namespace tovan::csv
