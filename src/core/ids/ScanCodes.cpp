/*
 * Hands out and looks up scan codes. Each new code comes from allocate, which inside one
 * transaction reads a text counter in the first usersetup row, formats it to the code width and
 * writes the next number back, so a refused number leaves the counter unchanged. Animal codes are
 * also recorded in mastercodes against the animal ID; racks have their own counter, while morphs,
 * food items and clutches share one. The lookups map a code back to its record, and the recode
 * functions renumber every animal or rack from 1 after the keeper confirms.
 */
#include "ScanCodes.h"

#include "CodeNumber.h"
#include "app/Prompter.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

namespace tovan::ids {

using store::Database;
using store::Statement;
using store::StoreError;
using store::Transaction;

namespace {

// Counter field names in usersetup; they are quoted with quoteIdentifier wherever they enter SQL.
const QString NextCode = QStringLiteral("nextcode");
const QString NextRackCode = QStringLiteral("nextrackcode");
const QString NextMorphCode = QStringLiteral("nextmorphcode");

} // namespace

qint64 ScanCodes::setupRow() {
    const QVariant row = m_db.scalar(QStringLiteral("SELECT rowid FROM usersetup ORDER BY rowid LIMIT 1"));
    if (row.isNull())
        throw StoreError(
            StoreError::Kind::NotFound,
            QStringLiteral("The setup row (usersetup) is missing, so no scan code can be given."));
    return row.toLongLong();
}

// The counter is stored as text and checked against its field's declared width; a missing field or
// a width of 0 skips the check. With a 9-wide nextcode, giving 999999999 would need "1000000000",
// ten characters, so it is refused and allocate throws instead of returning that code.
void ScanCodes::writeCounter(qint64 row, const QString& counter, qint64 value, const QString& kindName) {
    const QString text = QString::number(value);
    // The counter's own field may be no wider than the code (nextcode, nextrackcode): then the
    // last code of the width cannot be given, as nothing could record that it was.
    const store::FieldDef* field = m_db.layout(QStringLiteral("usersetup")).field(counter);
    if (field && field->width > 0 && text.size() > field->width)
        throw StoreError(
            StoreError::Kind::Conversion,
            QStringLiteral("No more %1 codes: the counter %2 cannot hold %3, the number after %4.")
                .arg(kindName, counter, text)
                .arg(value - 1));
    m_db.exec(
        QStringLiteral("UPDATE usersetup SET %1 = ? WHERE rowid = ?").arg(store::quoteIdentifier(counter)),
        {text, row});
}

// Reads, formats and advances the counter under one transaction. emptyIsOne makes an empty counter
// give 1; without it an empty counter is refused. Example: nextrackcode "42" gives "00042" and
// becomes "43".
QString ScanCodes::allocate(const QString& counter, int width, const QString& kindName, bool emptyIsOne) {
    Transaction tx(m_db);
    const qint64 row = setupRow();
    const QString held = m_db.scalar(QStringLiteral("SELECT %1 FROM usersetup WHERE rowid = ?")
                                         .arg(store::quoteIdentifier(counter)),
                                     {row})
                             .toString();
    qint64 number = 0;
    try {
        number = CodeNumber::parseCounter(held, counter, emptyIsOne ? 1 : 0);
    } catch (const StoreError& e) {
        throw StoreError(StoreError::Kind::Conversion,
                         QStringLiteral("No %1 code given: the counter %2 must hold a number. %3")
                             .arg(kindName, counter, e.message()));
    }
    // Formatting first: a number past the width is refused before the counter moves.
    const QString code = CodeNumber::format(number, width);
    writeCounter(row, counter, number + 1, kindName);
    tx.commit();
    return code;
}

QString ScanCodes::newAnimalCode(const QString& animalId) {
    // An empty animal ID is refused before any counter is read.
    if (animalId.isEmpty())
        throw StoreError(StoreError::Kind::Conversion,
                         QStringLiteral("An animal without an ID cannot get a scan code."));
    Transaction tx(m_db);
    // Without emptyIsOne an empty nextcode is refused instead of starting at 1; the code and its
    // mastercodes row are both written before tx commits.
    const QString code = allocate(NextCode, CodeNumber::AnimalWidth, QStringLiteral("animal"), false);
    m_db.exec(QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)"), {code, animalId});
    tx.commit();
    return code;
}

QString ScanCodes::newRackCode() {
    return allocate(NextRackCode, CodeNumber::ShortWidth, QStringLiteral("rack"), true);
}

// Morphs, food items and clutches share one counter: within the three a number is given once.
QString ScanCodes::newMorphCode() {
    return allocate(NextMorphCode, CodeNumber::ShortWidth, QStringLiteral("morph"), true);
}

QString ScanCodes::newFoodItemCode() {
    return allocate(NextMorphCode, CodeNumber::ShortWidth, QStringLiteral("food item"), true);
}

QString ScanCodes::newClutchCode() {
    return allocate(NextMorphCode, CodeNumber::ShortWidth, QStringLiteral("clutch"), true);
}

// Returns the first column of the first row, or nothing when no row matches; each query orders by
// rowid so a repeated code finds its oldest record.
std::optional<QString> ScanCodes::lookup(const QString& sql, const QString& code) {
    const QList<QVariantList> rows = m_db.rows(sql, {code});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().first().toString();
}

std::optional<QString> ScanCodes::animalId(const QString& code) {
    return lookup(QStringLiteral("SELECT Id FROM mastercodes WHERE Code = ? ORDER BY rowid LIMIT 1"), code);
}

std::optional<QString> ScanCodes::rackId(const QString& code) {
    return lookup(QStringLiteral("SELECT Rackid FROM rack WHERE code = ? ORDER BY rowid LIMIT 1"), code);
}

std::optional<QString> ScanCodes::morph(const QString& code) {
    return lookup(QStringLiteral("SELECT Morph FROM morph WHERE Code = ? ORDER BY rowid LIMIT 1"), code);
}

std::optional<QString> ScanCodes::foodItem(const QString& code) {
    // Food item codes match ignoring ASCII letter case; the other lookups compare exactly.
    return lookup(
        QStringLiteral("SELECT Itemname FROM fooditems WHERE code = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
        code);
}

std::optional<ScanCodes::ClutchRef> ScanCodes::clutch(const QString& code) {
    // Clutch codes are kept in the barcode column; the result pairs the female's ID with the
    // clutch ID.
    const QList<QVariantList> rows = m_db.rows(
        QStringLiteral("SELECT FemaleID, ClutchID FROM clutch WHERE barcode = ? ORDER BY rowid LIMIT 1"),
        {code});
    if (rows.isEmpty())
        return std::nullopt;
    return ClutchRef{rows.first().at(0).toString(), rows.first().at(1).toString()};
}

QString ScanCodes::recodeAnimalsQuestion() {
    return QStringLiteral(
        "This process will require ALL animals have new barcodes printed and afixed to enclosures.  "
        "Are you SURE you want to continue?");
}

QString ScanCodes::recodeRacksQuestion() {
    return QStringLiteral(
        "This process will require ALL Racks have new barcodes printed and afixed to them.  "
        "Are you SURE you want to continue?");
}

// Nothing when the keeper declines, No being the default answer; otherwise the number of animals
// coded.
std::optional<int> ScanCodes::recodeAllAnimals(app::Prompter& prompter, const Progress& progress) {
    if (!prompter.confirm(recodeAnimalsQuestion(), app::Prompter::Default::No))
        return std::nullopt;
    Transaction tx(m_db);
    const qint64 row = setupRow();
    // Every existing animal code is dropped, so an old label may now lead to another animal or to
    // none.
    m_db.exec(QStringLiteral("DELETE FROM mastercodes"));
    // Numbered in Id order, as the first codes were given when the code table was added.
    QStringList ids;
    for (const QVariantList& r : m_db.rows(QStringLiteral("SELECT Id FROM master ORDER BY Id")))
        ids << r.first().toString();
    Statement ins(m_db, QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)"));
    // Codes run from 1 with no gaps: three animals get 000000001 to 000000003 and nextcode becomes
    // "4".
    qint64 number = 1;
    for (const QString& id : ids) {
        ins.reset();
        // format refuses a number past nine digits, which ends the run before the commit.
        ins.bindAll({CodeNumber::format(number, CodeNumber::AnimalWidth), id});
        ins.next();
        // progress receives the count done so far and the total.
        if (progress)
            progress(int(number), int(ids.size()));
        ++number;
    }
    writeCounter(row, NextCode, number, QStringLiteral("animal"));
    tx.commit();
    return int(ids.size());
}

std::optional<int> ScanCodes::recodeAllRacks(app::Prompter& prompter, const Progress& progress) {
    if (!prompter.confirm(recodeRacksQuestion(), app::Prompter::Default::No))
        return std::nullopt;
    Transaction tx(m_db);
    QList<qint64> racks;
    // Codes follow rowid order, and each rack's code is rewritten in its own row.
    for (const QVariantList& r : m_db.rows(QStringLiteral("SELECT rowid FROM rack ORDER BY rowid")))
        racks << r.first().toLongLong();
    // With no racks the counter keeps its value: there is nothing to restart.
    if (racks.isEmpty())
        return 0;
    const qint64 row = setupRow();
    Statement upd(m_db, QStringLiteral("UPDATE rack SET code = ? WHERE rowid = ?"));
    qint64 number = 1;
    for (qint64 rack : racks) {
        upd.reset();
        upd.bindAll({CodeNumber::format(number, CodeNumber::ShortWidth), rack});
        upd.next();
        if (progress)
            progress(int(number), int(racks.size()));
        ++number;
    }
    // The counter becomes one past the last rack numbered, so the next new rack continues the
    // sequence.
    writeCounter(row, NextRackCode, number, QStringLiteral("rack"));
    tx.commit();
    return int(racks.size());
}

} // namespace tovan::ids
