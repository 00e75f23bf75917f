// The genes table: what a new or upgraded folder starts with, setting a morph's genes and what is
// refused, and the genes following the species list's renames and deletions.
#include "genetics/MorphGenes.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "genetics/GeneticsError.h"
#include "records/SpeciesLists.h"
#include "store/Database.h"

#include <QTest>

using namespace tovan;
using genetics::Inheritance;
using genetics::MorphGene;

namespace {

// Fixture for each test: a fresh set of test folders with its ini written, a scripted prompter,
// and a session started on them, so no test sees another's genes.
struct GenesFolder {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    GenesFolder() {
        // The ini is written first, so the session starts on a folder that already has it.
        folders.writeHhIni();
        session = app::Session::start(folders.options(), prompter);
    }
    store::Database& db() { return session->db(); }
    // Builds a new MorphGenes on the session's database at each call.
    genetics::MorphGenes genes() { return genetics::MorphGenes(db()); }
    // "Clown recessive" for every gene row of the common name.
    QStringList rows(const QString& common) {
        QStringList out;
        for (const QVariantList& r : db().rows("SELECT Morph, Inheritance, coalesce(SuperName, ''), Lethal, "
                                               "coalesce(SexLinked, ''), coalesce(Locus, '') FROM morphgene "
                                               "WHERE CommonName = ? ORDER BY Morph",
                                               {common})) {
            QStringList cells;
            for (const QVariant& v : r)
                if (!v.toString().isEmpty() && v.toString() != "0")
                    cells << v.toString();
            out << cells.join(' ');
        }
        return out;
    }
};

// Every other MorphGene field keeps its default, so each test sets only what it checks.
MorphGene morphGene(const QString& morph, Inheritance inheritance) {
    MorphGene g;
    g.morph = morph;
    g.inheritance = inheritance;
    return g;
}

} // namespace

class MorphGenesTest : public QObject {
    Q_OBJECT

private slots:
    void aNewFolderReadsTheExpressions();
    void anOlderFolderGetsTheTableAtStart();
    void setAndRead();
    void refusals_data();
    void refusals();
    void genesFollowTheSpeciesList();
};

// A new folder's genes come from its starter morph lists. The seven Ball Python genes come back in
// Morph order.
void MorphGenesTest::aNewFolderReadsTheExpressions() {
    GenesFolder f;
    QCOMPARE(f.rows("Ball Python"), (QStringList{"Albino recessive", "Axanthic recessive", "Clown recessive",
                                                 "Mojave incomplete-dominant", "Pastel incomplete-dominant",
                                                 "Piebald recessive", "Spider dominant"}));
    // Wild types are no genes; polygenic ones are.
    QCOMPARE(f.rows("Crested Gecko").size(), 5);
    QVERIFY(f.rows("Crested Gecko").contains("Flame polygenic"));
    // The rows are joined, so no cell of any Carpet Python row may hold "Jungle".
    QVERIFY(!f.rows("Carpet Python").join(',').contains("Jungle"));
}

// Makes an older folder by dropping the genes table and editing expressions, then starts again to
// see the table rebuilt from the morph list.
void MorphGenesTest::anOlderFolderGetsTheTableAtStart() {
    test::TestFolders folders;
    folders.writeHhIni();
    test::ScriptedPrompter prompter;
    {
        auto session = app::Session::start(folders.options(), prompter);
        session->db().exec("DROP TABLE morphgene");
        session->db().exec("UPDATE morph SET Expression = 'Line bred' WHERE Morph = 'Clown'");
        session->db().exec(
            "INSERT INTO morph (CommonName, Morph, Expression) VALUES ('Ball Python', 'Het Pied', "
            "'Recessive, heterozygous')");
    }
    auto session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();
    // The Clown expression, changed to 'Line bred', is rebuilt as polygenic.
    QCOMPARE(db.scalar("SELECT Inheritance FROM morphgene WHERE Morph = 'Clown'").toString(),
             QString("polygenic"));
    // A morph whose expression says heterozygous gets no gene row.
    QCOMPARE(db.scalar("SELECT count(*) FROM morphgene WHERE Morph = 'Het Pied'").toInt(), 0);
    // Genes set since are kept at the next start.
    genetics::MorphGenes(db).set("Ball Python", morphGene("Clown", Inheritance::Recessive));
    // The table now exists, so this start must not rebuild it over the gene just set.
    session.reset();
    session = app::Session::start(folders.options(), prompter);
    QCOMPARE(session->db().scalar("SELECT Inheritance FROM morphgene WHERE Morph = 'Clown'").toString(),
             QString("recessive"));
}

void MorphGenesTest::setAndRead() {
    GenesFolder f;
    // These three morphs are added to the list first, because set refuses a morph the list lacks.
    f.db().exec("INSERT INTO morph (CommonName, Morph) VALUES ('Ball Python', 'Yellow Belly'), "
                "('Ball Python', 'Gravel'), ('Ball Python', 'Lavender')");
    MorphGene yb = morphGene("yellow belly", Inheritance::IncompleteDominant);
    // The padded super name reads back as "Ivory", so the spaces are trimmed.
    yb.superName = " Ivory ";
    yb.locus = "YB complex";
    f.genes().set("python regius", yb); // by species, the morph's letter case as typed
    MorphGene gravel = morphGene("Gravel", Inheritance::IncompleteDominant);
    // This locus is cased differently from Yellow Belly's "YB complex".
    gravel.locus = "yb Complex";
    // The partner is typed in capitals and reads back as the list's "Yellow Belly".
    gravel.combinations = {{"YELLOW BELLY", "Highway"}};
    f.genes().set("Ball Python", gravel);
    MorphGene lavender = morphGene("Lavender", Inheritance::Recessive);
    lavender.sexLinked = genetics::SexLink::XY;
    f.genes().set("Ball Python", lavender);
    MorphGene spider = morphGene("Spider", Inheritance::Dominant);
    spider.lethal = true;
    f.genes().set("Ball Python", spider);

    QVERIFY(f.rows("Ball Python").contains("Yellow Belly incomplete-dominant Ivory YB complex"));
    // One spelling per allele group.
    QVERIFY(f.rows("Ball Python").contains("Gravel incomplete-dominant YB complex"));
    QVERIFY(f.rows("Ball Python").contains("Lavender recessive XY"));
    QVERIFY(f.rows("Ball Python").contains("Spider dominant 1"));
    // The lookup ignores case: "GRAVEL" finds Gravel.
    const std::optional<MorphGene> read = f.genes().gene("Ball Python", "GRAVEL");
    QVERIFY(read);
    QCOMPARE(read->combinations, (QList<QPair<QString, QString>>{{"Yellow Belly", "Highway"}}));
    const genetics::GeneSet set = f.genes().load("Ball Python");
    // Gravel and Yellow Belly share one locus, so that locus has two alleles.
    QCOMPARE(set.loci().at(set.locusOf("Gravel")).alleles.size(), 2);
    // Spider was set with no super name, and its homozygous name is made as "Super Spider".
    QCOMPARE(set.gene("Spider")->homozygousName(), QString("Super Spider"));
    // Setting again replaces; taking away leaves the morph without genes.
    f.genes().set("Ball Python", morphGene("Spider", Inheritance::IncompleteDominant));
    QVERIFY(f.rows("Ball Python").contains("Spider incomplete-dominant"));
    // remove returns true when it takes a gene away and false when there was none.
    QVERIFY(f.genes().remove("Ball Python", "spider"));
    QVERIFY(!f.genes().remove("Ball Python", "spider"));
    QVERIFY(!f.genes().gene("Ball Python", "Spider"));
}

// Each row gives a common name, a gene to set, and a fragment the refusal message must contain.
// The last three rows rely on the fixture in refusals putting Pastel on locus BEL first.
void MorphGenesTest::refusals_data() {
    QTest::addColumn<QString>("common");
    QTest::addColumn<MorphGene>("gene");
    QTest::addColumn<QString>("message");

    MorphGene g = morphGene("Clown", Inheritance::Recessive);
    // This common name is in no species list.
    QTest::newRow("no such common name") << "Tree Frog" << g << "There is no common name \"Tree Frog\"";
    g.morph = "Banana";
    QTest::newRow("no such morph") << "Ball Python" << g << "\"Banana\" is not in the Ball Python morph list";
    g = morphGene("Clown", Inheritance::Recessive);
    g.superName = "Super Clown";
    // A super name on a recessive gene is refused.
    QTest::newRow("super of a recessive") << "Ball Python" << g << "Only an incomplete dominant or dominant";
    g = morphGene("Clown", Inheritance::Polygenic);
    g.lethal = true;
    QTest::newRow("lethal polygenic") << "Ball Python" << g << "Only the super form";
    g = morphGene("Clown", Inheritance::Polygenic);
    g.locus = "C";
    // A locus on a polygenic gene is refused.
    QTest::newRow("allele group of a polygenic")
        << "Ball Python" << g << "A polygenic morph is no single gene";
    g = morphGene("Mojave", Inheritance::IncompleteDominant);
    g.locus = "BEL";
    g.sexLinked = genetics::SexLink::ZW;
    // Mojave is put as ZW-linked on BEL, where Pastel is not sex-linked, so the two alleles would
    // sit on different chromosomes.
    QTest::newRow("alleles on two chromosomes")
        << "Ball Python" << g << "Mojave and Pastel are alleles of BEL";
    g = morphGene("Mojave", Inheritance::IncompleteDominant);
    g.locus = "BEL";
    g.combinations = {{"Spider", "Killer"}};
    // Spider has no locus BEL, so it cannot be combined with Mojave there.
    QTest::newRow("combination with another gene")
        << "Ball Python" << g << "set Spider as an allele of BEL first";
    g = morphGene("Mojave", Inheritance::IncompleteDominant);
    // A super name of 51 characters is one over the limit.
    g.superName = QString(51, 'x');
    QTest::newRow("too long a super name") << "Ball Python" << g << "is longer than the 50 characters";
}

// Each refused set must throw GeneticsError with the expected fragment. The Ball Python rows must
// be unchanged afterwards, so a refused set writes nothing. QFAIL catches a set that goes through.
void MorphGenesTest::refusals() {
    QFETCH(QString, common);
    QFETCH(MorphGene, gene);
    QFETCH(QString, message);
    GenesFolder f;
    MorphGene pastel = morphGene("Pastel", Inheritance::IncompleteDominant);
    pastel.locus = "BEL";
    // Pastel's place on BEL is what the allele-group rows check against.
    f.genes().set("Ball Python", pastel);
    const QStringList before = f.rows("Ball Python");
    try {
        f.genes().set(common, gene);
        QFAIL("stored");
    } catch (const genetics::GeneticsError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    QCOMPARE(f.rows("Ball Python"), before);
}

// Renaming a common name moves all seven genes with it, and none stay under the old name.
void MorphGenesTest::genesFollowTheSpeciesList() {
    GenesFolder f;
    records::SpeciesLists lists(f.db());
    const auto ball = lists.withCommonName("Ball Python").first();
    records::SpeciesLists::Species renamed = ball;
    renamed.commonName = "Royal Python";
    // The update gets a scripted "no" for whatever it asks.
    f.prompter.answer(false);
    QVERIFY(lists.update(ball, renamed, f.prompter));
    QVERIFY(f.rows("Ball Python").isEmpty());
    QCOMPARE(f.rows("Royal Python").size(), 7);
    // A species rename alone keeps them.
    records::SpeciesLists::Species species = lists.withCommonName("Royal Python").first();
    records::SpeciesLists::Species edited = species;
    edited.species = "Python regius regius";
    f.prompter.answer(false);
    QVERIFY(lists.update(species, edited, f.prompter));
    QCOMPARE(f.rows("Royal Python").size(), 7);
    // Deleting a morph takes its genes, once no row of that name is left.
    lists.addMorph("Royal Python", "Clown");
    QVERIFY(lists.removeMorph("Royal Python", "Clown"));
    QVERIFY(f.rows("Royal Python").contains("Clown recessive"));
    QVERIFY(lists.removeMorph("Royal Python", "Clown"));
    QVERIFY(!f.rows("Royal Python").contains("Clown recessive"));
    QCOMPARE(f.rows("Royal Python").size(), 6);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(MorphGenesTest)
#include "MorphGenesTest.moc"
