#pragma once

#include <QString>
#include <optional>

namespace tovan::racks {

// One rack.db row.
struct Rack {
    QString id;
    int columns = 0;
    int rows = 0;
    QString lastSpot; // "yyyymmdd", empty for never
    int spotDue = 0;
    QString lastWater;
    int waterDue = 0;
    QString lastSub;
    int subDue = 0;
    QString code;

    int tubCount() const { return columns * rows; }
};

// One tubs.DB row; the mark and the food fields are working data of one visit to the rack window.
struct Tub {
    QString rackId;
    int number = 0;
    QString animalId;
    std::optional<bool> flagged; // no mark at all is neither selected nor deselected
    QString foodType;
    QString foodState;
    std::optional<int> foodQty;

    bool occupied() const { return !animalId.isEmpty(); }
};

} // namespace tovan::racks
