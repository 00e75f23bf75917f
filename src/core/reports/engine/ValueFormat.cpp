/*
 * Turns a stored field value into page text. Numbers go through number(), which handles money,
 * integer, number(n) and a fifteen-digit default. Booleans, dates and text each take their own
 * branch in text(), and text can then be cased or zero-padded. Format arguments such as the n of
 * code(n) are read by argumentOf.
 */
#include "ValueFormat.h"

#include "store/FieldValue.h"
#include "store/TableDef.h"

#include <QDate>
#include <QLocale>

namespace tovan::reports {

namespace {

// "date(yyyy)" -> "yyyy"; "" when the format has no argument.
QString argumentOf(const QString& format) {
    // Takes everything between the first '(' and the last character, so it expects the format to
    // end in ')'.
    const int open = int(format.indexOf(QLatin1Char('(')));
    return open < 0 ? QString() : format.mid(open + 1, format.size() - open - 2);
}

} // namespace

QString ValueFormat::number(double value, const QString& format) {
    if (format == QLatin1String("money"))
        return QString::number(value, 'f', 2);
    // qRound64 rounds to the nearest whole number, so 2.5 gives "3".
    if (format == QLatin1String("integer"))
        return QString::number(qRound64(value));
    if (format.startsWith(QLatin1String("number(")))
        return QString::number(value, 'f', argumentOf(format).toInt());
    // Fifteen digits at most: a calculated 132 - 69.1 prints 62.9, not 62.900000000000006.
    const QString fifteen = QString::number(value, 'g', 15);
    // Very large or very small values make 'g' switch to exponent form such as 1e+20; those are
    // printed again in fixed notation with the shortest exact digits.
    return fifteen.contains(QLatin1Char('e')) ? QString::number(value, 'f', QLocale::FloatingPointShortest) : fifteen;
}

QString ValueFormat::text(const store::FieldDef& field, const QVariant& stored, const QString& format,
                          const QString& dateFormat) {
    using store::FieldType;
    if (!stored.isValid() || stored.isNull())
        return QString();
    QString out;
    switch (field.type) {
    case FieldType::Image: return QString();
    case FieldType::Integer:
    case FieldType::Number:
        // Only the numeric formats parse the value. "upper" or "code(n)" on a number fall through
        // to the raw text, which is handled at the end.
        if (format.isEmpty() || format == QLatin1String("money") || format == QLatin1String("integer") ||
            format.startsWith(QLatin1String("number"))) {
            bool ok = false;
            const double d = stored.toDouble(&ok);
            if (!ok)
                return stored.toString();
            // With no format or a bare "number", an Integer field prints from toLongLong, keeping
            // all 64 bits instead of passing through double.
            if (format.isEmpty() || format == QLatin1String("number"))
                return field.type == FieldType::Integer ? QString::number(stored.toLongLong())
                                                        : number(d, QString());
            return number(d, format);
        }
        out = stored.toString();
        break;
    case FieldType::Boolean: {
        // The value is true when it is a non-zero number or the text "true" in any case. The
        // "truefalse" format and unknown formats both end in "True"/"False".
        const bool b = stored.toLongLong() != 0 ||
                       stored.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        if (format == QLatin1String("yesno"))
            return b ? QStringLiteral("Yes") : QStringLiteral("No");
        if (format.startsWith(QLatin1String("flag(")))
            return b ? argumentOf(format) : QString();
        if (format == QLatin1String("check"))
            return b ? QStringLiteral("X") : QString();
        return b ? QStringLiteral("True") : QStringLiteral("False");
    }
    case FieldType::Date: {
        // Dates are stored as ISO text; one that does not parse is shown as stored.
        const QDate d = QDate::fromString(stored.toString(), Qt::ISODate);
        if (!d.isValid())
            return stored.toString();
        if (format.startsWith(QLatin1String("date(")))
            return d.toString(argumentOf(format));
        return d.toString(dateFormat);
    }
    default: out = stored.toString(); break;
    }
    if (format == QLatin1String("upper"))
        return out.toUpper();
    if (format == QLatin1String("lower"))
        return out.toLower();
    // Padding never cuts: " 7" with code(3) gives "007", while "12345" stays as it is.
    if (format.startsWith(QLatin1String("code(")))
        return out.trimmed().rightJustified(argumentOf(format).toInt(), QLatin1Char('0'));
    return out;
}

} // namespace tovan::reports
