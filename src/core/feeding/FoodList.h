#pragma once

#include <QStringList>

namespace tovan::feeding {

// The food names offered when the data folder has no food list of its own.
QStringList builtInFoodList();

} // namespace tovan::feeding
