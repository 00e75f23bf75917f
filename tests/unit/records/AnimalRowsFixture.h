// A data folder with one animal, "T", whose ID is used in every table that can name an animal,
// for the ID change and deletion tests.
#pragma once

#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "records/Gauge.h"
#include "store/Database.h"

#include <QTest>

namespace tovan::test {

struct AnimalRowsFixture {
    TestFolders folders;
    ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;

    AnimalRowsFixture() {
        folders.writeHhIni("usadate");
        session = app::Session::start(folders.options(), prompter);
        addAnimal("A", "F");
        addAnimal("T", "M");
        addAnimal("Z", "F");
        // T's own rows.
        exec("INSERT INTO photos (Id, Stamp, Comments) VALUES ('T', '0000*20240101120000', 'first'), "
             "('T', '20240102120000', 'second'), ('A', '20240103120000', 'other')");
        exec("INSERT INTO activity (Id, Date, Activity, Stamp, Month, Year, PairedWith) VALUES "
             "('T', '2024-01-05', 'Fed', 'S1', '01', '2024', NULL), "
             "('A', '2024-02-01', 'Paired', 'S2', '02', '2024', 'T'), "
             "('T', '2023-11-30', 'Shed', 'S3', '11', '2023', NULL), "
             "('Z', '2024-03-01', 'Paired', 'S4', '03', '2024', 'A')");
        exec("INSERT INTO tubs (Rackid, Tubid, Animalid) VALUES ('R1', 1, 'A'), ('R1', 2, 'T'), ('R1', 3, NULL)");
        exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'A'), ('000000002', 'T'), "
             "('000000003', 'Z')");
        // Other animals' references to T, which no command here rewrites.
        exec("UPDATE master SET SireID = 'T', DamID = 'A' WHERE Id = 'Z'");
        exec("UPDATE master2 SET GrandSireID = 'T', DGrandSireID = 'T' WHERE Id = 'Z'");
        exec("INSERT INTO feedpick (Id, Name) VALUES ('T', 'tee')");
        exec("INSERT INTO scan (Num, Codeid, Act) VALUES (1, '000000002', 'Fed')");
    }

    store::Database& db() { return session->db(); }
    void exec(const QString& sql, const QVariantList& params = {}) { db().exec(sql, params); }
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {}) { return db().rows(sql, params); }
    QVariant one(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params); }

    void addAnimal(const QString& id, const QString& sex) {
        exec("INSERT INTO master (Id, Sex, Sold, Dead, Inactive) VALUES (?, ?, 0, 0, 0)", {id, sex});
        exec("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 7)", {id});
    }

    // Every row of every table, to tell "exactly as before".
    QList<QVariantList> snapshot() {
        QList<QVariantList> all;
        for (const QString& table : db().tableNames())
            all << QVariantList{table}
                << db().rows("SELECT * FROM " + store::quoteIdentifier(table) + " ORDER BY rowid");
        return all;
    }

    // A statement on this table fails, as a full disk or a broken file would make it.
    void breakTable(const QString& table, const QString& event) {
        exec(QStringLiteral("CREATE TRIGGER broken_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'broken %1'); END")
                 .arg(table, event));
    }
};

// The gauge as a list of what it was told: "value/maximum", "hide".
struct GaugeLog {
    QStringList steps;
    records::Gauge gauge() {
        return {[this](int value, int maximum) { steps << QStringLiteral("%1/%2").arg(value).arg(maximum); },
                [this] { steps << QStringLiteral("hide"); }};
    }
};

} // namespace tovan::test
