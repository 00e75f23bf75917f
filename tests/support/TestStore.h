#pragma once

#include "store/Database.h"

#include <memory>

namespace tovan::test {

// The engine the store's tests run on: SQLite, or with TOVAN_TEST_ENGINE=postgres the throwaway
// PostgreSQL server ctest starts (tests/server/test-server.sh; or any server in TOVAN_TEST_PG).
bool onServer();
// An empty store: a new SQLite file at sqlitePath, or a schema of its own on the test server.
std::unique_ptr<store::Database> openEmptyStore(const QString& sqlitePath);
// A second connection to the store openEmptyStore made last (another workstation).
std::unique_ptr<store::Database> openSameStore(const QString& sqlitePath);

} // namespace tovan::test
