/*
 * Shared setup for the activity store tests: a fresh data folder and session, and an ActivityStore
 * whose clock returns the fixture's now. Helpers insert animals and food items and read counts and
 * stock back.
 */
#pragma once

#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "activity/ActivityStore.h"
#include "app/Session.h"
#include "store/Database.h"

#include <QDateTime>

namespace tovan::test {

// A fresh data folder (starter species, counters at 1) and a store whose clock the test sets.
struct ActivityFixture {
    TestFolders folders;
    ScriptedPrompter prompter;
    // Default member initialisers run in declaration order, so folders and prompter exist before
    // the session starts, and session before db binds to it.
    std::unique_ptr<app::Session> session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();
    QDateTime now{QDate(2024, 3, 7), QTime(14, 22, 5, 123)};
    // The lambda reads now at each call, so setting now changes later stamps; it captures this, so
    // the fixture is used where it was built.
    activity::ActivityStore store{db, [this] { return now; }};

    void addAnimal(const QString& id, const QString& sex, const QString& species = "Python regius",
                   const QString& morph = {}, bool inactive = false) {
        // An empty species or morph is stored as NULL; Sold and Dead are always 0.
        db.exec(
            "INSERT INTO master (Id, Sex, Species, Morph, Sold, Dead, Inactive) VALUES (?, ?, ?, ?, 0, 0, ?)",
            {id, sex, species.isEmpty() ? QVariant() : QVariant(species),
             morph.isEmpty() ? QVariant() : QVariant(morph), inactive});
        db.exec("INSERT INTO master2 (Id) VALUES (?)", {id});
    }
    void addFood(const QString& name, const QVariant& onhand, const QVariant& value) {
        db.exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES (?, ?, ?)", {name, onhand, value});
    }
    // Onhand and Value of the first item of that name.
    QVariantList stock(const QString& name) {
        // With no such item, value(0) gives an empty list.
        return db
            .rows("SELECT Onhand, Value FROM fooditems WHERE Itemname = ? ORDER BY rowid LIMIT 1", {name})
            .value(0);
    }
    int count(const QString& table) { return db.scalar("SELECT count(*) FROM " + table).toInt(); }
    QVariant one(const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params); }

    activity::ActivityRecord record(const QString& id, const QString& kind, const QDate& date) {
        activity::ActivityRecord r;
        r.id = id;
        r.activity = kind;
        r.date = date;
        return r;
    }
};

} // namespace tovan::test
