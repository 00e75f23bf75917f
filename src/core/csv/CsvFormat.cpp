/*
 * Writes and reads CSV text: csvCell and csvLine build rows for export, and parseCsv turns a whole
 * file back into rows of cells that remember whether each was quoted, so import can tell an absent
 * value from an empty text.
 */
#include "CsvFormat.h"

#include <stdexcept>

namespace tovan::csv {

// A null value is written as nothing, while an empty text reaches the quoting branch and becomes
// "". Quotes are doubled inside the quoted form: say "hi" becomes "say ""hi""".
QString csvCell(const QString& text, bool isNull) {
    if (isNull)
        return QString();
    if (!text.isEmpty() && !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList& cells) {
    return cells.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

QList<CsvRow> parseCsv(const QString& text) {
    QList<CsvRow> rows;
    const qsizetype n = text.size();
    // line counts physical lines, line breaks inside quoted values included, so each row's line is
    // where it starts in the file.
    qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    int line = 1;
    auto fail = [&](const char* what) {
        throw std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(QLatin1String(what)).toStdString());
    };
    while (i < n) {
        CsvRow row;
        row.line = line;
        for (;;) {
            CsvCell cell;
            if (i < n && text.at(i) == QLatin1Char('"')) {
                cell.quoted = true;
                const int opened = line; // named where the quote opened, not where the file ends
                ++i;
                for (;;) {
                    if (i >= n) {
                        line = opened;
                        fail("a quoted value is not closed");
                    }
                    const QChar c = text.at(i++);
                    // A doubled quote inside a quoted value stands for one quote; a single quote
                    // closes the value.
                    if (c == QLatin1Char('"')) {
                        if (i < n && text.at(i) == QLatin1Char('"')) {
                            cell.text += c;
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == QLatin1Char('\n'))
                        ++line;
                    cell.text += c;
                }
                if (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r') &&
                    text.at(i) != QLatin1Char('\n'))
                    fail("text follows a closing quote");
            } else {
                const qsizetype start = i;
                while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r') &&
                       text.at(i) != QLatin1Char('\n')) {
                    if (text.at(i) == QLatin1Char('"'))
                        fail("a quote inside an unquoted value");
                    ++i;
                }
                cell.text = text.mid(start, i - start);
            }
            row.cells << cell;
            if (i < n && text.at(i) == QLatin1Char(',')) {
                ++i;
                continue;
            }
            break;
        }
        // An empty line gives a row with one null cell; a final line break ends the loop without
        // an extra row.
        if (i < n && text.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < n && text.at(i) == QLatin1Char('\n'))
            ++i;
        ++line;
        rows << row;
    }
    return rows;
}

} // namespace tovan::csv
