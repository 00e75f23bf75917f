/*
 * Checks the "genetics" command: recording genes for morphs, working out the outcomes of a
 * pairing, refusing bad input, and revising a possible het from a recorded clutch. Every test
 * builds its own GeneticsFolder, a fresh data folder holding four Ball Pythons, and runs the tool
 * as a separate process. Cross results come back as CSV on stdout with notes on stderr, and the
 * tests compare both to exact text. The data-driven tests take their argument lists and expected
 * output from QTest _data tables.
 */
#include "CliRun.h"
#include "app/TextFile.h"
#include "store/Database.h"

#include <QTest>

using namespace tovan;
using test::runTool;

namespace {

// A new data folder with the Ball Python's animals of a breeding season.
struct GeneticsFolder {
    // Owns the temporary folders, so each GeneticsFolder starts empty and is removed along with
    // it.
    test::TestFolders f;
    GeneticsFolder() {
        // hh.ini is written into the workstation folder before init, with the base folder as its
        // second line.
        app::TextFile::writeLines(f.workstation() + "hh.ini", {" ", f.base(), " ", "false"});
        // qFatal ends the whole run, because no test can go on without an initialised folder.
        if (runTool(f, {"init"}).status != 0)
            qFatal("init failed");
        // This sets up two pairings: M1, a Clown that also shows Pastel, with F1, a het Clown; and
        // M2, a visual Clown, with F2, who is only a 50% possible het.
        for (const auto& [id, sex, morph] :
             {std::tuple{"M1", "M", "Pastel Clown"}, std::tuple{"F1", "F", "het Clown"},
              std::tuple{"M2", "M", "Clown"}, std::tuple{"F2", "F", "50% possible het Clown"}}) {
            const test::CliRun r =
                runTool(f, {"animal", "add", "--id", id, "--sex", sex, "--common", "Ball Python", "--species",
                            "Python regius", "--morph", morph});
            if (r.status != 0)
                qFatal("%s", qPrintable(r.err));
        }
    }
    // Each call opens the store afresh, and the store closes when the returned pointer goes, so
    // reads see what the last tool run wrote.
    std::unique_ptr<store::Database> open() const { return store::Database::open(f.data() + "hh.sqlite3"); }
    // Runs a query that yields a single value, such as a count or one field.
    QVariant one(const QString& sql) const { return open()->scalar(sql); }
};

} // namespace

class GeneticsCommandTest : public QObject {
    Q_OBJECT

private slots:
    void setGenesOfTheMorphList();
    void crossOfTwoAnimals();
    void crossOfTypedMorphs_data();
    void crossOfTypedMorphs();
    void refusals_data();
    void refusals();
    void proofOfAPossibleHet();
};

void GeneticsCommandTest::setGenesOfTheMorphList() {
    GeneticsFolder folder;
    // The morph is given in lower case, and the reply below shows it stored as "Spider".
    test::CliRun r = runTool(folder.f, {"genetics", "gene", "--common", "Ball Python", "--morph", "spider",
                                        "--inheritance", "dominant", "--lethal"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, "Spider of Ball Python: dominant\n");
    // Yellowbelly and Gravel are put in the morph list first, because the gene command refuses a
    // morph the list lacks (see the "morph not listed" refusal).
    folder.open()->exec("INSERT INTO morph (CommonName, Morph) VALUES ('Ball Python', 'Yellowbelly'), "
                        "('Ball Python', 'Gravel')");
    QCOMPARE(runTool(folder.f, {"genetics", "gene", "--common", "Ball Python", "--morph", "Yellowbelly",
                                "--inheritance", "incomplete-dominant", "--super", "Ivory", "--locus", "YB"})
                 .status,
             0);
    // Gravel shares locus YB with Yellowbelly, and the combination names Gravel paired with
    // Yellowbelly as "Highway".
    QCOMPARE(runTool(folder.f,
                     {"genetics", "gene", "--common", "Ball Python", "--morph", "Gravel", "--inheritance",
                      "incomplete-dominant", "--locus", "YB", "--combination", "Yellowbelly=Highway"})
                 .status,
             0);
    r = runTool(folder.f, {"genetics", "genes", "--common", "Ball Python"});
    QCOMPARE(r.status, 0);
    // The gene listing is CSV with one row per gene, and an empty field means that Super,
    // SexLinked, Locus or Combinations is unset.
    QVERIFY(r.out.startsWith("Morph,Inheritance,Super,Lethal,SexLinked,Locus,Combinations\n"));
    QVERIFY2(r.out.contains("\nSpider,dominant,,Yes,,,\n"), qPrintable(r.out));
    QVERIFY(r.out.contains("\nGravel,incomplete-dominant,,No,,YB,Yellowbelly=Highway\n"));
    // The combination reads as its two alleles.
    r = runTool(folder.f, {"genetics", "cross", "--species", "Ball Python", "--sire-morph", "Highway",
                           "--dam-morph", "Spider"});
    // Highway splits into Yellowbelly and Gravel, and the dam passes Spider or not, so there are 2
    // × 2 outcomes at 25% each, listed in name order.
    QCOMPARE(r.out,
             "Outcome,Percent,Expected\nGravel,25.00,\nGravel Spider,25.00,\nSpider Yellowbelly,25.00,\n"
             "Yellowbelly,25.00,\n");
    // A lethal super is left out, and said so.
    r = runTool(folder.f, {"genetics", "cross", "--species", "Ball Python", "--sire-morph", "Spider",
                           "--dam-morph", "Spider"});
    // Two Spiders give 1 Super : 2 Spider : 1 Normal. Dropping the lethal Super leaves 3 shares,
    // so Spider is 2/3 = 66.67% and Normal is 1/3 = 33.33%.
    QCOMPARE(r.out, "Outcome,Percent,Expected\nSpider,66.67,\nNormal,33.33,\n");
    QVERIFY(r.err.contains("Super Spider never hatches"));
}

void GeneticsCommandTest::crossOfTwoAnimals() {
    GeneticsFolder folder;
    // M1 always passes a Clown allele and passes Pastel half the time, while het F1 passes Clown
    // or normal, so each of the four outcomes is 25%.
    test::CliRun r = runTool(folder.f, {"genetics", "cross", "--sire", "M1", "--dam", "F1"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, "Outcome,Percent,Expected\nClown,25.00,\nhet Clown,25.00,\nPastel Clown,25.00,\n"
                    "Pastel het Clown,25.00,\n");
    // The expected count is the percent times the clutch size: 25% of 6 good eggs is 1.50.
    r = runTool(folder.f, {"genetics", "cross", "--sire", "M1", "--dam", "F1", "--clutch-size", "6"});
    QCOMPARE(r.out,
             "Outcome,Percent,Expected\nClown,25.00,1.50\nhet Clown,25.00,1.50\nPastel Clown,25.00,1.50\n"
             "Pastel het Clown,25.00,1.50\n");
    // The chance of at least one is 1 − 0.75^6 = 1 − 0.1780 = 82.20%.
    QVERIFY2(r.err.contains("Chance of at least one Pastel het Clown in 6 good eggs: 82.20%."),
             qPrintable(r.err));
    // An animal with a typed mate.
    r = runTool(folder.f, {"genetics", "cross", "--sire-morph", "Clown", "--dam", "F2"});
    QCOMPARE(r.out, "Outcome,Percent,Expected\nhet Clown,75.00,\nClown,25.00,\n");
}

void GeneticsCommandTest::crossOfTypedMorphs_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    // The dam always passes Clown and the sire passes it half the time, while Pastel comes from
    // the sire half the time, giving four shares of 25%.
    QTest::newRow("the issue's pairing")
        << QStringList{"--species", "Ball Python", "--sire-morph", "Pastel het Clown", "--dam-morph", "Clown"}
        << "Outcome,Percent,Expected\nClown,25.00,\nhet Clown,25.00,\nPastel Clown,25.00,\nPastel het "
           "Clown,25.00,\n";
    // Species and morph names are matched regardless of case. Het × het gives 25% Clown and 75%
    // normal-looking young, two thirds of them het, shown as "66% het Clown". With 8 eggs the
    // expected counts are 6.00 and 2.00.
    QTest::newRow("by species, hets of hets")
        << QStringList{"--species",   "python regius", "--sire-morph",  "het clown",
                       "--dam-morph", "HET CLOWN",     "--clutch-size", "8"}
        << "Outcome,Percent,Expected\n66% het Clown,75.00,6.00\nClown,25.00,2.00\n";
    // Empty morph strings mean both parents look normal, which leaves a single outcome.
    QTest::newRow("nothing shows") << QStringList{"--species", "Ball Python", "--sire-morph",
                                                  "",          "--dam-morph", ""}
                                   << "Outcome,Percent,Expected\nNormal,100.00,\n";
    // A trait not in the morph list is carried into every outcome as "possible" and named on
    // stderr, while the known Pastel still splits 50/50.
    QTest::newRow("unknown trait, named")
        << QStringList{"--species", "Ball Python", "--sire-morph", "Banana, Pastel", "--dam-morph", "Normal"}
        << "Outcome,Percent,Expected\nNormal possible Banana,50.00,\n"
           "Pastel possible Banana,50.00,\n";
}

void GeneticsCommandTest::crossOfTypedMorphs() {
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    GeneticsFolder folder;
    // Every row shares the "genetics cross" prefix, and the species or animals come from the row.
    const test::CliRun r = runTool(folder.f, QStringList{"genetics", "cross"} + args);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, out);
    // Only the row with the unlisted morph is checked for its stderr note.
    if (out.contains("Banana"))
        QVERIFY(r.err.contains("Banana is not in the Ball Python morph list"));
}

void GeneticsCommandTest::refusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // With no arguments after "genetics", the tool prints usage text that begins with the gene
    // subcommand.
    QTest::newRow("no subcommand") << QStringList{} << "usage: genetics gene";
    QTest::newRow("bad inheritance") << QStringList{"gene",  "--common",      "Ball Python", "--morph",
                                                    "Clown", "--inheritance", "sideways"}
                                     << "Not an inheritance: sideways";
    QTest::newRow("bad sex chromosomes")
        << QStringList{"gene",          "--common",  "Ball Python",  "--morph", "Clown",
                       "--inheritance", "recessive", "--sex-linked", "XX"}
        << "Not a sex chromosome system: XX";
    QTest::newRow("morph not listed")
        << QStringList{"gene", "--common", "Ball Python", "--morph", "Banana", "--inheritance", "recessive"}
        << "\"Banana\" is not in the Ball Python morph list";
    QTest::newRow("unknown option") << QStringList{"cross", "--father", "M1"} << "Unknown option: --father";
    // Giving only a sire, and giving the sire in both forms, fail with the same message, which
    // begins by saying how to name the sire.
    QTest::newRow("no dam") << QStringList{"cross", "--sire", "M1"} << "Give the sire as --sire ID";
    QTest::newRow("both sire forms") << QStringList{"cross", "--sire", "M1", "--sire-morph",
                                                    "Clown", "--dam",  "F1"}
                                     << "Give the sire as --sire ID";
    // Typed morphs without --species are refused, whereas animal IDs are accepted without it.
    QTest::newRow("no species for typed morphs")
        << QStringList{"cross", "--sire-morph", "Clown", "--dam-morph", "Clown"} << "Name the species";
    QTest::newRow("no such species") << QStringList{"cross", "--species",   "Tree Frog", "--sire-morph",
                                                    "Clown", "--dam-morph", "Clown"}
                                     << "There is no common name or species \"Tree Frog\"";
    QTest::newRow("no such animal") << QStringList{"cross", "--sire", "M9", "--dam", "F1"}
                                    << "There is no animal M9.";
    // The sex recorded on the animal is checked against its role in the pairing.
    QTest::newRow("wrong sex") << QStringList{"cross", "--sire", "F1", "--dam", "F2"}
                               << "F1 is a female: the sire is the male of the pairing.";
    QTest::newRow("bad clutch size") << QStringList{"cross", "--sire",        "M1",  "--dam",
                                                    "F1",    "--clutch-size", "lots"}
                                     << "The clutch size is a number of good eggs";
    QTest::newRow("proof of nobody") << QStringList{"proof", "--parent", "X"} << "There is no animal X.";
}

void GeneticsCommandTest::refusals() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    GeneticsFolder folder;
    // The gene count is taken before the run, so the test can show that a refused command left
    // morphgene untouched.
    const int genes = folder.one("SELECT count(*) FROM morphgene").toInt();
    const test::CliRun r = runTool(folder.f, QStringList{"genetics"} + args);
    QCOMPARE(r.status, 1);
    // The message must start stderr, and stdout must stay empty, so a refusal prints no partial
    // CSV.
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(folder.one("SELECT count(*) FROM morphgene").toInt(), genes);
}

void GeneticsCommandTest::proofOfAPossibleHet() {
    GeneticsFolder folder;
    // F2's clutch by M2: six hatchlings generated and recorded as normal-looking.
    test::CliRun r = runTool(folder.f, {"activity", "add", "--id", "F2", "--kind", "Clutch (Eggs Laid)",
                                        "--date", "2024-05-01", "--male", "M2", "--good", "6"});
    QCOMPARE(r.status, 0);
    const QString clutch = folder.one("SELECT ClutchID FROM clutch WHERE FemaleID = 'F2'").toString();
    // The hatchling count and piping date are set directly, so "clutch generate" makes six animals
    // from this clutch.
    folder.open()->exec("UPDATE clutch SET FinalNumberHatchlings = 6, FirstEggPiping = '2024-06-28'");
    app::TextFile::writeLines(folder.f.data() + "segs.ini", {"1"});
    app::TextFile::writeLines(folder.f.data() + "segsdelimit.ini", {"1"});
    r = runTool(folder.f, {"clutch", "generate", "F2", clutch});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Every hatchling of this clutch is then marked Normal, and the proof works from that
    // evidence.
    folder.open()->exec(
        "UPDATE master SET Morph = 'Normal' WHERE Id IN (SELECT Id FROM master2 WHERE ClutchID = ?)",
        {clutch});

    // The prior is 50%. If F2 is het, each young from Clown M2 is Clown with chance 0.5, so six
    // normal-looking young have chance 0.5^6 = 1/64. The posterior is (0.5/64) / (0.5/64 + 0.5) =
    // 1/65 = 1.54%.
    r = runTool(folder.f, {"genetics", "proof", "--parent", "F2"});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, "Morph,Before,After\nClown,50.00,1.54\n");
    QVERIFY2(r.err.contains("6 hatchlings recorded, 6 not showing Clown."), qPrintable(r.err));
    QVERIFY(r.err.contains("= 1.5% het Clown."));
    QVERIFY(r.err.contains("would read \"1.5% het Clown\""));
    // Without --apply the proof only reports, and F2's morph stays unchanged.
    QCOMPARE(folder.one("SELECT Morph FROM master WHERE Id = 'F2'").toString(),
             QString("50% possible het Clown"));
    r = runTool(folder.f, {"genetics", "proof", "--parent", "F2", "--apply"});
    QCOMPARE(r.status, 0);
    // --apply writes the revised chance, rounded to one decimal, into F2's morph.
    QCOMPARE(folder.one("SELECT Morph FROM master WHERE Id = 'F2'").toString(), QString("1.5% het Clown"));
    // The father is a visual: nothing to prove about him.
    r = runTool(folder.f, {"genetics", "proof", "--parent", "M2"});
    // When the parent holds no possible het, only the CSV header is printed.
    QCOMPARE(r.out, "Morph,Before,After\n");
    QVERIFY(r.err.contains("no possible het to prove"));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(GeneticsCommandTest)
#include "GeneticsCommandTest.moc"
