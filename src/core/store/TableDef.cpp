/*
 * Looks up a layout's fields by name, ignoring case, and maps field kinds to and from the declared
 * SQL types that tables are created with. sqlTypeOf and fieldFromDeclaration round-trip: each type
 * that sqlTypeOf writes is read back by fieldFromDeclaration as the same kind, with the text width
 * kept.
 */
#include "TableDef.h"

#include <QRegularExpression>

namespace tovan::store {

// Returns a pointer into the fields list, so it stays valid only while that list is unchanged;
// nullptr when no field matches.
const FieldDef* TableDef::field(const QString& name) const {
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields.at(i);
}

// A linear scan where the first match wins, so names that differ only in case resolve to the
// earlier field.
int TableDef::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString sqlTypeOf(const FieldDef& field) {
    switch (field.type) {
    case FieldType::Text: return QStringLiteral("CHAR(%1)").arg(field.width);
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::Number: return QStringLiteral("FLOAT");
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::Date: return QStringLiteral("DATE");
    case FieldType::Memo: return QStringLiteral("TEXT");
    case FieldType::Image: return QStringLiteral("BLOB");
    }
    // Reached only for a type value outside the listed cases; such a field is declared as memo
    // text.
    return QStringLiteral("TEXT");
}

FieldDef fieldFromDeclaration(const QString& name, const QString& declaredType, bool notNull) {
    FieldDef f;
    f.name = name;
    f.required = notNull;
    const QString t = declaredType.trimmed().toUpper();
    // Matches CHAR(n), VARCHAR(n), CHARACTER(n) and VARCHARACTER(n), with spaces allowed around n.
    // The input is upper-cased first, so "varchar( 40 )" gives Text of width 40.
    static const QRegularExpression charRe(QStringLiteral("^(?:VAR)?CHAR(?:ACTER)?\\s*\\(\\s*(\\d+)\\s*\\)$"));
    const auto m = charRe.match(t);
    if (m.hasMatch()) {
        f.type = FieldType::Text;
        f.width = m.captured(1).toInt();
    } else if (t.startsWith(QLatin1String("INT")) || t == QLatin1String("SMALLINT") || t == QLatin1String("BIGINT")) {
        f.type = FieldType::Integer;
    } else if (t == QLatin1String("FLOAT") || t == QLatin1String("REAL") || t == QLatin1String("DOUBLE") ||
               t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL"))) {
        f.type = FieldType::Number;
    } else if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BOOL")) {
        f.type = FieldType::Boolean;
    } else if (t == QLatin1String("DATE")) {
        f.type = FieldType::Date;
    } else if (t == QLatin1String("BLOB") || t == QLatin1String("IMAGE")) {
        f.type = FieldType::Image;
    } else {
        // Anything unrecognised becomes memo, including TEXT and a bare CHAR that has no width.
        f.type = FieldType::Memo;
    }
    return f;
}

} // namespace tovan::store
