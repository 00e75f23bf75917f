#pragma once

#include "FormulaNode.h"

#include <QHash>
#include <QList>
#include <QVariant>

namespace tovan::reports {

// The rows one section read, as stored values, and the fields of its one-row tables.
struct SectionRows {
    QList<QVariantList> rows;
    QHash<int, int> columns;          // field key -> column of a row
    QHash<int, QVariant> constants;   // field key -> value (one-row tables)
    int conditionBase = 0;            // column of the first "when" condition
    QVariantList noRow;               // where no row was found: empty fields, the conditions over no rows

    static int key(const FieldRef& f);
    QVariant value(const QVariantList& row, const FieldRef& f) const;
    bool condition(const QVariantList& row, int index) const {
        return index < 0 || row.at(conditionBase + index).toInt() != 0;
    }
    bool conditionWithoutRow(int index) const {
        return index < 0 || (conditionBase + index < noRow.size() && noRow.at(conditionBase + index).toInt() != 0);
    }
};

} // namespace tovan::reports
