#include "BusyWait.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace tovan::store {

namespace {
// Per connection, kept beside it; a connection may be used on another thread.
QMutex mutex;
QHash<const Database*, BusyWait>& waits() {
    static QHash<const Database*, BusyWait> all;
    return all;
}
} // namespace

void setBusyWait(const Database& db, BusyWait wait) {
    const QMutexLocker lock(&mutex);
    if (wait)
        waits().insert(&db, std::move(wait));
    else
        waits().remove(&db);
}

BusyWait busyWait(const Database& db) {
    const QMutexLocker lock(&mutex);
    return waits().value(&db);
}

bool keepWaiting(const Database& db) {
    const BusyWait wait = busyWait(db); // asked without the lock: it may show a question
    return wait && wait();
}

void forgetBusyWait(const Database& db) {
    setBusyWait(db, {});
}

} // namespace tovan::store
