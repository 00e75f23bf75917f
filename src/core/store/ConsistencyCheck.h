#pragma once

#include "Database.h"

#include <QStringList>

namespace tovan::store {

// The engine's integrity check, every table present with one setup row, and the rules between tables that the engine does not enforce:
// each animal has one second half and one scan code, codes are unique, and an animal's place
// agrees between the animal record and its rack's tubs. One line per problem found.
QStringList checkConsistency(Database& db);

} // namespace tovan::store
