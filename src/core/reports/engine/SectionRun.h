#pragma once

#include "ReportDefinition.h"
#include "SectionRows.h"

#include <QHash>

namespace tovan::reports {

// A section's rows during one render, with what the layout asks of them: group breaks, the
// range of each group, the conditions of bands and items, and for a sub-report its rows by link.
struct SectionRun {
    const ReportSection* section = nullptr;
    SectionRows data;
    QHash<const void*, int> conditions;      // band or item -> condition index
    QList<int> breakLevel;                   // per row: first group level (0-based) that starts there
    QList<QList<int>> groupEnd;              // [level][row]: one past the group's last row
    QHash<QString, QList<int>> byLink;       // sub-report: rows by the text of their link values

    // Finds group breaks and group ends; a sub-report also files its rows by link.
    void index();
    int condition(const void* bandOrItem) const { return conditions.value(bandOrItem, -1); }
    // The link key of a row: of this section's fields, or of the parent's for `links` second fields.
    static QString linkKey(const SectionRows& rows, const QVariantList& row, const QList<FieldRef>& fields);
};

} // namespace tovan::reports
