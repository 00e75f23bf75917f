#pragma once

#include <QString>

namespace tovan::ids {

// Scan codes are decimal numbers padded with "0" to their width; counters hold the next
// number without leading zeros.
namespace CodeNumber {

constexpr int AnimalWidth = 9;
constexpr int ShortWidth = 5; // racks, morphs, food items, clutches

// The code for a number; refuses (StoreError) a number that does not fit the width, since a
// cut or widened code would be a different code on the label.
QString format(qint64 number, int width);
// The number a counter holds. Empty gives emptyValue (0 = refuse); text that is not a
// whole number is refused with a conversion error.
qint64 parseCounter(const QString& counter, const QString& counterName, qint64 emptyValue);

} // namespace CodeNumber
} // namespace tovan::ids
