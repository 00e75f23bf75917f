/*
 * Implements the genetics subcommands. gene stores one morph's gene for a species, and genes lists
 * a species' genes as CSV. cross forecasts a pairing's outcomes, and proof shows what a parent's
 * clutches proved per morph, optionally writing the result back. Each subcommand parses its
 * options with geneticsOptions against its own lists of valued and bare options, and checks them
 * before opening a session. CSV tables go to the output stream, while notes and reasoning go to
 * the error stream so the CSV stays clean.
 */
#include "CliContext.h"

#include "CsvField.h"
#include "genetics/GeneticsError.h"
#include "genetics/PairingPlanner.h"

#include <QMap>

namespace tovan::cli {

namespace {

using namespace genetics;

const QString geneticsUsage = QStringLiteral(
    "usage: genetics gene --common NAME --morph MORPH --inheritance "
    "recessive|incomplete-dominant|dominant|polygenic|unknown [--super NAME] [--lethal] [--sex-linked XY|ZW] "
    "[--locus NAME] [--combination OTHER=NAME]... | genetics genes --common NAME | "
    "genetics cross (--sire ID | --sire-morph M) (--dam ID | --dam-morph M) [--species NAME] [--clutch-size "
    "N] | "
    "genetics proof --parent ID [--apply]");

// Options of the form --name VALUE (repeatable ones collected in order) and bare flags.
struct GeneticsOptions {
    // Each valued option's values, in the order typed. A repeated option such as --combination
    // collects several.
    QMap<QString, QStringList> values;
    QStringList flags;
    // The first parse error; empty when every argument was accepted.
    QString fault;

    // Only the first value of an option; empty when the option is absent, so has() is needed to
    // tell absent from empty.
    QString value(const char* name) const { return values.value(QLatin1String(name)).value(0); }
    bool has(const char* name) const { return values.contains(QLatin1String(name)); }
    bool flag(const char* name) const { return flags.contains(QLatin1String(name)); }
};

// Walks the arguments once. A bare flag is recorded, a valued option takes the next argument
// whatever it is, and anything else stops the walk with a fault. So --common --lethal takes
// "--lethal" as the common name, --common in last position faults with "needs a value", and a
// stray word faults as an unknown option.
GeneticsOptions geneticsOptions(const QStringList& args, const QStringList& valued, const QStringList& bare) {
    GeneticsOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (bare.contains(a)) {
            o.flags << a;
        } else if (valued.contains(a) && i + 1 < args.size()) {
            o.values[a] << args.at(++i);
        } else {
            o.fault = valued.contains(a) ? QStringLiteral("%1 needs a value.").arg(a)
                                         : QStringLiteral("Unknown option: %1").arg(a);
            return o;
        }
    }
    return o;
}

int setGene(CliContext& c, const QStringList& args) {
    const GeneticsOptions o = geneticsOptions(args,
                                              {QStringLiteral("--common"), QStringLiteral("--morph"),
                                               QStringLiteral("--inheritance"), QStringLiteral("--super"),
                                               QStringLiteral("--sex-linked"), QStringLiteral("--locus"),
                                               QStringLiteral("--combination")},
                                              {QStringLiteral("--lethal")});
    // Parse faults are shown with the usage text, so the user sees both the cause and the right
    // form.
    if (!o.fault.isEmpty())
        return c.refuse(o.fault + QLatin1Char('\n') + geneticsUsage);
    // A gene needs a species, a morph and an inheritance. The other fields keep what an absent
    // option gives.
    if (!o.has("--common") || !o.has("--morph") || !o.has("--inheritance"))
        return c.refuse(geneticsUsage);
    MorphGene gene;
    gene.morph = o.value("--morph");
    // A name outside the five listed is refused with the accepted names.
    const std::optional<Inheritance> inheritance = inheritanceFromName(o.value("--inheritance"));
    if (!inheritance)
        return c.refuse(
            QStringLiteral("Not an inheritance: %1 (recessive, incomplete-dominant, dominant, polygenic "
                           "or unknown).")
                .arg(o.value("--inheritance")));
    gene.inheritance = *inheritance;
    gene.superName = o.value("--super");
    gene.lethal = o.flag("--lethal");
    // The name is parsed even when the option is absent, and refused only if it maps to nothing.
    // When --sex-linked is given, a name that maps to None is refused as well, so only XY or ZW
    // gets through.
    const std::optional<SexLink> link = sexLinkFromName(o.value("--sex-linked"));
    if (!link || (o.has("--sex-linked") && *link == SexLink::None))
        return c.refuse(
            QStringLiteral("Not a sex chromosome system: %1 (XY or ZW).").arg(o.value("--sex-linked")));
    gene.sexLinked = *link;
    gene.locus = o.value("--locus");
    for (const QString& combination : o.values.value(QStringLiteral("--combination"))) {
        // Each --combination must yield exactly one pair. Text that yields none, or more than one,
        // is refused, so every pair comes from its own option.
        const QList<QPair<QString, QString>> pair = MorphGene::combinationsFromText(combination);
        if (pair.size() != 1)
            return c.refuse(QStringLiteral("Write a combination as OTHER=NAME: %1").arg(combination));
        gene.combinations << pair;
    }
    // The session is opened only after every argument has passed, so a bad call is refused before
    // the store is touched.
    auto s = c.openSession();
    MorphGenes genes(s->db());
    genes.set(o.value("--common"), gene);
    // The common name and the gene are read back after set, so the printed line shows what the
    // store holds under the resolved name.
    const QString common = *genes.commonNameOf(o.value("--common"));
    const MorphGene stored = *genes.gene(common, gene.morph);
    c.out << QStringLiteral("%1 of %2: %3").arg(stored.morph, common, inheritanceName(stored.inheritance))
          << Qt::endl;
    return 0;
}

int listGenes(CliContext& c, const QStringList& args) {
    const GeneticsOptions o = geneticsOptions(args, {QStringLiteral("--common")}, {});
    if (!o.fault.isEmpty() || !o.has("--common"))
        return c.refuse(geneticsUsage);
    auto s = c.openSession();
    MorphGenes genes(s->db());
    // An unknown name is refused before the header is written, so a refusal prints no partial CSV.
    const std::optional<QString> common = genes.commonNameOf(o.value("--common"));
    if (!common)
        return c.refuse(QStringLiteral("There is no common name or species \"%1\" in the species list.")
                            .arg(o.value("--common")));
    c.out << "Morph,Inheritance,Super,Lethal,SexLinked,Locus,Combinations\n";
    const GeneSet set = genes.load(*common);
    for (const MorphGene& g : set.genes()) {
        QStringList cells{csvField(g.morph),
                          inheritanceName(g.inheritance),
                          csvField(g.superName),
                          g.lethal ? QStringLiteral("Yes") : QStringLiteral("No"),
                          sexLinkName(g.sexLinked),
                          csvField(g.locus),
                          csvField(g.combinationsText().replace(QLatin1Char('\n'), QLatin1Char(';')))};
        c.out << cells.join(QLatin1Char(',')) << '\n';
    }
    c.out.flush();
    return 0;
}

int crossCommand(CliContext& c, const QStringList& args) {
    const GeneticsOptions o = geneticsOptions(
        args,
        {QStringLiteral("--species"), QStringLiteral("--sire"), QStringLiteral("--dam"),
         QStringLiteral("--sire-morph"), QStringLiteral("--dam-morph"), QStringLiteral("--clutch-size")},
        {});
    if (!o.fault.isEmpty())
        return c.refuse(o.fault + QLatin1Char('\n') + geneticsUsage);
    // Exactly one of each pair must be given; equal has() results mean both or neither. --sire A
    // --sire-morph B is refused, and so is naming no sire at all.
    if (o.has("--sire") == o.has("--sire-morph") || o.has("--dam") == o.has("--dam-morph"))
        return c.refuse(
            QStringLiteral("Give the sire as --sire ID or --sire-morph MORPH and the dam as --dam ID or "
                           "--dam-morph MORPH.\n") +
            geneticsUsage);
    // -1 marks "no clutch size". The forecast then gets 0, and the Expected column is left empty.
    int eggs = -1;
    if (o.has("--clutch-size")) {
        bool ok = false;
        eggs = o.value("--clutch-size").toInt(&ok);
        if (!ok || eggs < 1 || eggs > 1000)
            return c.refuse(QStringLiteral("The clutch size is a number of good eggs from 1 to 1000: %1")
                                .arg(o.value("--clutch-size")));
    }
    auto s = c.openSession();
    PairingPlanner planner(s->db());
    PairingPlanner::Plan plan;
    // Two animal IDs are crossed directly. Any typed morph needs a species whose morph list can
    // read it.
    if (o.has("--sire") && o.has("--dam")) {
        plan = planner.crossAnimals(o.value("--sire"), o.value("--dam"));
    } else {
        QString common = o.value("--species");
        // Without --species, the species comes from the first of sire or dam given as an ID. For
        // example, --sire-morph Albino --dam D7 uses D7's common name.
        for (const char* animal : {"--sire", "--dam"})
            if (common.isEmpty() && o.has(animal)) {
                const std::optional<PairingPlanner::Animal> a = planner.animal(o.value(animal));
                if (!a)
                    return c.refuse(QStringLiteral("There is no animal %1.").arg(o.value(animal)));
                common = a->commonName;
            }
        if (common.isEmpty())
            return c.refuse(
                QStringLiteral("Name the species (--species) whose morph list reads the typed morphs."));
        const std::optional<QString> known = MorphGenes(s->db()).commonNameOf(common);
        if (!known)
            return c.refuse(
                QStringLiteral("There is no common name or species \"%1\" in the species list.").arg(common));
        // Both the ID and morph values are passed for each parent; the one not given is an empty
        // string.
        plan = planner.crossWithTyped(*known, o.value("--sire"), o.value("--sire-morph"), o.value("--dam"),
                                      o.value("--dam-morph"));
    }
    const CrossResult& r = plan.result;
    const ClutchForecast f = PairingCross::forecast(r, std::max(eggs, 0));
    c.out << "Outcome,Percent,Expected\n";
    // Each outcome row pairs with the forecast's expected count at the same index, shown with two
    // decimals.
    for (int i = 0; i < r.rows.size(); ++i)
        c.out << csvField(r.rows.at(i).label()) << ',' << PairingCross::percentText(r.rows.at(i).chance)
              << ',' << (eggs > 0 ? QString::number(f.expected.at(i), 'f', 2) : QString()) << '\n';
    c.out.flush();
    // What the table cannot say goes to the error stream, so the output stays CSV.
    for (const QString& note : r.notes)
        c.err << note << '\n';
    // A negative rarest index means there is no outcome to name. atLeastOne is a fraction, so
    // 0.1234 prints as 12.34%.
    if (eggs > 0 && f.rarest >= 0)
        c.err << QStringLiteral("Chance of at least one %1 in %2 good eggs: %3%.")
                     .arg(r.rows.at(f.rarest).label())
                     .arg(eggs)
                     .arg(QString::number(f.atLeastOne * 100.0, 'f', 2))
              << '\n';
    c.err.flush();
    return 0;
}

int proofCommand(CliContext& c, const QStringList& args) {
    const GeneticsOptions o =
        geneticsOptions(args, {QStringLiteral("--parent")}, {QStringLiteral("--apply")});
    if (!o.fault.isEmpty() || !o.has("--parent"))
        return c.refuse(geneticsUsage);
    auto s = c.openSession();
    PairingPlanner planner(s->db());
    const HetProofResult r = planner.proof(o.value("--parent"));
    c.out << "Morph,Before,After\n";
    for (const HetFinding& f : r.findings)
        c.out << csvField(f.morph) << ',' << PairingCross::percentText(f.before) << ','
              << QString::number(f.after * 100.0, 'f', 2) << '\n';
    c.out.flush();
    for (const QString& line : r.reasoning)
        c.err << line << '\n';
    // The morph is written only when the proof changes it and --apply is given; otherwise the new
    // morph is only described.
    if (r.changed()) {
        if (o.flag("--apply")) {
            planner.applyProof(o.value("--parent"), r);
            c.err << QStringLiteral("The morph of %1 is now \"%2\".").arg(o.value("--parent"), r.morphAfter)
                  << '\n';
        } else {
            c.err << QStringLiteral("The morph of %1 would read \"%2\" (--apply writes it).")
                         .arg(o.value("--parent"), r.morphAfter)
                  << '\n';
        }
    }
    c.err.flush();
    return 0;
}

} // namespace

// genetics gene|genes|cross|proof: the genes of the morph lists, the outcome of a pairing and what
// a parent's clutches proved, through the same core as the Pairing Planner.
int geneticsCommand(CliContext& c) {
    const QString sub = c.args.value(0);
    const QStringList rest = c.args.mid(1);
    // One try covers all four subcommands, so a GeneticsError from any of them becomes a refusal
    // with its message.
    try {
        if (sub == QLatin1String("gene"))
            return setGene(c, rest);
        if (sub == QLatin1String("genes"))
            return listGenes(c, rest);
        if (sub == QLatin1String("cross"))
            return crossCommand(c, rest);
        if (sub == QLatin1String("proof"))
            return proofCommand(c, rest);
    } catch (const GeneticsError& e) {
        return c.refuse(e.message());
    }
    // An empty or unknown subcommand ends in the usage text.
    return c.refuse(geneticsUsage);
}

} // namespace tovan::cli
