#pragma once

#include "TableDef.h"

namespace tovan::store {

// The seventeen tables of the data model at the present layout, in their field order.
class Catalogue {
public:
    static const QList<TableDef>& tables();
    // Accepts the file name ("Species.DB"), the SQL name ("species") or either in any case.
    static const TableDef* find(const QString& name);
    static const TableDef& get(const QString& name);
    // "Master.db" -> "master"
    static QString sqlNameOf(const QString& fileOrSqlName);
};

} // namespace tovan::store
