/*
 * Answers the collection's genetics questions from the master and clutch tables. Every cross ends
 * in crossTexts(), which reads two morph texts against one common name's genes and crosses them
 * with PairingCross. crossAnimals() checks both animals and hands off to crossWithTyped(), which
 * swaps each ID for the animal's stored morph. proof() gathers a parent's clutches and hatchlings
 * for HetProof. applyProof() writes such a result only while the stored morph still reads as it
 * did when the proof was worked out.
 */
#include "PairingPlanner.h"

#include "GeneticsError.h"
#include "breeding/ClutchRecord.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

namespace tovan::genetics {

namespace {

// Column order here is the field order of Animal and the index order of animalFromRow; the three
// change together.
const QString selectAnimal = QStringLiteral("SELECT Id, Name, CommonName, Morph, Sex FROM master");

PairingPlanner::Animal animalFromRow(const QVariantList& r) {
    return {r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
            r.at(4).toString()};
}

// The number of characters the Morph field holds. applyProof() refuses a longer morph rather than
// storing it.
constexpr int MorphWidth = 50; // Master.db Morph

} // namespace

// Fields are joined with two spaces. A blank name is left out, and the morph is trimmed and left
// out when blank, e.g. "M1  (Pastel)" for an unnamed animal.
QString PairingPlanner::Animal::caption() const {
    QString text = id;
    if (!name.isEmpty())
        text += QStringLiteral("  ") + name;
    if (!morph.trimmed().isEmpty())
        text += QStringLiteral("  (") + morph.trimmed() + QLatin1Char(')');
    return text;
}

std::optional<PairingPlanner::Animal> PairingPlanner::animal(const QString& id) const {
    // Only the first row counts if an ID occurs more than once.
    const QList<QVariantList> rows = m_db.rows(selectAnimal + QStringLiteral(" WHERE Id = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return animalFromRow(rows.first());
}

QList<PairingPlanner::Animal> PairingPlanner::candidates(const QString& commonName,
                                                         const QString& sex) const {
    QList<Animal> out;
    // Only the opposite sex is excluded, so an animal whose Sex is NULL, empty or any other text
    // stays in. Any sex argument other than "M" is taken as asking for females.
    const QString other = sex == QLatin1String("M") ? QStringLiteral("F") : QStringLiteral("M");
    for (const QVariantList& r : m_db.rows(
             selectAnimal + QStringLiteral(" WHERE CommonName = ? AND (Sex IS NULL OR Sex <> ?) AND "
                                           "coalesce(Dead, 0) = 0 AND coalesce(Sold, 0) = 0 ORDER BY Id"),
             {commonName, other}))
        out << animalFromRow(r);
    return out;
}

// Checks run in order: existence, then sex against the role (an unknown sex passes either), then a
// non-blank common name, which the morph list is keyed by.
PairingPlanner::Animal PairingPlanner::required(const QString& id, const QString& role) const {
    const std::optional<Animal> a = animal(id);
    if (!a)
        throw GeneticsError(QStringLiteral("There is no animal %1.").arg(id));
    if (role == QLatin1String("sire") && a->sex == QLatin1String("F"))
        throw GeneticsError(QStringLiteral("%1 is a female: the sire is the male of the pairing.").arg(id));
    if (role == QLatin1String("dam") && a->sex == QLatin1String("M"))
        throw GeneticsError(QStringLiteral("%1 is a male: the dam is the female of the pairing.").arg(id));
    if (a->commonName.trimmed().isEmpty())
        throw GeneticsError(
            QStringLiteral("%1 has no common name: its morphs are read by its common name's morph list.")
                .arg(id));
    return *a;
}

PairingPlanner::Plan PairingPlanner::crossTexts(const QString& commonOrSpecies, const QString& sireMorph,
                                                const QString& damMorph) const {
    // The text may be a common name or a species. Genes are loaded for the common name it resolves
    // to, and both morphs are read against those same genes.
    const std::optional<QString> common = MorphGenes(m_db).commonNameOf(commonOrSpecies);
    if (!common)
        throw GeneticsError(QStringLiteral("There is no common name or species \"%1\" in the species list.")
                                .arg(commonOrSpecies));
    Plan plan{*common, MorphGenes(m_db).load(*common), {}};
    plan.result = PairingCross::work(plan.genes, MorphText::read(sireMorph, plan.genes),
                                     MorphText::read(damMorph, plan.genes));
    return plan;
}

PairingPlanner::Plan PairingPlanner::crossAnimals(const QString& sireId, const QString& damId) const {
    const Animal sire = required(sireId, QStringLiteral("sire"));
    const Animal dam = required(damId, QStringLiteral("dam"));
    // Common names are compared exactly here, while crossWithTyped() compares them
    // case-insensitively.
    if (sire.commonName != dam.commonName)
        throw GeneticsError(
            QStringLiteral("%1 is a %2 and %3 a %4: a pairing is worked out within one common name.")
                .arg(sire.id, sire.commonName, dam.id, dam.commonName));
    // The morphs are empty because, with both IDs given, crossWithTyped() takes each animal's
    // stored morph.
    return crossWithTyped(sire.commonName, sire.id, {}, dam.id, {});
}

PairingPlanner::Plan PairingPlanner::crossWithTyped(const QString& commonName, const QString& sireId,
                                                    const QString& sireMorph, const QString& damId,
                                                    const QString& damMorph) const {
    const auto morphOf = [&](const QString& id, const QString& role) {
        const Animal a = required(id, role);
        if (a.commonName.compare(commonName, Qt::CaseInsensitive) != 0)
            throw GeneticsError(QStringLiteral("%1 is a %2, not a %3.").arg(a.id, a.commonName, commonName));
        return a.morph;
    };
    // With an ID, the typed morph is ignored, and the animal must pass required() and share the
    // common name. With no ID, the typed text is used as it is.
    const QString sireText = sireId.isEmpty() ? sireMorph : morphOf(sireId, QStringLiteral("sire"));
    const QString damText = damId.isEmpty() ? damMorph : morphOf(damId, QStringLiteral("dam"));
    return crossTexts(commonName, sireText, damText);
}

PairingPlanner::Pair PairingPlanner::pairOf(const QString& animalId, const QString& mateId,
                                            const QString& mateMorph) const {
    const std::optional<Animal> a = animal(animalId);
    const bool mateKnown = !mateId.isEmpty() && animal(mateId);
    // Only an animal known to be male becomes the sire, and its mate then becomes the dam by ID,
    // whether or not the mate is in the collection. Otherwise the animal is the dam, and the mate
    // is the sire by ID when it is in the collection, else by its morph.
    if (a && a->sex == QLatin1String("M"))
        return {a->id, {}, mateId};
    return {mateKnown ? mateId : QString(), mateKnown ? QString() : mateMorph, animalId};
}

int PairingPlanner::clutchYoung(const breeding::ClutchRecord& clutch) {
    // Live births count from the live-born fields, eggs from hatchlings and good eggs. The final
    // number wins over the good count, and a negative count gives 0. E.g. eggs with no final
    // number and 6 good eggs give 6.
    const bool live = clutch.liveOrEggs == QLatin1String("Live");
    const std::optional<int> final = live ? clutch.finalNumberLiveBorn : clutch.finalNumberHatchlings;
    const std::optional<int> good = live ? clutch.goodLive : clutch.eggsGood;
    return std::max(0, final.value_or(good.value_or(0)));
}

QString PairingPlanner::clutchOutlook(const breeding::ClutchRecord& clutch) const {
    const std::optional<Animal> dam = animal(clutch.femaleId);
    // Returns nothing without a dam in the collection or some record of the male.
    if (!dam || (clutch.maleId.isEmpty() && clutch.maleMorph.isEmpty()))
        return QString();
    const bool sireKnown = !clutch.maleId.isEmpty() && animal(clutch.maleId);
    Plan plan;
    try {
        // The male goes by ID when he is in the collection, else by the clutch's male morph. The
        // dam always goes by ID and sets the common name.
        plan = crossWithTyped(dam->commonName, sireKnown ? clutch.maleId : QString(),
                              sireKnown ? QString() : clutch.maleMorph, dam->id, {});
    } catch (const GeneticsError& e) {
        return e.message();
    } catch (const store::StoreError&) {
        throw;
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    const int young = clutchYoung(clutch);
    const ClutchForecast f = PairingCross::forecast(plan.result, young);
    QStringList parts;
    for (int i = 0; i < plan.result.rows.size(); ++i) {
        const OutcomeRow& r = plan.result.rows.at(i);
        QString part =
            QStringLiteral("%1 %2%").arg(r.label(), QString::number(r.chance.toDouble() * 100.0, 'g', 4));
        if (young > 0)
            part += QStringLiteral(" (%1)").arg(QString::number(f.expected.at(i), 'f', 1));
        parts << part;
    }
    return (young > 0 ? QStringLiteral("Of %1: ").arg(young) : QString()) + parts.join(QStringLiteral(", "));
}

HetProofResult PairingPlanner::proof(const QString& parentId) const {
    const std::optional<Animal> parent = animal(parentId);
    if (!parent)
        throw GeneticsError(QStringLiteral("There is no animal %1.").arg(parentId));
    if (parent->commonName.trimmed().isEmpty())
        throw GeneticsError(
            QStringLiteral("%1 has no common name: its morphs are read by its common name's morph list.")
                .arg(parentId));
    // The gene set and every clutch and hatchling read below come from one read transaction.
    store::ReadTransaction read(m_db);
    const GeneSet genes = MorphGenes(m_db).load(parent->commonName);
    // A parent of unknown sex is read as the mother of the clutches laid under its ID.
    const bool sire =
        parent->sex == QLatin1String("M") ||
        (parent->sex != QLatin1String("F") &&
         m_db.scalar(QStringLiteral("SELECT count(*) FROM clutch WHERE FemaleID = ?"), {parent->id})
                 .toInt() == 0);
    // Read as the sire, the clutch's malemorph describes the parent itself, so no mate morph is
    // selected. Read as the dam, the mate is the clutch's male, with the clutch's male morph as
    // fallback.
    const QString sql =
        sire ? QStringLiteral("SELECT ClutchID, FemaleID, NULL FROM clutch WHERE MaleID = ? "
                              "ORDER BY Date, rowid")
             : QStringLiteral("SELECT ClutchID, MaleID, malemorph FROM clutch WHERE FemaleID = ? "
                              "ORDER BY Date, rowid");
    QList<ProofClutch> clutches;
    for (const QVariantList& r : m_db.rows(sql, {parent->id})) {
        ProofClutch c;
        c.clutchId = r.at(0).toString();
        // A clutch without an ID cannot be matched to hatchlings and is left out.
        if (c.clutchId.isEmpty())
            continue;
        const std::optional<Animal> mate =
            r.at(1).toString().isEmpty() ? std::nullopt : animal(r.at(1).toString());
        // A mate in the collection is described by its stored morph, else by the clutch's text,
        // which is empty on the sire side.
        if (mate) {
            c.mateId = mate->id;
            c.mateMorph = mate->morph;
        } else {
            c.mateMorph = r.at(2).toString();
        }
        for (const QVariantList& h :
             m_db.rows(QStringLiteral("SELECT m.Id, m.Morph, m.Sex FROM master2 m2 JOIN master m "
                                      "ON m.Id = m2.Id WHERE m2.ClutchID = ? ORDER BY m.Id"),
                       {c.clutchId})) {
            // A hatchling with a blank morph is only counted, not handed to the proof as evidence.
            if (h.at(1).toString().trimmed().isEmpty())
                ++c.unrecorded;
            else
                c.hatchlings << ProofClutch::Hatchling{h.at(0).toString(), h.at(1).toString(),
                                                       h.at(2).toString()};
        }
        clutches << c;
    }
    return HetProof::work(genes, MorphText::read(parent->morph, genes), sire ? Sex::Male : Sex::Female,
                          parent->id, clutches);
}

void PairingPlanner::applyProof(const QString& parentId, const HetProofResult& proof) {
    // Both of these refusals come before the write transaction opens.
    if (!proof.changed())
        throw GeneticsError(QStringLiteral("The clutches change nothing in the morph of %1.").arg(parentId));
    if (proof.morphAfter.size() > MorphWidth)
        throw GeneticsError(
            QStringLiteral("\"%1\" is longer than the %2 characters the morph field holds: shorten "
                           "the morph of %3 and work the proof out again.")
                .arg(proof.morphAfter)
                .arg(MorphWidth)
                .arg(parentId));
    store::Transaction tx(m_db);
    // The animal and its genes are read again inside the transaction, so the comparison and the
    // update see the same state.
    const std::optional<Animal> now = animal(parentId);
    if (!now)
        throw GeneticsError(QStringLiteral("There is no animal %1.").arg(parentId));
    const GeneSet genes = MorphGenes(m_db).load(now->commonName);
    // The stored morph is compared after a read and write through MorphText, not as raw text. Any
    // difference refuses the update, and each throw leaves before commit().
    if (MorphText::write(MorphText::read(now->morph, genes), genes) != proof.morphBefore)
        throw GeneticsError(
            QStringLiteral("The morph of %1 changed since its clutches were read: work the proof out "
                           "again.")
                .arg(parentId));
    m_db.exec(QStringLiteral("UPDATE master SET Morph = ? WHERE Id = ?"), {proof.morphAfter, now->id});
    tx.commit();
}

} // namespace tovan::genetics
