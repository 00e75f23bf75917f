/*
 * Generates the animal records for each hatchling of a clutch, one master row and one master2 row
 * per hatchling. run reads the clutch and refuses when it is already generated, lacks a final
 * number, or, for eggs, lacks a hatch date. It then reads the ID setup and species numbering,
 * composes every ID up front and refuses on repeats or taken IDs. It builds and converts every row
 * before writing anything. In one transaction it then claims the TrackingGenerated flag, inserts
 * the rows, advances the counters and stores the species' next hatchling number.
 */
#include "HatchlingGeneration.h"

#include "ClutchRecords.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "ids/AnimalIds.h"
#include "ids/ScanCodes.h"
#include "records/CollectionFilter.h"
#include "store/Database.h"
#include "store/FieldValue.h"
#include "store/FilterExpression.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QSet>
#include <utility>

namespace tovan::breeding {

using store::Database;
using store::StoreError;

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// One half of a new animal in the store's form: quoted column names and converted values. Too
// long a text is refused here, before anything is written.
struct Row {
    // Parallel lists: names[i] is the quoted column for values[i].
    QStringList names;
    QVariantList values;
};

// Layout fields missing from the table are skipped, so the row may hold fewer columns than were
// given.
Row storedRow(Database& db, const QString& table, const QString& fileName, const Values& values) {
    const store::TableDef& layout = db.layout(table);
    Row row;
    for (const auto& [name, value] : values) {
        const store::FieldDef* field = layout.field(name);
        if (!field)
            continue; // an older layout without the field
        row.names << store::quoteIdentifier(field->name);
        row.values << store::FieldValue::fromValue(fileName, *field, value, db.dateTextFormat());
    }
    return row;
}

// The table name is pasted into the SQL; callers pass only the literals "master" and "master2".
void insert(Database& db, const QString& table, const Row& row) {
    QStringList marks;
    for (qsizetype i = 0; i < row.names.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, row.names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
            row.values);
}

// An empty text becomes NULL in the store.
QVariant text(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The lineage an animal hands down: its own name and source, and its parents.
struct Parent {
    // Empty strings stand for columns that were NULL or absent.
    QString id, name, species, commonName, source;
    QString damName, damId, damSource, sireName, sireId, sireSource;
};

// filterSql is ANDed in parentheses, so an OR inside it cannot widen the Id match. filterParams
// follow id to match the placeholder order.
std::optional<Parent> readParent(Database& db, const QString& id, const QString& filterSql,
                                 const QVariantList& filterParams) {
    // No query is run for an empty ID, so a clutch without a male always takes the sire-not-found
    // path.
    if (id.isEmpty())
        return std::nullopt;
    QVariantList params{id};
    params << filterParams;
    // The second half is the first Master2.db row of the ID, as the record shows it.
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("SELECT m.Id, m.Name, m.Species, m.CommonName, m.Source, m.DamName, m.DamID, "
                       "m.SireName, m.SireID, "
                       "(SELECT Damsource FROM master2 WHERE Id = m.Id ORDER BY rowid LIMIT 1), "
                       "(SELECT Siresource FROM master2 WHERE Id = m.Id ORDER BY rowid LIMIT 1) "
                       "FROM master m WHERE m.Id = ?%1 LIMIT 1")
            .arg(filterSql.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(filterSql)),
        params);
    // No row also covers an animal that exists but is excluded by the filter.
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList& r = rows.first();
    auto s = [&](int i) { return r.at(i).toString(); };
    // The query's column order differs from the struct's: columns 9 and 10 are the master2
    // Damsource and Siresource subqueries, mapped into damSource and sireSource.
    return Parent{s(0), s(1), s(2), s(3), s(4), s(5), s(6), s(9), s(7), s(8), s(10)};
}

} // namespace

QString HatchlingGeneration::noFinalNumberMessage() {
    return QStringLiteral("You Must Enter the Final Number and save to Generate Records.");
}

QString HatchlingGeneration::countBelowOneMessage() {
    return QStringLiteral("The Final Number must be at least 1 to Generate Records.");
}

QString HatchlingGeneration::noHatchDateMessage() {
    return QStringLiteral("You Must Enter the Actual Hatch Date and save to Generate Records.");
}

QString HatchlingGeneration::sireNotFoundMessage() {
    return QStringLiteral(
        "Sire Record was NOT found in database. Sire information for hatchlings will have to be keyed.");
}

QString HatchlingGeneration::completeMessage() {
    return QStringLiteral("AutoGeneration of Tracking Records is Complete.");
}

QString HatchlingGeneration::notSetUpQuestion() {
    return ids::AnimalIds::notSetUpMessage() +
           QStringLiteral("\n\nOpen Hatchling ID Generation in the setup window to choose the segments?");
}

void HatchlingGeneration::debug(const QString& line) {
    m_session.debugMessage(m_prompter, line);
}

HatchlingGeneration::Outcome HatchlingGeneration::run(const QString& femaleId, const QString& clutchId,
                                                      const Options& options) {
    Outcome out;
    // Returns a copy of out, keeping any flag already set, such as offerSetup.
    auto refuse = [&](const QString& why) {
        out.refusal = why;
        return out;
    };
    Database& db = m_session.db();

    std::optional<ClutchRecord> clutch;
    try {
        // Caught here because the main try block starts only after these checks.
        clutch = ClutchRecords(db).read(femaleId, clutchId);
    } catch (const std::exception& e) {
        return refuse(store::errorText(e));
    }
    if (!clutch)
        return refuse(QStringLiteral("There is no clutch record %1 of %2.").arg(clutchId, femaleId));
    // A first check without a lock; the flag is claimed again inside the transaction below.
    if (clutch->trackingGenerated)
        return refuse(QStringLiteral("Tracking records for clutch %1 have already been generated.").arg(clutchId));
    if (!clutch->finalNumberHatchlings && !clutch->finalNumberLiveBorn)
        return refuse(noFinalNumberMessage());
    // FinalNumberHatchlings wins whenever it is set, even at 0: 0 hatchlings and 5 live born give
    // a count of 0, which is refused.
    const int count = clutch->finalNumberHatchlings ? *clutch->finalNumberHatchlings : *clutch->finalNumberLiveBorn;
    if (count < 1)
        return refuse(countBelowOneMessage());
    // Anything other than "Live", including an empty value, is treated as eggs.
    const bool live = clutch->liveOrEggs == QLatin1String("Live");
    if (!live && !clutch->firstEggPiping.isValid())
        return refuse(noHatchDateMessage());

    ids::AnimalIds ids(db);
    try {
        // When review stops the run, out carries openSetup and no refusal.
        if (options.askReview && ids.stopsForReview(m_prompter)) {
            out.openSetup = true;
            return out;
        }
        debug(QStringLiteral("set nsegs."));
        std::optional<ids::AnimalIds::HatchlingSetup> setup = ids.readHatchlingSetup(m_session.files());
        // offerSetup is set before refusing, so the caller can offer the setup along with the
        // message.
        if (!setup) {
            out.offerSetup = true;
            return refuse(ids::AnimalIds::notSetUpMessage());
        }
        debug(QStringLiteral("nsegs ") + QString::number(setup->segmentCount));
        debug(QStringLiteral("set delim."));
        debug(QStringLiteral("delim ") + setup->delimiter);
        debug(QStringLiteral("nsegs and delim have been set."));

        const std::optional<Parent> dam = readParent(db, clutch->femaleId, {}, {});
        if (!dam)
            return refuse(
                QStringLiteral("The clutch's female %1 is not in the database, so no hatchling can be generated.")
                    .arg(clutch->femaleId));
        // Numbering is keyed by the dam's common name, not by her species.
        const std::optional<ids::AnimalIds::SpeciesNumbering> numbering = ids.readSpeciesNumbering(dam->commonName);
        if (!numbering)
            return refuse(ids::AnimalIds::speciesNotSetUpMessage());

        // Every ID first: one that is taken, or given twice by the scheme, refuses the whole run.
        QStringList composed;
        {
            // A copy, so composing leaves the setup untouched. Each hatchling adds 1 to every
            // segment counter and to hatch: starting at 17 with a count of 3 uses 17, 18 and 19.
            ids::AnimalIds::HatchlingSetup counters = *setup;
            qint64 hatch = numbering->hatchNumber;
            for (int i = 0; i < count; ++i) {
                composed << ids::AnimalIds::hatchlingId(counters, numbering->prefix, hatch);
                for (auto& s : counters.segments)
                    ++s.counter;
                ++hatch;
            }
        }
        QStringList clashes;
        QSet<QString> seen;
        for (const QString& id : std::as_const(composed)) {
            // Case-folded, so "ab1" and "AB1" clash; the second and later copies are listed.
            if (seen.contains(id.toCaseFolded()))
                clashes << id;
            seen.insert(id.toCaseFolded());
        }
        {
            // Letter case aside, as the program finds animals.
            store::Statement taken(db, QStringLiteral("SELECT Id FROM master WHERE Id = ? COLLATE NOCASE LIMIT 1"));
            for (const QString& id : std::as_const(composed)) {
                // reset before each rebind lets one prepared statement serve every ID.
                taken.reset();
                taken.bind(1, id);
                // The contains check keeps an ID that both repeats and is taken from being listed
                // twice.
                if (taken.next() && !clashes.contains(id))
                    clashes << id;
            }
        }
        if (!clashes.isEmpty())
            return refuse(QStringLiteral("No tracking records were generated: the hatchling IDs %1 already belong to "
                                         "animals or repeat. Check the segments of Hatchling ID Generation in "
                                         "Setup and the Hatchling number in the Species screen.")
                              .arg(clashes.join(QLatin1String(", "))));

        // The sire counts only when the main window lists him.
        const store::FilterExpression filter = store::FilterExpression::parse(
            m_filter.filterText(), db.layout(QStringLiteral("master")), db.dateTextFormat());
        const std::optional<Parent> sire = readParent(db, clutch->maleId, filter.sql(), filter.params());
        // The first usersetup Name becomes the Source of every hatchling.
        const QString owner =
            db.scalar(QStringLiteral("SELECT Name FROM usersetup ORDER BY rowid LIMIT 1")).toString();
        // A live clutch is born on the clutch date; an eggs clutch is born on its first piping
        // date.
        const QDate born = live ? clutch->date : clutch->firstEggPiping;
        // The days from the clutch date to first piping, for example 60; NULL for live or undated
        // clutches.
        const QVariant duration =
            live || !clutch->date.isValid() ? QVariant() : QVariant(clutch->date.daysTo(clutch->firstEggPiping));
        // With no sire record and a male morph of "Albino", the name becomes "Unknown Albino
        // Sire".
        QString sireName;
        if (sire)
            sireName = sire->name;
        else if (!clutch->maleMorph.isEmpty())
            sireName = QStringLiteral("Unknown ") + clutch->maleMorph + QStringLiteral(" Sire");
        else
            sireName = QStringLiteral("Unknown Sire");
        const Parent noSire;
        const Parent& s = sire ? *sire : noSire;

        // Both halves of every record in the store's form, so too long a value refuses the run here.
        QList<std::pair<Row, Row>> records;
        for (const QString& id : std::as_const(composed)) {
            // SireID is always the clutch's MaleID, even when the sire record was not found or was
            // filtered out.
            const Values first{{QStringLiteral("Id"), id},
                               {QStringLiteral("CommonName"), text(dam->commonName)},
                               {QStringLiteral("Species"), text(dam->species)},
                               {QStringLiteral("Sex"), QStringLiteral("U")},
                               {QStringLiteral("DOB"), born},
                               {QStringLiteral("DateIn"), born},
                               {QStringLiteral("Source"), text(owner)},
                               {QStringLiteral("DamName"), text(dam->name)},
                               {QStringLiteral("SireName"), text(sireName)},
                               {QStringLiteral("DamID"), text(dam->id)},
                               {QStringLiteral("SireID"), text(clutch->maleId)},
                               {QStringLiteral("Sold"), false},
                               {QStringLiteral("Dead"), false},
                               {QStringLiteral("Inactive"), false}};
            const Values second{{QStringLiteral("Id"), id},
                                {QStringLiteral("Siresource"), text(s.source)},
                                {QStringLiteral("Damsource"), text(dam->source)},
                                {QStringLiteral("GrandSireID"), text(s.sireId)},
                                {QStringLiteral("GrandSireName"), text(s.sireName)},
                                {QStringLiteral("GrandSireSource"), text(s.sireSource)},
                                {QStringLiteral("GrandDamID"), text(s.damId)},
                                {QStringLiteral("GrandDamName"), text(s.damName)},
                                {QStringLiteral("GrandDamSource"), text(s.damSource)},
                                {QStringLiteral("FeedingInterval"), 0},
                                {QStringLiteral("ClutchID"), text(clutch->clutchId)},
                                {QStringLiteral("DGrandDamID"), text(dam->damId)},
                                {QStringLiteral("DGrandSireID"), text(dam->sireId)},
                                {QStringLiteral("DGrandDamName"), text(dam->damName)},
                                {QStringLiteral("DGrandSireName"), text(dam->sireName)},
                                {QStringLiteral("DGrandDamSource"), text(dam->damSource)},
                                {QStringLiteral("DGrandSireSource"), text(dam->sireSource)},
                                {QStringLiteral("IncubationType"), text(clutch->incubationType)},
                                {QStringLiteral("IncubationDuration"), duration}};
            // Converted here, before the transaction, so a conversion failure throws into the
            // catch below before any write.
            records.append(std::make_pair(storedRow(db, QStringLiteral("master"), QStringLiteral("Master.db"), first),
                                          storedRow(db, QStringLiteral("master2"), QStringLiteral("Master2.db"), second)));
        }

        // Shown before the store is locked for writing.
        if (!sire)
            m_prompter.information(sireNotFoundMessage());

        debug(QStringLiteral("point of no return."));
        store::Transaction tx(db);
        // The coalesce condition turns the update into a claim: if another run set the flag first,
        // no row changes.
        db.exec(QStringLiteral("UPDATE clutch SET TrackingGenerated = 1 WHERE FemaleID = ? AND ClutchID = ? "
                               "AND coalesce(TrackingGenerated, 0) = 0"),
                {clutch->femaleId, clutch->clutchId});
        // The refusal returns before commit, so the claim is not committed.
        if (db.changes() == 0)
            return refuse(
                QStringLiteral("Tracking records for clutch %1 have already been generated.").arg(clutchId));
        debug(QStringLiteral("tracking flag set to true"));

        ids::ScanCodes codes(db);
        // The counters as stored now, advanced once per stored record.
        ids::AnimalIds::HatchlingSetup counters = *setup;
        qint64 hatch = numbering->hatchNumber;
        debug(QStringLiteral("You will see a message for each Hatchling Record created."));
        debug(QStringLiteral("start loop"));
        options.gauge.set(0, count);
        for (int i = 0; i < count; ++i) {
            const QString& id = composed.at(i);
            debug(QStringLiteral("master 1 and 2 in insert"));
            if (m_session.debug())
                m_prompter.information(QStringLiteral("ID \"%1\" has been created.").arg(id));
            // The animal's scan code is created before its two rows are inserted.
            codes.newAnimalCode(id);
            insert(db, QStringLiteral("master"), records.at(i).first);
            insert(db, QStringLiteral("master2"), records.at(i).second);
            debug(QStringLiteral("master 1 and 2 posted"));
            ids.advanceHatchling(counters, hatch);
            options.gauge.set(i + 1, count);
        }
        // Stores one past the last number used, so 17 with a count of 3 stores 20. Only the first
        // species row with the dam's common name is updated.
        db.exec(QStringLiteral("UPDATE species SET Hatchling = ? WHERE rowid = (SELECT rowid FROM species WHERE "
                               "CommonName = ? ORDER BY rowid LIMIT 1)"),
                {hatch, dam->commonName});
        tx.commit();
        options.gauge.off();
        out.created = composed;
        // Whether labels should print is read from the program-level autoprintgentrack.ini flag.
        out.printLabels =
            m_session.files().flag(app::SettingsFiles::Where::Program, QStringLiteral("autoprintgentrack.ini"));
        return out;
    } catch (const std::exception& e) {
        // The gauge is turned off on this path too, since an exception can come after it was
        // started.
        options.gauge.off();
        return refuse(QStringLiteral("No tracking records were generated; the clutch and every counter are as they "
                                     "were. %1")
                          .arg(store::errorText(e)));
    }
}

} // namespace tovan::breeding
