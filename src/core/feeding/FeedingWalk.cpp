#include "FeedingWalk.h"

namespace tovan::feeding {

FeedingWalk::Step FeedingWalk::take(const QString& kind, const QDate& date, bool successfulFeeding) {
    if (successfulFeeding && kind == QLatin1String("Feed")) {
        if (!m_last)
            m_last = date;
        else if (*m_last != date)
            return Step::End;
        return Step::AddRow;
    }
    if (m_opaqueRule && !m_shedSeen) {
        // The last record being "Opaque" ends the walk before any row: the animal is in shed.
        if (kind == QLatin1String("Opaque"))
            return Step::End;
        if (kind == QLatin1String("Shed"))
            m_shedSeen = true;
    }
    return Step::Pass;
}

} // namespace tovan::feeding
