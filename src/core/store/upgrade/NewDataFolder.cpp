/*
 * Builds a new data folder's store and brings any store's tables and indexes up to the catalogue.
 * create() builds the database under a temporary name inside one transaction and renames it into
 * place. It then writes the settings lists, the shipped reports and every upgrade marker.
 * ensureLayout() also runs on existing stores and adds only what is missing.
 */
#include "NewDataFolder.h"

#include "ListUpgrade.h"
#include "SchemaUpgrade.h"
#include "StarterSpecies.h"
#include "activity/ActivityKinds.h"
#include "feeding/FoodList.h"
#include "genetics/MorphGenes.h"
#include "ids/CodeNumber.h"
#include "reports/ReportGroups.h"
#include "reports/ShippedReports.h"
#include "store/Catalogue.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/StoreHealth.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>

namespace tovan::store {

namespace {

using Where = app::SettingsFiles::Where;

// Writes one species row per starter species and one morph row per starter morph. Morph codes run
// across all species from a single counter.
void fillStarterData(Database& db) {
    Statement species(db, QStringLiteral("INSERT INTO species (CommonName, Species, IncubationDays, NextClutchNo, "
                                         "ClutchPrefix, Hatchling) VALUES (?, ?, ?, 1, ?, 1)"));
    Statement morph(db, QStringLiteral("INSERT INTO morph (CommonName, Morph, Expression, Code) VALUES (?, ?, ?, ?)"));
    qint64 nextMorphCode = 1;
    for (const StarterSpecies& s : starterSpecies()) {
        species.reset();
        // An incubation count that is not positive is stored as NULL.
        species.bindAll({s.commonName, s.species, s.incubationDays > 0 ? QVariant(s.incubationDays) : QVariant(),
                         s.clutchPrefix});
        species.next();
        for (const StarterMorph& m : s.morphs) {
            morph.reset();
            morph.bindAll({s.commonName, m.morph, m.expression,
                           ids::CodeNumber::format(nextMorphCode++, ids::CodeNumber::ShortWidth)});
            morph.next();
        }
    }
    // Four segments times five flags give 20 column names, s1num through s4prompt. They are
    // matched by the 20 repeated ", 0" values, so the eight named columns plus these make 28
    // values for 28 columns.
    QStringList segmentFalse;
    for (int s = 1; s <= 4; ++s)
        for (const char* f : {"num", "auto", "year", "alpha", "prompt"})
            segmentFalse << QStringLiteral("s%1%2").arg(s).arg(QLatin1String(f));
    // nextmorphcode gets the number after the last morph code, as text: with three starter morphs
    // coded 1 to 3 it becomes "4".
    db.exec(QStringLiteral("INSERT INTO usersetup (Weightunits, Lengthunits, NextHatchlingNumber, NextIDNumber, "
                           "Hidefinancial, nextcode, nextrackcode, nextmorphcode, %1) "
                           "VALUES ('grams', 'cm', 1, 1, 0, '1', '1', ?%2)")
                .arg(segmentFalse.join(QLatin1String(", ")), QString(QStringLiteral(", 0")).repeated(20)),
            {QString::number(nextMorphCode)});
}

// The rows every computer's report settings are copied from.
void fillReportTemplates(Database& db) {
    Statement report(db, QStringLiteral("INSERT INTO reports (Report, Printer, Orientation, Paper, Preview, Pc) "
                                        "VALUES (?, '', 'orPortrait', '', 'Yes', '')"));
    // Writes one template row per report group.
    for (const QString& group : reports::reportGroups()) {
        report.reset();
        report.bindAll({group});
        report.next();
    }
}

} // namespace

void NewDataFolder::ensureLayout(Database& db) {
    // What is there, in one read: at every start nothing is missing.
    const QStringList missing = StoreHealth::missingTables(db);
    // Index names are lower-cased on both sides, so a catalogue name matches whatever letter case
    // the index was created with.
    QSet<QString> indexes;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index'")))
        indexes.insert(r.at(0).toString());
    for (const TableDef& def : Catalogue::tables()) {
        if (missing.contains(def.sqlName)) {
            db.createTable(def);
            // Templates go in only when the table has just been created, so an existing table's
            // rows are never doubled.
            if (def.sqlName == QLatin1String("reports"))
                fillReportTemplates(db);
        }
        // A table whose catalogue entry lists no indexes counts as indexed, because all_of over
        // nothing is true. A single missing index makes createIndexes run for the whole table.
        const bool indexed = std::all_of(def.indexes.cbegin(), def.indexes.cend(), [&](const IndexDef& ix) {
            return indexes.contains(ix.name.toLower());
        });
        if (!indexed)
            db.createIndexes(def);
    }
    // The program's own tables are checked one by one with hasTable rather than through
    // missingTables.
    for (const TableDef& def : Catalogue::ownTables()) {
        if (db.hasTable(def.sqlName))
            continue;
        db.createTable(def);
        // The genes table's step: the morph lists' Expression texts give the first genes.
        if (def.sqlName == QLatin1String("morphgene"))
            genetics::MorphGenes::fillFromExpressions(db);
    }
}

void NewDataFolder::create(const app::SettingsFiles& files, const QStringList& markerLines) {
    const QString finalPath = files.folders().databaseFile();
    const QString building = finalPath + QStringLiteral(".new");
    if (!QDir().mkpath(files.folders().data))
        throw StoreError(QStringLiteral("Cannot create the data folder %1").arg(QDir::toNativeSeparators(files.folders().data)));
    // A leftover file from an interrupted creation is removed, so the new store starts empty.
    QFile::remove(building);
    {
        // The inner block closes the database before the rename, so the file is complete and
        // closed when it is moved.
        auto db = Database::open(building);
        Transaction tx(*db);
        ensureLayout(*db);
        fillStarterData(*db);
        // Runs again after the starter data, because the call inside ensureLayout ran while the
        // morph table was still empty.
        genetics::MorphGenes::fillFromExpressions(*db);
        tx.commit();
    }
    // QFile::rename does not replace an existing file, so an existing store is never overwritten
    // here; that case throws instead.
    if (!QFile::rename(building, finalPath))
        throw StoreError(QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(finalPath)));

    if (!files.flag(Where::Data, QStringLiteral("activityitems.ini")))
        files.writeLines(Where::Data, QStringLiteral("activityitems.ini"), activity::ActivityKinds::present());
    if (!files.flag(Where::Data, QStringLiteral("fooditems.ini")))
        files.writeLines(Where::Data, QStringLiteral("fooditems.ini"), feeding::builtInFoodList());
    // A report that cannot be written now is written at the next start (Session).
    reports::ShippedReports::install(files.folders().baseFile(QStringLiteral("Reports/")));
    SchemaUpgrade::writeAllMarkers(files, markerLines);
    // The list markers hold the kinds file as it stands after the writes above.
    ListUpgrade::writeAllMarkers(files, files.lines(Where::Data, QStringLiteral("activityitems.ini")).value_or(QStringList()));
}

} // namespace tovan::store
