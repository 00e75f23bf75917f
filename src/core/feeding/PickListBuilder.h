#pragma once

#include "PickListKind.h"

#include <QDateTime>
#include <functional>

namespace tovan::records {
class CollectionFilter;
}
namespace tovan::store {
class Database;
}

namespace tovan::feeding {

// Fills feedpick.db with one pick list: for each animal of the main window's list (under the
// collection filter, in its order) that is alive, still here, not inactive and has a feeding
// interval, one row per successful feeding of its last feeding date.
//
// Each animal's records are read newest first over the (Id, Stamp) key and only as far back as its
// walk needs, so the cost follows the number of animals, not the length of their histories.
class PickListBuilder {
public:
    using Progress = std::function<void(int done, int total)>;

    explicit PickListBuilder(store::Database& db) : m_db(db) {}

    // reference: today's list and the problem list take the current date and time, the future list
    // the chosen date. Empties and refills feedpick.db in one transaction: on an engine error the
    // previous list stays and StoreError is thrown. Progress runs over the animals of the list.
    // Returns the number of rows written.
    int build(PickListKind kind, const records::CollectionFilter& filter, const QDateTime& reference,
              const Progress& progress = {});

    // Days from a feeding on `fed` to the reference: calendar days for today's and the future
    // list; for the problem list the time of day counts and the result is rounded, so a feeding
    // yesterday gives 2 after midday and 1 before.
    static int dayDifference(PickListKind kind, const QDate& fed, const QDateTime& reference);

private:
    store::Database& m_db;
};

} // namespace tovan::feeding
