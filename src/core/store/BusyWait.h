#pragma once

#include <functional>

namespace tovan::store {

class Database;

// What a connection does when another connection kept the write lock for the whole busy timeout:
// asked each time, true waits once more. Without one a writing command fails as busy.
using BusyWait = std::function<bool()>;

void setBusyWait(const Database& db, BusyWait wait);
BusyWait busyWait(const Database& db);
bool keepWaiting(const Database& db);
void forgetBusyWait(const Database& db); // the connection closes

} // namespace tovan::store
