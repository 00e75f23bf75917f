#pragma once

#include <QDate>
#include <QStringList>
#include <functional>

namespace tovan::app {
class Session;
}
namespace tovan::store {
class Database;
}

namespace tovan::demo {

struct DemoOptions {
    int animals = 200;                  // animals written to master, hatchlings included; at least 1
    quint32 seed = 1;                   // same seed, same options, same starting data: identical rows
    QDate today = QDate::currentDate(); // the last day of the generated history
};

// Rows the run added, table by table (rows that were already there and got reused are not counted).
struct DemoSummary {
    int animals = 0;
    int racks = 0;
    int species = 0;
    int morphs = 0;
    int activities = 0;
    int clutches = 0;
    int foodItems = 0;
    QStringList foods; // the names of every food item the collection feeds, those already there included
};

// Fills an open database (all seventeen tables at the present layout, one usersetup row) with a
// realistic collection: species and morphs, food items, vendors and customers, animals with their
// second halves and scan codes, racks of tubs holding most of the animals, years of husbandry
// activity, breeding seasons with clutches and hatchlings from some of them. Species, morphs, food
// items, vendors and customers already there are reused, not duplicated; new IDs avoid existing ones.
// Counters in usersetup (nextcode, nextrackcode, nextmorphcode, NextIDNumber) and the species'
// NextClutchNo and Hatchling move on past everything given.
//
// Runs in one transaction: on any error nothing is changed. Throws store::StoreError for engine
// errors, an empty or non-numeric nextcode, a missing usersetup row or an exhausted code series, and
// std::invalid_argument for fewer than one animal or an invalid date. `progress` is called with the
// number of animals written so far and the total.
DemoSummary generateDemo(store::Database& db, const DemoOptions& options,
                         std::function<void(int done, int total)> progress = {});

// The same on a session's data folder, and the collection's food names missing from the food list
// (Data/fooditems.ini) are added at its end once the rows are stored, so the activity windows offer
// every food its feedings name. Throws as above, or std::runtime_error when the list cannot be written.
DemoSummary generateDemo(app::Session& session, const DemoOptions& options,
                         std::function<void(int done, int total)> progress = {});

} // namespace tovan::demo
