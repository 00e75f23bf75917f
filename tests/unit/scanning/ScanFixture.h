/*
 * Gives the scanning tests a data folder and session of their own, plus helpers that insert rows
 * straight into the database. Each fixture starts a Session from the folder's options with a
 * scripted prompter. It keeps a reference to that session's database and a fixed clock value.
 * Derived fixtures call the insert helpers in their constructors, before any parsing or posting,
 * so each test builds only the animals, foods, species, morphs and racks it needs.
 */
#pragma once

#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "racks/RackStore.h"
#include "store/Database.h"

#include <QDateTime>

namespace tovan::test {

// A data folder with coded animals, food items, a species with clutch settings and racks, for
// the scanning tests. Codes are nine digits as printed on the labels.
struct ScanFixture {
    TestFolders folders;
    ScriptedPrompter prompter;
    // Members are built in declaration order, so folders and prompter exist before the session is
    // started with them, and db is bound only after session.
    std::unique_ptr<app::Session> session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();
    // Fixed time that the posting tests hand to the poster as its clock; its milliseconds show up
    // inside activity stamps.
    QDateTime now{QDate(2026, 5, 14), QTime(21, 5, 0, 250)};

    // Every animal starts not sold, not dead and active, with a matching master2 row. An empty
    // morph is stored as NULL rather than an empty string.
    void animal(const QString& id, const QString& code, const QString& sex = "F",
                const QString& species = "Ball Python", const QString& morph = {}) {
        db.exec("INSERT INTO master (Id, Sex, Species, Morph, Sold, Dead, Inactive) VALUES (?, ?, ?, ?, 0, 0, 0)",
                {id, sex, species, morph.isEmpty() ? QVariant() : QVariant(morph)});
        db.exec("INSERT INTO master2 (Id) VALUES (?)", {id});
        // With no code there is no mastercodes row, so the animal cannot be reached by scanning;
        // ParseFixture relies on this for its NoCode tub.
        if (!code.isEmpty())
            db.exec("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)", {code, id});
    }
    // Onhand and value default to a null QVariant, so a food added without them gets NULL in both
    // columns.
    void food(const QString& name, const QString& code, const QVariant& onhand = {}, const QVariant& value = {}) {
        db.exec("INSERT INTO fooditems (Itemname, code, Onhand, Value) VALUES (?, ?, ?, ?)",
                {name, code, onhand, value});
    }
    void species(const QString& name, const QString& prefix, const QVariant& next, const QVariant& days) {
        // The one name fills both CommonName and Species.
        db.exec("INSERT INTO species (CommonName, Species, ClutchPrefix, NextClutchNo, IncubationDays) "
                "VALUES (?, ?, ?, ?, ?)",
                {name, name, prefix, next, days});
    }
    void morph(const QString& code, const QString& name) {
        // Morph keys are always filed under the Ball Python common name.
        db.exec("INSERT INTO morph (CommonName, Morph, Code) VALUES ('Ball Python', ?, ?)", {name, code});
    }
    // A rack of one row whose tubs hold these animals in order ("" an empty tub).
    void rack(const QString& rackId, const QString& code, const QStringList& animals) {
        // The rack gets one tub per list entry in a single row; tubs are numbered from 1, hence
        // Tubid i + 1 below.
        racks::RackStore(db).create(rackId, int(animals.size()), 1);
        db.exec("UPDATE rack SET code = ? WHERE Rackid = ?", {code, rackId});
        for (int i = 0; i < animals.size(); ++i)
            if (!animals.at(i).isEmpty())
                db.exec("UPDATE tubs SET Animalid = ? WHERE Rackid = ? AND Tubid = ?", {animals.at(i), rackId, i + 1});
    }
    // Sets entry 3 of the session's hh ini to "True"; the stock-booking test calls this before
    // posting.
    void trackStock() { session->changeHhIni({{3, "True"}}); }
    QVariant one(const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params); }
    // The table name is pasted into the SQL text, so it must be a bare table name.
    int count(const QString& table) { return one("SELECT count(*) FROM " + table).toInt(); }
};

} // namespace tovan::test
