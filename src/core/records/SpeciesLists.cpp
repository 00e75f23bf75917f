/*
 * Reads and edits the species, morph and morphgene tables through SQL on the shared Database. Rows
 * reach the windows as Species values whose number columns are text. numberText turns stored
 * integers into text, and numberValue turns typed text back. checkNumbers refuses bad text before
 * any write, so fieldValues takes each conversion as successful. Each write runs inside a
 * Transaction committed at its end.
 */
#include "SpeciesLists.h"

#include "app/Prompter.h"
#include "ids/ScanCodes.h"
#include "store/Database.h"
#include "store/Transaction.h"

#include <algorithm>

namespace tovan::records {

using store::Transaction;

namespace {

// read() indexes the columns in this order. Callers append their clause right after FROM species,
// so it must begin with a space.
const QString selectSpecies = QStringLiteral(
    "SELECT rowid, CommonName, Species, IncubationDays, NextClutchNo, ClutchPrefix, Hatchling FROM species");

QString numberText(const QVariant& v) {
    // NULL shows as "", which numberValue turns back into NULL.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// Empty is stored as no value; anything else must be a whole number.
std::optional<QVariant> numberValue(const QString& text) {
    // Two levels of result: nullopt means refused, a null QVariant means store no value. Example:
    // " 12 " gives 12, "" gives null, and "12.5" or "abc" give nullopt.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QVariant(n);
}

} // namespace

QString SpeciesLists::renameQuestion(const QString& oldCommon, const QString& oldSpecies, const QString& newCommon,
                                     const QString& newSpecies) {
    return QStringLiteral("Update existing animal master records that match ") + oldCommon +
           QStringLiteral(" and ") + oldSpecies + QStringLiteral(" to ") + newCommon + QStringLiteral(" and ") +
           newSpecies + QStringLiteral("?");
}

QString SpeciesLists::notWholeNumberMessage(const QString& caption) {
    return QStringLiteral("\"%1\" must be a whole number or empty.").arg(caption);
}

QList<SpeciesLists::Species> SpeciesLists::read(const QString& where, const QVariantList& params) const {
    QList<Species> out;
    const QList<QVariantList> rows = m_db.rows(selectSpecies + where, params);
    for (const QVariantList& r : rows) {
        out << Species{r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString(), numberText(r.at(3)),
                       numberText(r.at(4)),   r.at(5).toString(),  numberText(r.at(6))};
    }
    return out;
}

QList<SpeciesLists::Species> SpeciesLists::search(const QString& commonNameStart) const {
    // Filtered here, not with LIKE: typed % or _ are plain characters, and case folding is Unicode.
    QList<Species> all = read(QString(), {});
    // Example: "co" keeps "Corn snake" and "corn Snake" but drops "Boa constrictor".
    all.removeIf([&](const Species& s) { return !s.commonName.startsWith(commonNameStart, Qt::CaseInsensitive); });
    // Stable, so names equal apart from letter case keep the order read() returned them in.
    std::stable_sort(all.begin(), all.end(), [](const Species& a, const Species& b) {
        return a.commonName.compare(b.commonName, Qt::CaseInsensitive) < 0;
    });
    return all;
}

QList<SpeciesLists::Species> SpeciesLists::withCommonName(const QString& commonName) const {
    return read(QStringLiteral(" WHERE CommonName = ? ORDER BY rowid"), {commonName});
}

std::optional<SpeciesLists::Species> SpeciesLists::row(qint64 rowid) const {
    // A rowid matches at most one row; a deleted row gives nothing.
    const QList<Species> rows = read(QStringLiteral(" WHERE rowid = ?"), {rowid});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool SpeciesLists::checkNumbers(const Species& values, app::Prompter& prompter) const {
    // Stops at the first bad field, so only one message is shown even when several are wrong.
    for (const auto& [text, caption] : {std::pair{values.incubationDays, QStringLiteral("IncubationDays")},
                                        std::pair{values.nextClutchNo, QStringLiteral("NextClutchNo")},
                                        std::pair{values.hatchling, QStringLiteral("Next Hatchling Number")}}) {
        if (!numberValue(text)) {
            prompter.warning(notWholeNumberMessage(caption));
            return false;
        }
    }
    return true;
}

QVariantList SpeciesLists::fieldValues(const Species& v) {
    // Dereferences without checking; add and update run checkNumbers first. The order matches the
    // column lists of the INSERT and the UPDATE.
    return {v.commonName,          v.species,       *numberValue(v.incubationDays), *numberValue(v.nextClutchNo),
            v.clutchPrefix,        *numberValue(v.hatchling)};
}

std::optional<SpeciesLists::Species> SpeciesLists::add(const Species& values, app::Prompter& prompter) {
    if (!checkNumbers(values, prompter))
        return std::nullopt;
    Transaction tx(m_db);
    m_db.exec(QStringLiteral("INSERT INTO species (CommonName, Species, IncubationDays, NextClutchNo, ClutchPrefix, "
                             "Hatchling) VALUES (?, ?, ?, ?, ?, ?)"),
              fieldValues(values));
    // Taken before commit, inside the transaction, so it is this insert's rowid.
    const qint64 rowid = m_db.lastInsertRowId();
    tx.commit();
    // Read back so the caller sees the stored values: " 12 " returns as "12".
    return row(rowid);
}

bool SpeciesLists::update(const Species& asRead, const Species& edited, app::Prompter& prompter) {
    if (!checkNumbers(edited, prompter))
        return false;
    // Compared with the stored row, not asRead. A row deleted meanwhile returns false without a
    // message.
    const std::optional<Species> old = row(edited.rowid);
    if (!old)
        return false;
    const bool renamed = old->commonName != edited.commonName || old->species != edited.species;
    // Asked before the transaction, so no lock is held while the keeper decides.
    const bool animalsFollow = renamed && prompter.confirm(renameQuestion(old->commonName, old->species,
                                                                          edited.commonName, edited.species),
                                                                          app::Prompter::Default::No);
    Transaction tx(m_db);
    // The clutch number and the hatch number move on while the row is on screen (clutches
    // recorded, hatchlings generated): written only when typed here, never set back.
    Species values = edited;
    if (const std::optional<Species> now = row(edited.rowid)) {
        // Example: the editor showed 5, clutches recorded since made the stored value 7, and the
        // field still reads 5, so 7 is written. Typing 9 writes 9. The test compares text, so " 5"
        // counts as typed.
        if (edited.nextClutchNo == asRead.nextClutchNo)
            values.nextClutchNo = now->nextClutchNo;
        if (edited.hatchling == asRead.hatchling)
            values.hatchling = now->hatchling;
    }
    QVariantList params = fieldValues(values);
    // The rowid binds last, for the WHERE.
    params << edited.rowid;
    m_db.exec(QStringLiteral("UPDATE species SET CommonName = ?, Species = ?, IncubationDays = ?, NextClutchNo = ?, "
                             "ClutchPrefix = ?, Hatchling = ? WHERE rowid = ?"),
              params);
    if (renamed) {
        // Runs when only the species changed too; the old and new common names are then equal and
        // no row changes.
        m_db.exec(QStringLiteral("UPDATE morph SET CommonName = ? WHERE CommonName = ?"),
                  {edited.commonName, old->commonName});
        // The morphs' genes go with them (the new name may have genes of its own: those stay).
        if (old->commonName != edited.commonName) {
            // A row whose move would break a uniqueness constraint is skipped and stays under the
            // old name. The DELETE then removes those leftovers.
            m_db.exec(QStringLiteral("UPDATE OR IGNORE morphgene SET CommonName = ? WHERE CommonName = ?"),
                      {edited.commonName, old->commonName});
            m_db.exec(QStringLiteral("DELETE FROM morphgene WHERE CommonName = ?"), {old->commonName});
        }
        if (animalsFollow) {
            // Common name and species are matched separately. An animal whose Species equals the
            // old species changes even when its CommonName is another.
            m_db.exec(QStringLiteral("UPDATE master SET CommonName = ? WHERE CommonName = ?"),
                      {edited.commonName, old->commonName});
            m_db.exec(QStringLiteral("UPDATE master SET Species = ? WHERE Species = ?"),
                      {edited.species, old->species});
        }
    }
    tx.commit();
    return true;
}

void SpeciesLists::remove(qint64 rowid) {
    Transaction tx(m_db);
    // A rowid that no longer exists deletes nothing and raises nothing.
    m_db.exec(QStringLiteral("DELETE FROM species WHERE rowid = ?"), {rowid});
    tx.commit();
}

QStringList SpeciesLists::morphs(const QString& commonName) const {
    QStringList out;
    const QList<QVariantList> rows =
        m_db.rows(QStringLiteral("SELECT Morph FROM morph WHERE CommonName = ? ORDER BY Morph, rowid"), {commonName});
    for (const QVariantList& r : rows)
        out << r.first().toString();
    return out;
}

std::optional<QString> SpeciesLists::addMorph(const QString& commonName, const QString& morph) {
    // Only the empty string is refused; blank text is stored.
    if (morph.isEmpty())
        return std::nullopt;
    // One transaction: a refused morph (too long a name) leaves the counter where it was.
    Transaction tx(m_db);
    // Taken inside the transaction, so the counter's step and the insert stand or fall together.
    const QString code = ids::ScanCodes(m_db).newMorphCode();
    m_db.exec(QStringLiteral("INSERT INTO morph (CommonName, Morph, Code) VALUES (?, ?, ?)"),
              {commonName, morph, code});
    tx.commit();
    return code;
}

bool SpeciesLists::removeMorph(const QString& commonName, const QString& morph) {
    Transaction tx(m_db);
    // The subquery picks the lowest rowid of the pair, so of two identical morphs only one row
    // goes.
    m_db.exec(QStringLiteral("DELETE FROM morph WHERE rowid = (SELECT rowid FROM morph WHERE CommonName = ? AND "
                             "Morph = ? ORDER BY rowid LIMIT 1)"),
              {commonName, morph});
    // Read straight after the morph DELETE, before the gene DELETE changes the count. The gene
    // DELETE removes genes only when no row of that name is left.
    const bool found = m_db.changes() > 0;
    // Its genes go with the last row of that name.
    m_db.exec(QStringLiteral("DELETE FROM morphgene WHERE CommonName = ? AND Morph = ? AND NOT EXISTS (SELECT 1 "
                             "FROM morph WHERE CommonName = ? AND Morph = ?)"),
              {commonName, morph, commonName, morph});
    tx.commit();
    return found;
}

} // namespace tovan::records
