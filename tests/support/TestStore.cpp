/*
 * Gives store tests an empty database on the engine the run chose: either a fresh SQLite file, or
 * a new schema on the PostgreSQL test server, reached by adding search_path to the connection
 * string. The schema made last is remembered so that openSameStore can open a second connection to
 * it, so openEmptyStore must run first.
 */
#include "TestStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

namespace tovan::test {

namespace {
// Empty until openEmptyStore runs on the server; openSameStore reuses it.
QString lastSchema;

// The test server's connection: TOVAN_TEST_PG, else the file the test run's server start wrote.
QString serverConnection() {
    if (!qEnvironmentVariableIsEmpty("TOVAN_TEST_PG"))
        return qEnvironmentVariable("TOVAN_TEST_PG");
    QFile f(qEnvironmentVariable("TOVAN_TEST_PG_FILE"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("The store tests on the server need the test server: run them through ctest "
               "(TestServerStart) or set TOVAN_TEST_PG to a connection string.");
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString serverUri(const QString& schema) {
    QString uri = serverConnection();
    if (!schema.isEmpty())
        uri += QStringLiteral(" options='-csearch_path=%1'").arg(schema);
    return uri;
}
} // namespace

bool onServer() { return qEnvironmentVariable("TOVAN_TEST_ENGINE") == QLatin1String("postgres"); }

std::unique_ptr<store::Database> openEmptyStore(const QString& sqlitePath) {
    if (!onServer()) {
        // Removing any leftover file makes the store start empty.
        QFile::remove(sqlitePath);
        return store::Database::open(sqlitePath);
    }
    static int made = 0;
    // Schemas are named by process id and a per-process count, so parallel test processes on one
    // server get different names: pid 4321's third store is t4321_3.
    lastSchema = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    // The schema is made over a connection with no search_path, which is dropped at the end of the
    // statement.
    store::Database::openServer(serverUri({}))->exec(QStringLiteral("CREATE SCHEMA ") + lastSchema);
    return store::Database::openServer(serverUri(lastSchema));
}

std::unique_ptr<store::Database> openSameStore(const QString& sqlitePath) {
    return onServer() ? store::Database::openServer(serverUri(lastSchema)) : store::Database::open(sqlitePath);
}

} // namespace tovan::test
