/*
 * Returns a new list of twenty built-in feeder names in the order offered: mice by size, then rats
 * by size, then larger prey. FoodItemsList::read falls back to it when the data folder has no
 * fooditems.ini of its own.
 */
#include "FoodList.h"

namespace tovan::feeding {

QStringList builtInFoodList() {
    return {QStringLiteral("Pinky Mouse"), QStringLiteral("Fuzzy Mouse"), QStringLiteral("Hopper Mouse"),
            QStringLiteral("Small Mouse"), QStringLiteral("Medium Mouse"), QStringLiteral("Large Mouse"),
            QStringLiteral("Jumbo Mouse"), QStringLiteral("Pinky Rat"),   QStringLiteral("Fuzzy Rat"),
            QStringLiteral("Hopper Rat"),  QStringLiteral("Pup Rat"),     QStringLiteral("Small Rat"),
            QStringLiteral("Medium Rat"),  QStringLiteral("Large Rat"),   QStringLiteral("Jumbo Rat"),
            QStringLiteral("Guinea Pig"),  QStringLiteral("Rabbit"),      QStringLiteral("Chicken"),
            QStringLiteral("Pig"),         QStringLiteral("Goat")};
}

} // namespace tovan::feeding
