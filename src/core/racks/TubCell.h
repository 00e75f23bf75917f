#pragma once

#include "Rack.h"

#include <QString>
#include <optional>

namespace tovan::racks {

// How a tub reads in the rack grid, and the tub number read back from a cell's text.
class TubCell {
public:
    // Tubs are numbered from 1 row by row from the top left; row and column count from 1.
    static int number(int row, int column, int columns) { return (row - 1) * columns + column; }
    // "Bin n" for an empty tub, else "Bin n Animalid Foodtype Foodstate Foodqty" (empty fields
    // keep their blank).
    static QString text(const Tub& tub);
    // The number after "Bin " up to the first blank; nothing for a header or a foreign text.
    static std::optional<int> numberOf(const QString& text);

    enum class Shade { Empty, Selected, Deselected, Plain };
    static Shade shade(const Tub& tub);
    // The rack sheet prints an occupied cell without its "Bin n " prefix.
    static QString printedText(const QString& cellText);
};

} // namespace tovan::racks
