/*
 * Builds and hands out the shared state the fuzz targets run against. fixture() makes one Fixture
 * per kind on first use: makeFixture starts the offscreen Qt application, creates workstation and
 * base folders inside the fixture's temporary folder and starts a session there, and for
 * Collection also seeds the database and writes the web inventory settings. scratch() keeps one
 * temporary folder per target name and empties its "in" subfolder on every call. The remaining
 * helpers copy fuzzer bytes, write files and split content by lines, while note() and fail()
 * report, fail() always by aborting.
 */
#include "FuzzSupport.h"

#include "app/TextFile.h"
#include "racks/RackStore.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace tovan::fuzz {

namespace {

// A few of everything the readers look up: coded animals of both sexes (one without a code), a
// rack holding them, foods with codes, a species with clutch settings, a morph, feedings, animals
// for sale.
void fillCollection(store::Database& db) {
    db.exec(QStringLiteral(
        "INSERT INTO master (Id, Name, Species, CommonName, Morph, Sex, DOB, Sold, Dead, Inactive) VALUES "
        "('F-1', 'Ada', 'Python regius', 'Ball Python', 'Pastel het Clown', 'F', '2023-05-01', 0, 0, 0), "
        "('F-2', 'Bea', 'Python regius', 'Ball Python', NULL, 'F', NULL, 0, 0, 0), "
        "('M-1', 'Cal', 'Python regius', 'Ball Python', 'Clown', 'M', '2022-04-02', 0, 0, 0), "
        "('NoCode', NULL, 'Python regius', 'Ball Python', NULL, 'U', NULL, 0, 0, 0)"));
    // Every master Id, NoCode included, gets a master2 row, so lookups joining the two tables find
    // a match for each animal.
    db.exec(QStringLiteral("INSERT INTO master2 (Id, AskingPrice, FeedingInterval) VALUES "
                           "('F-1', 250, 7), ('F-2', -1, 7), ('M-1', 0, 10), ('NoCode', NULL, 0)"));
    db.exec(QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'F-1'), ('000000002', 'F-2'), "
                           "('000000003', 'M-1')"));
    db.exec(QStringLiteral("INSERT INTO fooditems (Itemname, code, Onhand, Value) VALUES "
                           "('Mouse', '00012', 40, 20), ('Rat', '00013', NULL, NULL)"));
    db.exec(QStringLiteral("INSERT INTO species (CommonName, Species, ClutchPrefix, NextClutchNo, IncubationDays) "
                           "VALUES ('Ball Python', 'Python regius', 'BP', 1, 58)"));
    db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Code) VALUES ('Ball Python', 'Pastel', 'PAS')"));
    db.exec(QStringLiteral(
        "INSERT INTO activity (Id, Date, Activity, FoodType, FoodQty, FoodState, FoodRefused, Weight, Stamp) VALUES "
        "('F-1', '2025-01-05', 'Feed', 'Mouse', 2, 'L', 0, NULL, '1'), "
        "('F-1', '2025-01-12', 'Feed', 'Rat', 1, 'FT', 1, NULL, '2'), "
        "('F-1', '2025-02-01', 'Measurements', NULL, NULL, NULL, 0, 310.5, '3'), "
        "('M-1', '2025-02-02', 'Shed', NULL, NULL, NULL, 0, NULL, '4')"));
    // The UPDATEs below only fill tubs rows that this call created; an UPDATE that matches no row
    // changes nothing, so they must run after it.
    racks::RackStore(db).create(QStringLiteral("R1"), 4, 1);
    db.exec(QStringLiteral("UPDATE rack SET code = '00001' WHERE Rackid = 'R1'"));
    db.exec(QStringLiteral("UPDATE tubs SET Animalid = 'F-1' WHERE Rackid = 'R1' AND Tubid = 1"));
    db.exec(QStringLiteral("UPDATE tubs SET Animalid = 'F-2' WHERE Rackid = 'R1' AND Tubid = 2"));
    db.exec(QStringLiteral("UPDATE tubs SET Animalid = 'NoCode' WHERE Rackid = 'R1' AND Tubid = 3"));
}

// Always returns a fully started fixture, because fail() aborts rather than returning.
std::unique_ptr<Fixture> makeFixture(FixtureKind kind) {
    ensureApplication();
    auto f = std::make_unique<Fixture>();
    if (!f->dir.isValid())
        fail(QStringLiteral("no temporary folder"));
    const QString root = f->dir.path() + QLatin1Char('/');
    app::StartupOptions options;
    options.workstation = root + QStringLiteral("ws/");
    options.defaultBase = root + QStringLiteral("base/");
    // With Create, the session makes the store in the new base folder instead of stopping, and any
    // question it asks is answered Yes by the fixture's prompter.
    options.missingStore = app::StartupOptions::MissingStore::Create;
    QDir().mkpath(options.workstation);
    QDir().mkpath(options.defaultBase);
    f->session = app::Session::start(options, f->prompter);
    if (kind == FixtureKind::Collection) {
        fillCollection(f->db());
        f->web = root + QStringLiteral("web/");
        QDir().mkpath(f->web);
        // webinv.ini holds two lines, the local folder first and the site address second.
        f->files().writeLines(app::SettingsFiles::Where::Data, QStringLiteral("webinv.ini"),
                              {f->web, QStringLiteral("https://keeper.example/")});
    }
    return f;
}

} // namespace

Fixture& fixture(FixtureKind kind) {
    // Keyed by kind, so each kind is built at most once and owned until the process exits; the
    // returned reference stays valid because std::map never moves its nodes.
    static std::map<FixtureKind, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture>& f = made[kind];
    if (!f)
        f = makeFixture(kind);
    return *f;
}

void ensureApplication() {
    // Any existing application, from whatever source, is reused rather than replaced.
    if (QCoreApplication::instance())
        return;
    // Set before the application is constructed, since the platform plugin is chosen at that
    // point.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Readers warn about what they refuse; millions of inputs would bury a finding's report.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Warnings, debug and critical messages are dropped; only a fatal message is still printed
        // before aborting, so it counts as a finding.
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            std::abort();
        }
    });
    // Static, because QGuiApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "tovan-fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

QString scratch(const char* target) {
    // One folder per distinct target name, removed when the process exits.
    static std::map<std::string, std::unique_ptr<QTemporaryDir>> dirs;
    std::unique_ptr<QTemporaryDir>& d = dirs[target];
    if (!d) {
        d = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tovan-fuzz-") +
                                            QString::fromLatin1(target) + QStringLiteral("-XXXXXX"));
        if (!d->isValid())
            fail(QStringLiteral("no temporary folder"));
    }
    QDir folder(d->path() + QStringLiteral("/in"));
    // Files left by the previous input are removed so that each input starts from an empty folder.
    if (folder.exists() && !folder.removeRecursively())
        fail(QStringLiteral("cannot empty ") + folder.path());
    QDir().mkpath(folder.path());
    return folder.path() + QLatin1Char('/');
}

QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        fail(QStringLiteral("cannot write ") + path);
}

// For example, "a\nb\nc" with n = 2 advances at to 2 and then to 4, giving "a\nb\n" and "c". If
// fewer than n breaks remain, at jumps to the end and the rest is empty; n ≤ 0 gives an empty
// first part.
std::pair<QByteArray, QByteArray> splitAfterLines(const QByteArray& content, int n) {
    qsizetype at = 0;
    for (int i = 0; i < n && at < content.size(); ++i) {
        const qsizetype end = content.indexOf('\n', at);
        at = end < 0 ? content.size() : end + 1;
    }
    return {content.left(at), content.mid(at)};
}

void note(const QString& what) {
    // The environment is read once, on the first call.
    static const bool verbose = qEnvironmentVariableIsSet("TOVAN_FUZZ_VERBOSE");
    if (verbose)
        std::fprintf(stderr, "%s\n", what.toLocal8Bit().constData());
}

void fail(const QString& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.toLocal8Bit().constData());
    // The message is flushed before abort() so that it is not lost when the process dies.
    std::fflush(stderr);
    std::abort();
}

} // namespace tovan::fuzz
