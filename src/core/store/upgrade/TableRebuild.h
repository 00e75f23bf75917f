#pragma once

#include "store/Database.h"

namespace tovan::store {

// Rebuilds a table in the declared layout of its catalogue entry, keeping only the fields whose
// adding step is in addedBy (empty = original fields) plus every column the old table has beyond
// them, so no value is lost. Rows are copied by field name in table order; the keys and indexes
// are created anew. Runs inside the caller's transaction.
void rebuildTable(Database& db, const TableDef& def, const QStringList& addedBy);

} // namespace tovan::store
