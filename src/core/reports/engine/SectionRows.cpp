/*
 * Finds a field's value in a read row, or among the one-row table constants.
 */
#include "SectionRows.h"

namespace tovan::reports {

// Table 2, field 5 gives 2005; formula 3 (table -1) gives -997.
int SectionRows::key(const FieldRef& f) { return f.tableIndex * 1000 + f.fieldIndex; }

QVariant SectionRows::value(const QVariantList& row, const FieldRef& f) const {
    const int k = key(f);
    const auto c = columns.constFind(k);
    if (c != columns.constEnd())
        return row.at(*c);
    return constants.value(k);
}

} // namespace tovan::reports
