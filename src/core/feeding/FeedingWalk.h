#pragma once

#include "PickListKind.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tovan::feeding {

// One animal's walk backwards through its records (its last one first), deciding which of them are
// the feedings of its last feeding date. On the list of today an animal in shed is left out: an
// "Opaque" met before any "Shed" ends the walk, so a feeding before the opaque eyes is not taken
// until the shed that follows them.
class FeedingWalk {
public:
    enum class Step {
        Pass,   // not a feeding of the last date; go on to the previous record
        AddRow, // a successful feeding of the last feeding date
        End,    // the walk is over; read no further back
    };

    explicit FeedingWalk(PickListKind kind) : m_opaqueRule(kind == PickListKind::Today) {}

    // successfulFeeding: a "Feed" whose Regurge and FoodRefused are both false (an empty flag is
    // not false). An invalid date is a feeding without a date; two of them share the same "date".
    Step take(const QString& kind, const QDate& date, bool successfulFeeding);

    // The date fixed by the first successful feeding met, if any.
    std::optional<QDate> lastFeedingDate() const { return m_last; }

private:
    bool m_opaqueRule;
    bool m_shedSeen = false;
    std::optional<QDate> m_last;
};

} // namespace tovan::feeding
