/*
 * Turns the tokens and settings of one report-file line into typed values: lengths in points,
 * whole and non-negative numbers, one-word settings, Table.Field references and colours. Each
 * reader checks the token's kind and form. On a mismatch it hands the line the token or setting
 * column with a message, so the error points at what was written. lengths and color build on
 * length and word.
 */
#include "ReportFileValues.h"

#include <QRegularExpression>

namespace tovan::reports {

using Token = ReportFileLine::Token;

double ReportFileValues::length(const ReportFileLine& line, const Token& t) {
    static const QRegularExpression re(QStringLiteral("^(-?(?:\\d+\\.?\\d*|\\.\\d+))(in|mm|cm|pt)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(t.text);
    if (t.kind != Token::Kind::Word || !m.hasMatch())
        line.fail(t, QStringLiteral("\"%1\" is not a length (inches, or a number with in, mm, cm or pt).").arg(t.text));
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    if (unit == QLatin1String("mm"))
        return v * 72.0 / 25.4;
    if (unit == QLatin1String("cm"))
        return v * 72.0 / 2.54;
    if (unit == QLatin1String("pt"))
        return v;
    return v * 72.0;
}

// Only a plain integer passes: 3.5 and 2in fail toInt, and anything below min is refused as well.
int ReportFileValues::number(const ReportFileLine& line, const Token& t, int min) {
    bool ok = false;
    const int v = t.text.toInt(&ok);
    if (t.kind != Token::Kind::Word || !ok || v < min)
        line.fail(t, QStringLiteral("\"%1\" is not a whole number of at least %2.").arg(t.text).arg(min));
    return v;
}

double ReportFileValues::decimal(const ReportFileLine& line, const Token& t) {
    bool ok = false;
    const double v = t.text.toDouble(&ok);
    if (t.kind != Token::Kind::Word || !ok || v < 0)
        line.fail(t, QStringLiteral("\"%1\" is not a number.").arg(t.text));
    return v;
}

// The count is checked before any value is read: with counts {2}, at=1,2,3 is refused whole. With
// several counts the message names 1, 2 or 4.
QList<double> ReportFileValues::lengths(const ReportFileLine& line, const ReportFileLine::Setting& s,
                                        const QList<int>& counts) {
    if (!counts.contains(int(s.values.size())))
        line.fail(s.column, QStringLiteral("\"%1\" takes %2 values.")
                                .arg(s.key, counts.size() == 1 ? QString::number(counts.first())
                                                               : QStringLiteral("1, 2 or 4")));
    QList<double> out;
    for (const Token& t : s.values)
        out << length(line, t);
    return out;
}

QString ReportFileValues::word(const ReportFileLine& line, const ReportFileLine::Setting& s) {
    if (s.values.size() != 1)
        line.fail(s.column, QStringLiteral("\"%1\" takes one value.").arg(s.key));
    return s.values.first().text;
}

// Surrounding braces are dropped first, so {Orders.Date} and Orders.Date both give table Orders
// and field Date. A leading @ gives table "@" with the rest as the field.
FieldRef ReportFileValues::fieldRef(const ReportFileLine& line, const Token& t) {
    QString text = t.text;
    if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}')))
        text = text.mid(1, text.size() - 2);
    if (text.startsWith(QLatin1Char('@')) && text.size() > 1) {
        FieldRef f;
        f.table = QStringLiteral("@");
        f.field = text.mid(1);
        f.pos = {line.number(), t.column};
        return f;
    }
    const int dot = int(text.indexOf(QLatin1Char('.')));
    // Refuses text with no dot, a dot first or last, or a second dot, so Orders, .Date, Orders.
    // and A.B.C all fail.
    if (dot <= 0 || dot == text.size() - 1 || text.indexOf(QLatin1Char('.'), dot + 1) >= 0)
        line.fail(t, QStringLiteral("\"%1\" is not a field: write Table.Field.").arg(t.text));
    FieldRef f;
    f.table = text.left(dot);
    f.field = text.mid(dot + 1);
    f.pos = {line.number(), t.column};
    return f;
}

QColor ReportFileValues::color(const ReportFileLine& line, const ReportFileLine::Setting& s) {
    const QColor c = QColor::fromString(word(line, s));
    if (!c.isValid())
        line.fail(s.values.first(), QStringLiteral("\"%1\" is not a colour (#rrggbb or a name).").arg(s.values.first().text));
    return c;
}

} // namespace tovan::reports
