/*
 * Reads and writes the morphgene table, which holds the inheritance of each morph of a common
 * name. load pairs the morph list with the stored genes into a GeneSet; set checks a gene against
 * the morph list, its own inheritance, field widths and its allele group before replacing its row.
 * remove deletes a row, and fillFromExpressions adds rows for listed morphs whose Expression names
 * an inheritance. Morph lookups ignore letter case, and the spelling stored is the morph list's.
 */
#include "MorphGenes.h"

#include "GeneticsError.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Transaction.h"

namespace tovan::genetics {

namespace {

const QString selectGenes = QStringLiteral(
    "SELECT Morph, Inheritance, SuperName, Lethal, SexLinked, Locus, Combinations FROM morphgene "
    "WHERE CommonName = ?");

// The column order must follow selectGenes. An unreadable inheritance becomes Unknown and an
// unreadable sex link becomes None.
MorphGene geneFromRow(const QVariantList& r) {
    MorphGene g;
    g.morph = r.at(0).toString();
    g.inheritance = inheritanceFromName(r.at(1).toString()).value_or(Inheritance::Unknown);
    g.superName = r.at(2).toString();
    g.lethal = r.at(3).toBool();
    g.sexLinked = sexLinkFromName(r.at(4).toString()).value_or(SexLink::None);
    g.locus = r.at(5).toString();
    g.combinations = MorphGene::combinationsFromText(r.at(6).toString());
    return g;
}

// The widths come from the catalogue's definition of the morphgene table; if that table is absent
// the result is 0, so any non-empty value is too long.
int fieldWidth(const QString& field) {
    for (const store::TableDef& def : store::Catalogue::ownTables())
        if (def.sqlName == QLatin1String("morphgene"))
            return def.field(field)->width;
    return 0;
}

} // namespace

std::optional<QString> MorphGenes::commonNameOf(const QString& commonOrSpecies) const {
    const QString name = commonOrSpecies.trimmed();
    // Three lookups in order: exact common name, common name ignoring case, then species ignoring
    // case; among duplicates the earliest rowid wins, and a null or empty result moves on to the
    // next query.
    for (const char* sql :
         {"SELECT CommonName FROM species WHERE CommonName = ? ORDER BY rowid LIMIT 1",
          "SELECT CommonName FROM species WHERE lower(CommonName) = lower(?) ORDER BY rowid LIMIT 1",
          "SELECT CommonName FROM species WHERE lower(Species) = lower(?) ORDER BY rowid LIMIT 1"}) {
        const QVariant v = m_db.scalar(QLatin1String(sql), {name});
        if (!v.isNull() && !v.toString().isEmpty())
            return v.toString();
    }
    return std::nullopt;
}

GeneSet MorphGenes::load(const QString& commonName) const {
    QList<GeneSet::ListedMorph> list;
    // The morph list is ordered by name, then rowid; the gene rows are ordered by Morph.
    for (const QVariantList& r : m_db.rows(
             QStringLiteral("SELECT Morph, Expression FROM morph WHERE CommonName = ? ORDER BY Morph, rowid"),
             {commonName}))
        list << GeneSet::ListedMorph{r.at(0).toString(), r.at(1).toString()};
    QList<MorphGene> genes;
    for (const QVariantList& r : m_db.rows(selectGenes + QStringLiteral(" ORDER BY Morph"), {commonName}))
        genes << geneFromRow(r);
    return GeneSet(commonName, list, genes);
}

std::optional<MorphGene> MorphGenes::gene(const QString& commonName, const QString& morph) const {
    const QList<QVariantList> rows =
        m_db.rows(selectGenes + QStringLiteral(" AND lower(Morph) = lower(?)"), {commonName, morph});
    if (rows.isEmpty())
        return std::nullopt;
    return geneFromRow(rows.first());
}

void MorphGenes::set(const QString& commonNameGiven, const MorphGene& given) {
    const std::optional<QString> common = commonNameOf(commonNameGiven);
    if (!common)
        throw GeneticsError(
            QStringLiteral("There is no common name \"%1\" in the species list.").arg(commonNameGiven));
    // The morph must already be in the list; its listed spelling replaces the given one at the
    // assignment below.
    const QVariant listed = m_db.scalar(QStringLiteral("SELECT Morph FROM morph WHERE CommonName = ? AND "
                                                       "lower(Morph) = lower(?) ORDER BY rowid LIMIT 1"),
                                        {*common, given.morph.trimmed()});
    if (listed.isNull())
        throw GeneticsError(QStringLiteral("\"%1\" is not in the %2 morph list: add it to the list first.")
                                .arg(given.morph.trimmed(), *common));
    MorphGene g = given;
    g.morph = listed.toString();
    g.superName = g.superName.trimmed();
    g.locus = g.locus.trimmed();
    // Only these inheritances have a homozygous form distinct enough to name or to be lethal.
    const bool twoForms =
        g.inheritance == Inheritance::IncompleteDominant || g.inheritance == Inheritance::Dominant;
    if (!g.superName.isEmpty() && !twoForms)
        throw GeneticsError(
            QStringLiteral("Only an incomplete dominant or dominant morph has a super form; %1 is %2.")
                .arg(g.morph, inheritanceName(g.inheritance)));
    if (g.lethal && !twoForms)
        throw GeneticsError(
            QStringLiteral("Only the super form of an incomplete dominant or dominant morph can be "
                           "lethal; %1 is %2.")
                .arg(g.morph, inheritanceName(g.inheritance)));
    // Polygenic and unknown morphs cannot carry a sex link, an allele group or combinations.
    if (!g.isMendelian() && (g.sexLinked != SexLink::None || !g.locus.isEmpty() || !g.combinations.isEmpty()))
        throw GeneticsError(
            QStringLiteral("A %1 morph is no single gene: it has no sex chromosome, allele group or "
                           "combination.")
                .arg(inheritanceName(g.inheritance)));
    // SuperName and Locus are checked against their catalogue widths before anything is written.
    for (const auto& [field, value] :
         {std::pair{QStringLiteral("SuperName"), g.superName}, std::pair{QStringLiteral("Locus"), g.locus}})
        if (value.size() > fieldWidth(field))
            throw GeneticsError(QStringLiteral("\"%1\" is longer than the %2 characters a %3 holds.")
                                    .arg(value)
                                    .arg(fieldWidth(field))
                                    .arg(field == QLatin1String("Locus")
                                             ? QStringLiteral("locus name")
                                             : QStringLiteral("super form's name")));

    // The checks against the genes already stored and the replacement of the row run in one
    // transaction, committed only at the end.
    store::Transaction tx(m_db);
    // Alleles of one gene share its sex chromosome; a combination names another allele of it.
    const GeneSet now = load(*common);
    if (!g.locus.isEmpty()) {
        // Every other Mendelian member of the same group, matched ignoring case, must have the
        // same sex link.
        for (const MorphGene& other : now.genes()) {
            if (other.morph == g.morph || !other.isMendelian() ||
                other.locus.compare(g.locus, Qt::CaseInsensitive) != 0)
                continue;
            if (other.sexLinked != g.sexLinked)
                throw GeneticsError(
                    QStringLiteral("%1 and %2 are alleles of %3 and so lie on the same chromosome: %2 "
                                   "is %4.")
                        .arg(g.morph, other.morph, g.locus,
                             other.sexLinked == SexLink::None
                                 ? QStringLiteral("not sex-linked")
                                 : QStringLiteral("sex-linked (%1)").arg(sexLinkName(other.sexLinked))));
            // The group's stored spelling is taken over, so "pied" joins an existing "Pied" as
            // "Pied".
            g.locus = other.locus; // one spelling per group
        }
    }
    // Each combination must name a Mendelian gene already in the same group, so a gene without a
    // locus cannot have combinations; the other morph's stored spelling replaces the given one.
    for (auto& [other, name] : g.combinations) {
        const MorphGene* o = now.gene(other);
        if (!o || !o->isMendelian() || g.locus.isEmpty() ||
            o->locus.compare(g.locus, Qt::CaseInsensitive) != 0)
            throw GeneticsError(
                QStringLiteral("A combination is named for two alleles of one gene: set %1 as an "
                               "allele of %2 first.")
                    .arg(other, g.locus.isEmpty() ? QStringLiteral("the same locus") : g.locus));
        other = o->morph;
        if (name.size() > 50)
            throw GeneticsError(
                QStringLiteral("\"%1\" is longer than the 50 characters of a morph name.").arg(name));
    }
    // Delete then insert replaces any row for the morph, whatever its letter case; empty optional
    // fields are stored as NULL.
    m_db.exec(QStringLiteral("DELETE FROM morphgene WHERE CommonName = ? AND lower(Morph) = lower(?)"),
              {*common, g.morph});
    m_db.exec(
        QStringLiteral("INSERT INTO morphgene (CommonName, Morph, Inheritance, SuperName, Lethal, SexLinked, "
                       "Locus, Combinations) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {*common, g.morph, inheritanceName(g.inheritance), g.superName.isEmpty() ? QVariant() : g.superName,
         g.lethal, g.sexLinked == SexLink::None ? QVariant() : sexLinkName(g.sexLinked),
         g.locus.isEmpty() ? QVariant() : g.locus,
         g.combinations.isEmpty() ? QVariant() : g.combinationsText()});
    tx.commit();
}

bool MorphGenes::remove(const QString& commonName, const QString& morph) {
    store::Transaction tx(m_db);
    m_db.exec(QStringLiteral("DELETE FROM morphgene WHERE CommonName = ? AND lower(Morph) = lower(?)"),
              {commonName, morph});
    // Read before the commit: true only when a row was actually deleted.
    const bool removed = m_db.changes() > 0;
    tx.commit();
    return removed;
}

void MorphGenes::fillFromExpressions(store::Database& db) {
    store::Transaction tx(db);
    // Only listed morphs without a gene row, compared ignoring case, are considered, so existing
    // settings are never overwritten.
    const QList<QVariantList> rows = db.rows(QStringLiteral(
        "SELECT CommonName, Morph, Expression FROM morph m WHERE CommonName IS NOT NULL AND Morph IS NOT "
        "NULL "
        "AND NOT EXISTS (SELECT 1 FROM morphgene g WHERE g.CommonName = m.CommonName AND lower(g.Morph) = "
        "lower(m.Morph)) ORDER BY rowid"));
    for (const QVariantList& r : rows) {
        const std::optional<Inheritance> inheritance = inheritanceFromExpression(r.at(2).toString());
        // Expressions that give no inheritance (het, wild type, combinations, unrecognised text)
        // or an unknown inheritance add nothing.
        if (!inheritance || *inheritance == Inheritance::Unknown)
            continue;
        // Only the inheritance is filled, with Lethal 0; a conflicting row is left as it is.
        db.exec(QStringLiteral("INSERT INTO morphgene (CommonName, Morph, Inheritance, Lethal) "
                               "VALUES (?, ?, ?, 0) ON CONFLICT DO NOTHING"),
                {r.at(0), r.at(1), inheritanceName(*inheritance)});
    }
    tx.commit();
}

} // namespace tovan::genetics
