#include "FieldValue.h"

#include "StoreError.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

namespace tovan::store {

namespace {

// A function-local static, so the format string is built once on first use and then shared by
// every conversion below.
const QString& isoFormat() {
    static const QString f = QStringLiteral("yyyy-MM-dd");
    return f;
}

// A stored date "yyyy-MM-dd" in the two date styles, without parsing formats at every field read
// (a list of records reads thousands). Anything else goes the general way.
std::optional<QString> quickDateText(const QString& iso, const QString& dateFormat) {
    // Only the two formats Database documents get the fast path, and us picks month-first. Any
    // other format, or text not exactly 10 characters long, returns nullopt so toText falls back
    // to QDate parsing.
    const bool us = dateFormat == QLatin1String("MM/dd/yyyy");
    if (iso.size() != 10 || (!us && dateFormat != QLatin1String("dd/MM/yyyy")))
        return std::nullopt;
    for (int i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        // Positions 4 and 7 must be dashes and the rest must be ASCII digits. isDigit also accepts
        // digits from other scripts, which the > '9' test rejects.
        if (dash ? iso.at(i) != QLatin1Char('-') : (!iso.at(i).isDigit() || iso.at(i).unicode() > u'9'))
            return std::nullopt;
    }
    // The shape check alone would pass 2024-02-30, so the parts must also form a real calendar
    // date before they are rearranged.
    if (!QDate(QStringView(iso).left(4).toInt(), QStringView(iso).mid(5, 2).toInt(), QStringView(iso).mid(8, 2).toInt())
             .isValid())
        return std::nullopt;
    const QStringView day = QStringView(iso).mid(8, 2);
    const QStringView month = QStringView(iso).mid(5, 2);
    // Only the two-character parts are moved: for 2024-03-05 the US format gives 03/05/2024 and
    // the other gives 05/03/2024.
    QString out;
    out.reserve(10);
    out += us ? month : day;
    out += QLatin1Char('/');
    out += us ? day : month;
    out += QLatin1Char('/');
    out += QStringView(iso).left(4);
    return out;
}

// Adds the table only when one is given, e.g. Items.Price, and otherwise gives just Price.
QString fieldLabel(const QString& table, const FieldDef& field) {
    return table.isEmpty() ? field.name : table + QLatin1Char('.') + field.name;
}

// Every conversion failure goes through here as a Conversion error. [[noreturn]] lets callers use
// it as the last statement of a switch case or of a non-void function.
[[noreturn]] void refuse(const QString& table, const FieldDef& field, const QString& why) {
    throw StoreError(StoreError::Kind::Conversion,
                     QStringLiteral("%1: %2").arg(fieldLabel(table, field), why));
}

// Shortest text that reads back as the same double, never in exponent form: keepers read these.
QString numberText(double d) {
    // Uses fixed notation with shortest round-trip precision: 0.1 gives 0.1, and 1e20 gives
    // 100000000000000000000 rather than 1e+20.
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

// Bool counts as numeric, so every numeric branch in this file treats QVariant(true) as 1.
bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Covers every numeric type except the floating ones, Bool included. fromValue sends these
// straight to the range check without a whole-number test.
bool isIntegral(const QVariant& v) {
    return isNumeric(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// NULL and the empty string both count as an empty field, so readers give "", 0, false or an
// invalid date for either.
bool isEmpty(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty();
    return false;
}

// "true"/"false" in any case; anything else is not a boolean.
std::optional<bool> booleanWord(const QString& text) {
    // Surrounding whitespace is ignored, so " TRUE " reads as true. "yes", "1" and other words
    // return nullopt.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Integer fields hold 32-bit values even though the stored form is int64. So 3000000000 is refused
// rather than stored, and accepted values come back as qlonglong.
QVariant storedInteger(const QString& table, const FieldDef& field, qint64 v) {
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        refuse(table, field, QStringLiteral("%1 is outside the range of an integer field").arg(v));
    return QVariant(qlonglong(v));
}

} // namespace

// A character outside the BMP takes two UTF-16 units, a high surrogate then a low one. Skipping
// the low half counts the pair once, so an emoji plus "ab" counts 3, not 4.
int FieldValue::characterCount(const QString& text) {
    int n = 0;
    for (QChar c : text)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

void FieldValue::checkWidth(const QString& table, const FieldDef& field, const QString& text) {
    // Only Text fields with a positive width are limited; Memo fields and width 0 accept any
    // length.
    if (field.type != FieldType::Text || field.width <= 0)
        return;
    const int n = characterCount(text);
    if (n > field.width)
        throw StoreError(
            StoreError::Kind::TooLong,
            QStringLiteral("Text too long for field %1 of table %2: it holds at most %3 characters, "
                           "the text has %4.")
                .arg(field.name, table)
                .arg(field.width)
                .arg(n));
}

QDate FieldValue::parseDate(const QString& text, const QString& dateFormat) {
    // Text that is empty after trimming gives an invalid QDate, which callers treat as no date.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate d = QDate::fromString(t, dateFormat);
    if (d.isValid())
        return d;
    // Keepers type "1/5/2024" as often as "01/05/2024".
    QString relaxed = dateFormat;
    // MM/dd/yyyy becomes M/d/yyyy, so 1/5/2024 parses after the strict format rejected it.
    relaxed.replace(QLatin1String("MM"), QLatin1String("M")).replace(QLatin1String("dd"), QLatin1String("d"));
    d = QDate::fromString(t, relaxed);
    if (d.isValid())
        return d;
    // ISO is the last try; an invalid date here means none of the three forms matched.
    return QDate::fromString(t, isoFormat());
}

QString FieldValue::shownText(const FieldDef& field, const QVariant& stored, const QString& dateFormat) {
    return shownText(field.type, toText(field, stored, dateFormat));
}

QString FieldValue::shownText(FieldType type, const QString& text) {
    // Only the exact words toText produces are mapped. Any other text in a boolean field, and
    // every other field type, is shown unchanged.
    if (type != FieldType::Boolean)
        return text;
    if (text == QLatin1String("True"))
        return QStringLiteral("Yes");
    if (text == QLatin1String("False"))
        return QStringLiteral("No");
    return text;
}

QString FieldValue::toText(const FieldDef& field, const QVariant& stored, const QString& dateFormat) {
    // NULL and '' both read as empty text, whatever the field's type.
    if (isEmpty(stored))
        return {};
    switch (field.type) {
    case FieldType::Boolean:
        // Numbers are read through their integer value: 2 reads True and 0 reads False.
        if (isNumeric(stored))
            return stored.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        if (const auto b = booleanWord(stored.toString()))
            return *b ? QStringLiteral("True") : QStringLiteral("False");
        // Text that is neither a number nor a boolean word is returned as stored.
        return stored.toString();
    case FieldType::Date: {
        // The common case, a well-formed ISO date in one of the two standard formats, skips QDate
        // parsing. Otherwise the text is parsed as ISO and reformatted, and text that is not an
        // ISO date is shown as stored.
        if (const auto quick = quickDateText(stored.toString(), dateFormat))
            return *quick;
        const QDate d = QDate::fromString(stored.toString(), isoFormat());
        return d.isValid() ? d.toString(dateFormat) : stored.toString();
    }
    case FieldType::Integer:
    case FieldType::Number:
        // A whole double in an Integer field prints without a fraction (42.0 gives 42). Any other
        // double, and every double in a Number field, prints in the shortest fixed form, e.g. 2.5.
        if (stored.typeId() == QMetaType::Double) {
            const double v = stored.toDouble();
            return field.type == FieldType::Integer && v == std::trunc(v) ? QString::number(qint64(v))
                                                                          : numberText(v);
        }
        return stored.toString();
    case FieldType::Image:
        return QStringLiteral("(image)");
    case FieldType::Text:
    case FieldType::Memo:
        // A text field holding bytes decodes them as UTF-8, and one holding a double prints it as
        // numberText does.
        if (stored.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(stored.toByteArray());
        if (stored.typeId() == QMetaType::Double)
            return numberText(stored.toDouble());
        return stored.toString();
    }
    // Reached only for a field type outside the enum's named cases.
    return stored.toString();
}

QVariant FieldValue::toValue(const FieldDef& field, const QVariant& stored) {
    // Unlike toText, an empty string is not treated as NULL here; it goes on to the type's
    // conversion.
    if (!stored.isValid() || stored.isNull())
        return {};
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        // Text fields never use the date format, so ISO is passed only to fill the parameter.
        return toText(field, stored, isoFormat());
    case FieldType::Integer:
        // Numeric stored values become int, narrowing int64 to 32 bits. Anything else, such as
        // text in an integer field, is returned unchanged.
        return isNumeric(stored) ? QVariant(int(stored.toLongLong())) : stored;
    case FieldType::Number:
        return isNumeric(stored) ? QVariant(stored.toDouble()) : stored;
    case FieldType::Boolean:
        if (isNumeric(stored))
            return QVariant(stored.toLongLong() != 0);
        if (const auto b = booleanWord(stored.toString()))
            return QVariant(*b);
        return stored;
    case FieldType::Date: {
        // Stored ISO text becomes a QDate; text in any other form is returned as it is rather than
        // dropped.
        const QDate d = QDate::fromString(stored.toString(), isoFormat());
        return d.isValid() ? QVariant(d) : stored;
    }
    case FieldType::Image:
        // Every image value comes back as bytes, whatever QVariant type was stored.
        return QVariant(stored.toByteArray());
    }
    return stored;
}

int FieldValue::toInt(const QString& table, const FieldDef& field, const QVariant& stored,
                      const QString& dateFormat) {
    if (isEmpty(stored))
        return 0;
    // The empty check comes first, so an empty Date or Image field still reads 0; only a non-empty
    // one is refused.
    if (field.type == FieldType::Date || field.type == FieldType::Image)
        refuse(table, field, QStringLiteral("cannot be read as an integer"));
    // Doubles round to the nearest integer, e.g. 2.6 gives 3.
    if (stored.typeId() == QMetaType::Double)
        return int(qRound64(stored.toDouble()));
    if (isNumeric(stored))
        return int(stored.toLongLong());
    bool ok = false;
    const int v = stored.toString().trimmed().toInt(&ok);
    if (!ok) {
        // Boolean words count only in a Boolean field: True reads 1 there but is refused in an
        // Integer or Text field.
        if (const auto b = booleanWord(stored.toString()); b && field.type == FieldType::Boolean)
            return *b ? 1 : 0;
        refuse(table, field,
               QStringLiteral("'%1' is not a valid integer").arg(toText(field, stored, dateFormat)));
    }
    return v;
}

double FieldValue::toDouble(const QString& table, const FieldDef& field, const QVariant& stored,
                            const QString& dateFormat) {
    if (isEmpty(stored))
        return 0.0;
    if (field.type == FieldType::Date || field.type == FieldType::Image)
        refuse(table, field, QStringLiteral("cannot be read as a number"));
    if (isNumeric(stored))
        return stored.toDouble();
    bool ok = false;
    const double v = stored.toString().trimmed().toDouble(&ok);
    // A result that is not finite is refused along with text that fails to parse, so no infinity
    // or NaN reaches the caller.
    if (!ok || !std::isfinite(v))
        refuse(table, field,
               QStringLiteral("'%1' is not a valid number").arg(toText(field, stored, dateFormat)));
    return v;
}

bool FieldValue::toBool(const QString& table, const FieldDef& field, const QVariant& stored,
                        const QString& dateFormat) {
    if (isEmpty(stored))
        return false;
    // Both tests are needed: 0.5 truncates to 0 as an integer but is nonzero as a double, so it
    // reads true.
    if (isNumeric(stored))
        return stored.toLongLong() != 0 || stored.toDouble() != 0.0;
    if (const auto b = booleanWord(stored.toString()))
        return *b;
    // There is no field-type check here: a number or boolean word converts in any field, and other
    // text is refused.
    refuse(
        table, field,
        QStringLiteral("'%1' is not a boolean value (True or False)").arg(toText(field, stored, dateFormat)));
}

QDate FieldValue::toDate(const QString& table, const FieldDef& field, const QVariant& stored,
                         const QString& dateFormat) {
    if (isEmpty(stored))
        return {};
    // A Date field must hold ISO text, and Text and Memo fields are parsed as typed dates in
    // dateFormat. Every other type, and unparsable text, is refused.
    if (field.type == FieldType::Date) {
        const QDate d = QDate::fromString(stored.toString(), isoFormat());
        if (d.isValid())
            return d;
    } else if (field.type == FieldType::Text || field.type == FieldType::Memo) {
        const QDate d = parseDate(stored.toString(), dateFormat);
        if (d.isValid())
            return d;
    }
    refuse(table, field, QStringLiteral("'%1' is not a valid date").arg(toText(field, stored, dateFormat)));
}

QVariant FieldValue::fromText(const QString& table, const FieldDef& field, const QString& text,
                              const QString& dateFormat) {
    // Only the exactly empty string stores NULL. Whitespace goes on to the type's parse; an
    // Integer field, for example, refuses it.
    if (text.isEmpty())
        return {};
    switch (field.type) {
    case FieldType::Text:
        checkWidth(table, field, text);
        return text;
    case FieldType::Memo:
        // Memo has no width, so it skips checkWidth.
        return text;
    case FieldType::Integer: {
        bool ok = false;
        // The text is parsed as 64-bit, so a value beyond 32 bits fails the range check with its
        // number in the message rather than being refused as unreadable text.
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (!ok)
            refuse(table, field, QStringLiteral("'%1' is not a valid integer").arg(text));
        return storedInteger(table, field, v);
    }
    case FieldType::Number: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v))
            refuse(table, field, QStringLiteral("'%1' is not a valid number").arg(text));
        return v;
    }
    case FieldType::Boolean:
        // Stored as 1 or 0; text other than the boolean words is refused.
        if (const auto b = booleanWord(text))
            return QVariant(qlonglong(*b ? 1 : 0));
        refuse(table, field, QStringLiteral("'%1' is not a boolean value (write True or False)").arg(text));
    case FieldType::Date: {
        const QDate d = parseDate(text, dateFormat);
        if (!d.isValid())
            refuse(table, field,
                   QStringLiteral("'%1' is not a valid date (write %2 or %3)")
                       .arg(text, dateFormat, isoFormat()));
        // Whatever form the keeper typed, the stored date is ISO: 1/5/2024 in the US format stores
        // 2024-01-05.
        return d.toString(isoFormat());
    }
    case FieldType::Image:
        refuse(table, field, QStringLiteral("text cannot be stored in an image field"));
    }
    // Reached only when field.type is not one of the named cases.
    return text;
}

QVariant FieldValue::fromValue(const QString& table, const FieldDef& field, const QVariant& value,
                               const QString& dateFormat) {
    if (!value.isValid() || value.isNull())
        return {};
    // Strings take the same path as typed text, so '12' and 12 store alike in an Integer field.
    if (value.typeId() == QMetaType::QString)
        return fromText(table, field, value.toString(), dateFormat);
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        // Non-string values are first turned into the text form readers expect: True/False, plain
        // decimals, or dates in dateFormat. They then pass through fromText, so the width check
        // applies to them too.
        QString text;
        if (value.typeId() == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            text = numberText(value.toDouble());
        else if (value.typeId() == QMetaType::QDate)
            text = value.toDate().toString(dateFormat);
        else if (value.typeId() == QMetaType::QByteArray)
            text = QString::fromUtf8(value.toByteArray());
        else
            text = value.toString();
        return fromText(table, field, text, dateFormat);
    }
    case FieldType::Integer:
        // Integral types include Bool, so true stores 1; all of them are range-checked.
        if (isIntegral(value))
            return storedInteger(table, field, value.toLongLong());
        if (isNumeric(value)) {
            const double d = value.toDouble();
            // A double is accepted only when it is finite and whole: 7.0 stores 7, and 7.5 is
            // refused. The 1e15 bound keeps the cast to qint64 defined before the 32-bit check.
            if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 1e15)
                return storedInteger(table, field, qint64(d));
            refuse(table, field, QStringLiteral("%1 is not a whole number").arg(numberText(d)));
        }
        break;
    case FieldType::Number:
        if (isNumeric(value)) {
            const double d = value.toDouble();
            if (!std::isfinite(d))
                refuse(table, field, QStringLiteral("the value is not a finite number"));
            return d;
        }
        break;
    case FieldType::Boolean:
        // Any nonzero number, 0.5 included, stores 1.
        if (isNumeric(value))
            return QVariant(qlonglong(value.toDouble() != 0.0 ? 1 : 0));
        break;
    case FieldType::Date:
        // An invalid QDate or QDateTime stores NULL. A valid one is stored as ISO text, keeping
        // only the date part of a date-time.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().isValid() ? QVariant(value.toDate().toString(isoFormat())) : QVariant();
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? QVariant(value.toDateTime().date().toString(isoFormat()))
                                                : QVariant();
        break;
    case FieldType::Image:
        // Empty bytes store NULL, in line with the rule that empty means NULL.
        if (value.typeId() == QMetaType::QByteArray)
            return value.toByteArray().isEmpty() ? QVariant() : value;
        break;
    }
    // Reached by every value type a field's case did not accept, e.g. a QDate for an Integer
    // field.
    refuse(table, field,
           QStringLiteral("a value of type %1 cannot be stored here")
               .arg(QString::fromLatin1(value.typeName())));
}

} // namespace tovan::store
