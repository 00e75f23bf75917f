#pragma once

#include "TableDef.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace tovan::store {

// Conversions between a field's stored value (as SQLite holds it) and the forms the program reads
// and writes. Stored forms: text and memo as text, integer as int64, number as double, boolean as
// 0/1, date as "YYYY-MM-DD" text, image as bytes, empty as NULL.
// `table` only names the table in error messages; `dateFormat` is Database::dateTextFormat().
class FieldValue {
public:
    // Stored value -> text: "True"/"False", dates in dateFormat, numbers in C-locale form, NULL as "".
    static QString toText(const FieldDef& field, const QVariant& stored, const QString& dateFormat);
    // As a keeper reads it in a grid: a boolean is "Yes" or "No" (the words "True" and "False" are
    // the text form filters and settings use), anything else as toText.
    static QString shownText(const FieldDef& field, const QVariant& stored, const QString& dateFormat);
    static QString shownText(FieldType type, const QString& text); // text as toText gives it
    // Stored value -> typed value (QString, int, double, bool, QDate, QByteArray); NULL as a null QVariant.
    static QVariant toValue(const FieldDef& field, const QVariant& stored);

    // Stored value read as another type, as the program's forms do; an empty field reads as 0,
    // false or an invalid date. Text that does not convert throws Kind::Conversion.
    static int toInt(const QString& table, const FieldDef& field, const QVariant& stored,
                     const QString& dateFormat);
    static double toDouble(const QString& table, const FieldDef& field, const QVariant& stored,
                           const QString& dateFormat);
    static bool toBool(const QString& table, const FieldDef& field, const QVariant& stored,
                       const QString& dateFormat);
    static QDate toDate(const QString& table, const FieldDef& field, const QVariant& stored,
                        const QString& dateFormat);

    // Text -> stored value. "" stores NULL. Throws Kind::Conversion for text the field's type cannot
    // hold and Kind::TooLong for text wider than the field.
    static QVariant fromText(const QString& table, const FieldDef& field, const QString& text,
                             const QString& dateFormat);
    // Any value -> stored value; strings go through fromText.
    static QVariant fromValue(const QString& table, const FieldDef& field, const QVariant& value,
                              const QString& dateFormat);

    // A date typed in dateFormat (leading zeros optional) or ISO "yyyy-MM-dd"; invalid otherwise.
    static QDate parseDate(const QString& text, const QString& dateFormat);
    // Characters as SQLite's length() counts them (code points), which the width CHECK uses.
    static int characterCount(const QString& text);
    // Throws Kind::TooLong naming table, field and width; text is never cut.
    static void checkWidth(const QString& table, const FieldDef& field, const QString& text);
};

} // namespace tovan::store
