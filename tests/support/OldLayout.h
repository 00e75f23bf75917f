#pragma once

#include "store/Database.h"

#include <memory>

namespace tovan::test {

// A data folder store as the first release left it: the seventeen tables with only the fields
// no upgrade step adds, and no markers.
std::unique_ptr<store::Database> createOldestLayout(const QString& dbPath);

} // namespace tovan::test
