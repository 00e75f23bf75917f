#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::store {

enum class FieldType { Text, Integer, Number, Boolean, Date, Memo, Image };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0;        // text only
    bool required = false;
    QString addedBy;      // marker of the upgrade step that adds the field ("v19"), empty when original
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool noCase = false;
    bool descending = false;
};

struct TableDef {
    QString fileName;     // "Master.db"
    QString sqlName;      // "master"
    QList<FieldDef> fields;
    QStringList primaryKey;
    QList<IndexDef> indexes;

    const FieldDef* field(const QString& name) const;
    int fieldIndex(const QString& name) const;
};

// Declared SQL type of a field: CHAR(n), INTEGER, FLOAT, BOOLEAN, DATE, TEXT, BLOB.
QString sqlTypeOf(const FieldDef& field);
// Parses a declared type back; unknown declarations read as memo text.
FieldDef fieldFromDeclaration(const QString& name, const QString& declaredType, bool notNull);

} // namespace tovan::store
