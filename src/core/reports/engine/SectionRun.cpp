/*
 * Works out a section's group structure from the rows it read. index compares each row with the
 * one before it on every group field to find where groups break. It then scans backwards to record
 * where each group at each level ends. A sub-report also files its rows under their link key,
 * which parent rows look up with linkKey.
 */
#include "SectionRun.h"

namespace tovan::reports {

namespace {

// Groups sort without regard to case, so they break the same way.
bool sameKey(const QVariant& a, const QVariant& b) {
    // A null matches only another null.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a == b;
}

} // namespace

QString SectionRun::linkKey(const SectionRows& rows, const QVariantList& row, const QList<FieldRef>& fields) {
    QStringList parts;
    for (const FieldRef& f : fields)
        parts << rows.value(row, f).toString();
    return parts.join(QChar(0x1f));
}

void SectionRun::index() {
    const int n = int(data.rows.size());
    const int levels = int(section->groups.size());
    breakLevel.resize(n);
    for (int r = 0; r < n; ++r) {
        // A row that repeats every group key keeps `levels`, meaning no group starts there.
        int level = levels;
        if (r == 0) {
            level = 0;
        } else {
            for (int g = 0; g < levels; ++g)
                if (!sameKey(data.value(data.rows.at(r), section->groups.at(g).field),
                             data.value(data.rows.at(r - 1), section->groups.at(g).field))) {
                    level = g;
                    break;
                }
        }
        breakLevel[r] = level;
    }
    groupEnd.resize(levels);
    for (int g = 0; g < levels; ++g) {
        groupEnd[g].resize(n);
        int end = n;
        // Example with two levels and breaks 0,2,1,2,0: level 1 gets ends 2,2,4,4,5 and level 0
        // gets 4,4,4,4,5.
        for (int r = n - 1; r >= 0; --r) {
            groupEnd[g][r] = end;
            if (breakLevel.at(r) <= g)
                end = r;
        }
    }
    if (!section->links.isEmpty()) {
        QList<FieldRef> mine;
        for (const auto& l : section->links)
            mine << l.first;
        for (int r = 0; r < n; ++r)
            byLink[linkKey(data, data.rows.at(r), mine)] << r;
    }
}

} // namespace tovan::reports
