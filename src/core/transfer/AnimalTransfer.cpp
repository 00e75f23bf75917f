/*
 * Moves one animal between collections as a .thd zip archive holding four SQLite files, one per
 * table rule. Export copies the animal's rows from the live database into fresh files in an
 * emptied working folder, clears sale and price fields, and zips the files. Import checks the
 * archive's entry names, extracts it into its own emptied folder, and checks each file's table and
 * fields. It then attaches the four files as t0 to t3 and copies the first animal's rows into the
 * live database in one transaction. rules() order is the order of the attached aliases, and the
 * import code depends on index 0 being master and index 1 master2.
 */
#include "AnimalTransfer.h"

#include "app/Prompter.h"
#include "app/Session.h"
#include "archive/ZipArchive.h"
#include "ids/AnimalIdRules.h"
#include "ids/ScanCodes.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tovan::transfer {

namespace {

// How one archive file maps to one table; copied is also the list of columns import reads and
// requires.
struct TableRule {
    QString entry;   // file name in the archive
    QString table;   // SQL name
    QStringList copied; // fields taken on import (empty: every field but the left-out ones)
    QStringList leftOut;
};

// Splits a space-separated list; the names here are single words, so no empty items arise.
QStringList split(const char* names) { return QString::fromLatin1(names).split(QLatin1Char(' ')); }

// The order is relied on: import attaches entry i as t<i> and picks its row filter by index.
const QList<TableRule>& rules() {
    static const QList<TableRule> r{
        {QStringLiteral("Master.db"), QStringLiteral("master"),
         split("Id Name Species CommonName Locality Morph Sex DOB DateIn Source Notes DamName SireName DamID SireID "
               "Dead Inactive"),
         {}},
        {QStringLiteral("Master2.db"), QStringLiteral("master2"), {}, {QStringLiteral("SoldPrice")}},
        {QStringLiteral("Activity.db"), QStringLiteral("activity"),
         split("Id Date Activity Notes FoodType FoodState Regurge ForceFeed OverNight FoodRefused FoodQty Stamp Month "
               "Year TotalAssociatedCost Length Weight LengthUnit WeightUnit PairedWith NumEggsLaid NumEggsGood "
               "NumEggsBad NumEggsQuestionable ClutchID"),
         {}},
        {QStringLiteral("Clutch.DB"), QStringLiteral("clutch"),
         split("FemaleID MaleID ClutchID Date LiveOrEggs TrackingGenerated N_goodlive N_badlive N_qlive N_totallive "
               "N_eggslaidgood N_eggslaidbad N_eggslaidq N_eggslaidtotal FirstEggPiping LastEggPiping "
               "ProjectedHatchDate Notes FinalNumberHatchlings FinalNumberLiveBorn Sire2 Sire3 Sire4 Sire5 "
               "IncubationType"),
         {}}};
    return r;
}

// With no copied list, the catalogue's fields for the table are taken minus leftOut, so for
// master2 every catalogue field except SoldPrice.
QStringList importedFields(const TableRule& rule) {
    if (!rule.copied.isEmpty())
        return rule.copied;
    QStringList out;
    for (const store::FieldDef& f : store::Catalogue::get(rule.table).fields)
        if (!rule.leftOut.contains(f.name))
            out << f.name;
    return out;
}

QString columnList(const QStringList& fields) {
    QStringList quoted;
    for (const QString& f : fields)
        quoted << store::quoteIdentifier(f);
    return quoted.join(QLatin1String(", "));
}

} // namespace

QStringList AnimalTransfer::entryNames() {
    QStringList names;
    for (const TableRule& rule : rules())
        names << rule.entry;
    return names;
}

namespace {

// Deletes only the plain files directly in the folder, not subfolders. Every file is tried even
// after one fails, because remove() is evaluated before ok, and any failure makes the result
// false.
bool emptyFolder(const QString& folder) {
    bool ok = true;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        ok = QFile::remove(f.filePath()) && ok;
    return ok;
}

// Attached files are detached whatever happens.
struct Attached {
    store::Database& db;
    QStringList aliases;
    // The alias is recorded only after ATTACH succeeds, so the destructor detaches only what was
    // really attached.
    void attach(const QString& path, const QString& alias) {
        db.exec(QStringLiteral("ATTACH DATABASE ? AS ") + alias, {path});
        aliases << alias;
    }
    // Errors from DETACH are swallowed so the destructor never throws, also while an exception is
    // already unwinding.
    ~Attached() {
        for (const QString& a : aliases) {
            try {
                db.exec(QStringLiteral("DETACH DATABASE ") + a);
            } catch (const store::StoreError&) {
            }
        }
    }
};

} // namespace

// Gives the named folder under the data folder, created if needed and emptied, or warns and
// returns nothing.
std::optional<QString> AnimalTransfer::workingFolder(const QString& name) {
    const QString folder = m_session.folders().dataFile(name);
    if (!QDir().mkpath(folder)) {
        m_prompter.warning(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(folder));
        return std::nullopt;
    }
    if (!emptyFolder(folder)) {
        m_prompter.warning(QStringLiteral("The files in %1 cannot be deleted.").arg(QDir::toNativeSeparators(folder)));
        return std::nullopt;
    }
    return folder;
}

// Writes one SQLite file per rule into folder. Each file gets the catalogue's table, filled with
// only the fields the live table actually has.
void AnimalTransfer::writeReducedTables(const QString& folder, const QString& id, const QString& sex) {
    store::Database& live = m_session.db();
    int step = 0;
    for (const TableRule& rule : rules()) {
        const QString path = QDir(folder).filePath(rule.entry);
        auto out = store::Database::open(path);
        const store::TableDef& def = store::Catalogue::get(rule.table);
        out->createTable(def);
        QStringList fields;
        for (const store::FieldDef& f : def.fields)
            if (live.hasColumn(rule.table, f.name))
                fields << f.name;
        QString where = QStringLiteral("Id = ?");
        QVariantList params{id};
        // Clutches are chosen by the parent column matching the animal's sex; any other sex gives
        // the condition 0, which matches no row and needs no parameter.
        if (rule.table == QLatin1String("clutch")) {
            where = sex == QLatin1String("F")   ? QStringLiteral("FemaleID = ?")
                    : sex == QLatin1String("M") ? QStringLiteral("MaleID = ?")
                                                : QStringLiteral("0");
            if (where == QLatin1String("0"))
                params.clear();
        }
        // The live database is attached to the new file, and not the reverse, so the copy writes
        // only into the new file.
        out->exec(QStringLiteral("ATTACH DATABASE ? AS live"), {live.path()});
        out->exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM live.%1 WHERE %3 ORDER BY rowid")
                      .arg(store::quoteIdentifier(rule.table), columnList(fields), where),
                  params);
        out->exec(QStringLiteral("DETACH DATABASE live"));
        // The buyer gets neither the seller's prices nor the sale.
        if (rule.table == QLatin1String("master"))
            out->exec(QStringLiteral("UPDATE master SET DateIn = NULL, Cost = NULL, Market = NULL, Sold = 0, Inactive = 0"));
        else if (rule.table == QLatin1String("master2"))
            out->exec(QStringLiteral(
                "UPDATE master2 SET DateOut = NULL, SoldPrice = NULL, AskingPrice = NULL, Sold = 0, Inactive = 0"));
        // Steps 1 to 4 of the 7 that exportAnimal reports; it sets 7 itself once the archive is
        // made.
        m_gauge.set(++step, 7);
    }
}

// Looks up the animal, asks for confirmation, writes the reduced tables and zips them into the
// export folder. Returns the archive path, or nothing when the animal is absent, the user
// declines, or any step throws.
std::optional<QString> AnimalTransfer::exportAnimal(const QString& id) {
    const QList<QVariantList> found =
        m_session.db().rows(QStringLiteral("SELECT Id, Name, Sex FROM master WHERE Id = ?"), {id});
    if (found.isEmpty()) {
        m_prompter.warning(QStringLiteral("There is no animal %1 to export.").arg(id));
        return std::nullopt;
    }
    const QString name = found.first().at(1).toString();
    const QString sex = found.first().at(2).toString();
    if (!m_prompter.confirm(QStringLiteral("Tovan database for the animal ") + id + QStringLiteral(" (") + name +
                            QStringLiteral(") will be created.")))
        return std::nullopt;
    m_gauge.set(0, 7);
    const auto folder = workingFolder(QStringLiteral("export"));
    if (!folder) {
        m_gauge.off();
        return std::nullopt;
    }
    m_prompter.message(QStringLiteral("This process may take several minutes.  Please be patient."));
    // The archive is made inside the same emptied folder as the four files it packs.
    const QString archivePath = QDir(*folder).filePath(exportFileName());
    try {
        writeReducedTables(*folder, id, sex);
        m_prompter.information(QStringLiteral("Export process complete. thd file will now be created."));
        QList<archive::ZipSource> files;
        for (const TableRule& rule : rules())
            files << archive::ZipSource{rule.entry, QDir(*folder).filePath(rule.entry)};
        archive::ZipArchive::create(archivePath, files);
        m_gauge.set(7, 7);
    } catch (const std::exception& e) {
        m_gauge.off();
        m_prompter.warning(QStringLiteral("The transfer file was not made. ") + store::errorText(e));
        return std::nullopt;
    }
    return archivePath;
}

bool AnimalTransfer::offerCopy(const QString& archive) {
    const auto target =
        m_prompter.saveFile(QStringLiteral("Save As"), archive, QStringLiteral("Tovan files (*.thd)"));
    bool copied = false;
    if (target && !target->isEmpty()) {
        // Choosing the archive's own path counts as a copy without touching the file. Otherwise
        // any file already at the target is removed first, because QFile::copy does not overwrite
        // an existing file.
        copied = QFileInfo(*target).absoluteFilePath() == QFileInfo(archive).absoluteFilePath();
        if (!copied) {
            QFile::remove(*target);
            copied = QFile::copy(archive, *target);
            if (!copied)
                m_prompter.warning(QStringLiteral("The file %1 cannot be written.").arg(QDir::toNativeSeparators(*target)));
        }
    }
    // The gauge is switched off on every path, including a cancelled dialog, which returns false.
    m_gauge.off();
    return copied;
}

// The extracted files, each a SQLite file holding its one table with every field the import
// reads; the archive must hold exactly the four.
QString AnimalTransfer::importChecked(const QString& folder) {
    // Returns the first refusal as text and an empty string when all four files pass. An error
    // while opening or reading a file becomes a refusal instead of an exception.
    for (const TableRule& rule : rules()) {
        const QString path = QDir(folder).filePath(rule.entry);
        if (!QFileInfo::exists(path))
            return QStringLiteral("The file is not an animal transfer file: it lacks %1.").arg(rule.entry);
        try {
            auto file = store::Database::open(path);
            if (!file->hasTable(rule.table))
                return QStringLiteral("%1 in the file does not hold the table %2.").arg(rule.entry, rule.table);
            for (const QString& field : importedFields(rule))
                if (!file->hasColumn(rule.table, field))
                    return QStringLiteral("%1 in the file lacks the field %2.").arg(rule.entry, field);
        } catch (const store::StoreError& e) {
            return QStringLiteral("%1 in the file cannot be read: %2").arg(rule.entry, e.message());
        }
    }
    return QString();
}

// With no file given, the user picks one; an empty or cancelled choice returns nothing before any
// folder is touched.
std::optional<QString> AnimalTransfer::importAnimal(const QString& file) {
    QString chosen = file;
    if (chosen.isEmpty()) {
        m_prompter.information(QStringLiteral("Please select the file to import into the Tovan database system.  "
                                              "This should be a .THD file that the seller provided you with."));
        const auto picked = m_prompter.openFile(QStringLiteral("Open"), m_session.folders().data,
                                                QStringLiteral("Tovan files (*.thd);;All files (*)"));
        if (!picked || picked->isEmpty())
            return std::nullopt;
        chosen = *picked;
    }
    m_gauge.set(0, 5);
    const auto folder = workingFolder(QStringLiteral("import"));
    if (!folder) {
        m_gauge.off();
        return std::nullopt;
    }
    m_prompter.message(QStringLiteral("Data will be extracted from ") + QDir::toNativeSeparators(chosen));
    if (!m_prompter.confirm(QStringLiteral("Are you sure you want to import from this file?"))) {
        m_gauge.off();
        return std::nullopt;
    }
    store::Database& db = m_session.db();
    QString id;
    try {
        // Every entry name is checked against the four rules before anything is extracted, so an
        // archive with any other entry leaves the import folder empty. MaxUnpacked is passed to
        // both the check and the extraction.
        for (const archive::ZipEntry& e : archive::ZipArchive::checkedEntries(chosen, MaxUnpacked)) {
            bool known = false;
            for (const TableRule& rule : rules())
                known = known || rule.entry == e.name;
            if (!known)
                throw archive::ZipError(
                    QStringLiteral("The file holds %1, which is not part of an animal transfer file.").arg(e.name));
        }
        archive::ZipArchive::extractAll(chosen, *folder, MaxUnpacked);
        const QString refusal = importChecked(*folder);
        if (!refusal.isEmpty())
            throw archive::ZipError(refusal);

        // Declared before the transaction, so at scope exit the transaction ends first and the
        // files are detached afterwards.
        Attached attached{db, {}};
        for (int i = 0; i < rules().size(); ++i)
            attached.attach(QDir(*folder).filePath(rules().at(i).entry), QStringLiteral("t%1").arg(i));
        store::Transaction tx(db);
        // The animal is the file's first master row. An empty table gives an empty id here, but
        // the count check below refuses it before the id is used.
        id = db.scalar(QStringLiteral("SELECT Id FROM t0.master ORDER BY rowid LIMIT 1")).toString();
        if (db.scalar(QStringLiteral("SELECT count(*) FROM t0.master")).toInt() == 0)
            throw archive::ZipError(QStringLiteral("The file holds no animal."));
        // The same ID rules as an animal added by hand, on the ID as the file has it.
        if (const ids::AnimalIdRules::Verdict v = ids::AnimalIdRules::check(db, id); !v) {
            // A taken ID names the existing animal in the refusal; any other verdict passes its
            // own message on.
            if (v.taken())
                throw archive::ZipError(QStringLiteral("The animal %1 is already in this collection (as %2); it was "
                                                       "not imported again.")
                                            .arg(id, v.existing));
            throw archive::ZipError(QStringLiteral("The animal's ID in the file cannot be used here: ") + v.message);
        }
        // Copies each rule's imported fields into the live table of the same name, one rule per
        // gauge step out of 5.
        for (int i = 0; i < rules().size(); ++i) {
            const TableRule& rule = rules().at(i);
            const QString cols = columnList(importedFields(rule));
            // Only the imported animal's rows: its record (the first of each half), its activities
            // and the clutches it was a parent of, whatever else the file holds.
            const QString which = i == 0   ? QStringLiteral("rowid = (SELECT min(rowid) FROM t0.master)")
                                  : i == 1 ? QStringLiteral("Id = ?1 AND rowid = (SELECT min(rowid) FROM t1.master2 "
                                                            "WHERE Id = ?1)")
                                  : rule.table == QLatin1String("clutch") ? QStringLiteral("FemaleID = ?1 OR MaleID = ?1")
                                                                           : QStringLiteral("Id = ?1");
            db.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM t%3.%1 WHERE %4 ORDER BY rowid")
                        .arg(store::quoteIdentifier(rule.table), cols)
                        .arg(i)
                        .arg(which),
                    i == 0 ? QVariantList{} : QVariantList{id});
            m_gauge.set(i + 1, 5);
        }
        // Done inside the same transaction, so a failure here also keeps none of the copied rows.
        ids::ScanCodes(db).newAnimalCode(id);
        db.exec(QStringLiteral("UPDATE master2 SET FeedingInterval = 0 WHERE Id = ? AND FeedingInterval IS NULL"), {id});
        // Any exception before this line leaves the transaction uncommitted, and the user is told
        // nothing was imported.
        tx.commit();
    } catch (const std::exception& e) {
        m_gauge.off();
        m_prompter.warning(QStringLiteral("Nothing was imported. ") + store::errorText(e));
        return std::nullopt;
    }
    m_gauge.set(5, 5);
    m_prompter.information(QStringLiteral("Import process complete."));
    m_gauge.off();
    return id;
}

} // namespace tovan::transfer
