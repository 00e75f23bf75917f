#pragma once

#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "feeding/PickListBuilder.h"
#include "records/CollectionFilter.h"
#include "store/Database.h"

#include <QRegularExpression>

namespace tovan::test {

// The fields of an animal that decide whether it is listed.
struct PickAnimal {
    QVariant interval = 7;
    QVariant dod = {};
    QVariant dateOut = {};
    QVariant inactive = false;
    QVariant sold = false;
    bool secondHalf = true;
};

// A fresh data folder where a test writes animals and activity records row by row, so it can give
// a flag no value or a record a Stamp out of date order.
struct PickListFixture {
    TestFolders folders;
    ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();
    int serial = 0;

    void addAnimal(const QString& id, const PickAnimal& a = {}) {
        db.exec("INSERT INTO master (Id, Name, Species, Sold, Dead, Inactive) VALUES (?, ?, 'Python regius', "
                "?, 0, ?)",
                {id, QString("Name of " + id), a.sold, a.inactive});
        if (a.secondHalf)
            db.exec("INSERT INTO master2 (Id, FeedingInterval, DOD, DateOut) VALUES (?, ?, ?, ?)",
                    {id, a.interval, a.dod, a.dateOut});
    }

    // One record per entry, in key order (the Stamps follow the entries, not the dates), each
    // "Kind yyyy-mm-dd" with any of: regurge, refused, unflagged (Regurge without a value),
    // qty=N or qty= (no value), type=T. A feeding is 1 "Rat", state "FT", unless told otherwise.
    void addHistory(const QString& id, const QStringList& entries) {
        for (const QString& entry : entries) {
            const QStringList parts = entry.split(' ');
            QVariant regurge = false, refused = false, qty = 1, type = "Rat";
            for (const QString& p : parts.mid(2)) {
                if (p == "regurge")
                    regurge = true;
                else if (p == "refused")
                    refused = true;
                else if (p == "unflagged")
                    regurge = QVariant();
                else if (p.startsWith("qty="))
                    qty = p.mid(4).isEmpty() ? QVariant() : QVariant(p.mid(4).toInt());
                else if (p.startsWith("type="))
                    type = p.mid(5);
                else
                    qFatal("unknown history word %s", qPrintable(p));
            }
            const bool feed = parts.at(0) == "Feed";
            const QString stamp = QStringLiteral("2000%1").arg(++serial, 6, 10, QChar('0'));
            db.exec("INSERT INTO activity (Id, Date, Activity, FoodType, FoodState, FoodQty, Regurge, "
                    "FoodRefused, "
                    "Stamp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {id, parts.at(1), parts.at(0), feed ? type : QVariant(),
                     feed ? QVariant("FT") : QVariant(), feed ? qty : QVariant(), regurge, refused, stamp});
        }
    }

    int build(feeding::PickListKind kind, const QDateTime& reference,
              const records::CollectionFilter& filter = {}) {
        return feeding::PickListBuilder(db).build(kind, filter, reference);
    }

    // feedpick.db in table order as "Ldate Ftype".
    QStringList feedings() {
        QStringList out;
        for (const QVariantList& r : db.rows("SELECT Ldate, Ftype FROM feedpick ORDER BY rowid"))
            out << r.at(0).toString() + ' ' + r.at(1).toString();
        return out;
    }

    // feedpick.db in table order, as "Id Ldate Ftype Fstate Fqty Interval Daydiff blue" with
    // "-" for an empty field.
    QStringList rows() {
        QStringList out;
        for (const QVariantList& r : db.rows("SELECT Id, Ldate, Ftype, Fstate, Fqty, Interval, Daydiff, blue "
                                             "FROM feedpick ORDER BY rowid")) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << (v.isNull() ? QString("-") : v.toString());
            out << cells.join(' ');
        }
        return out;
    }
};

} // namespace tovan::test
