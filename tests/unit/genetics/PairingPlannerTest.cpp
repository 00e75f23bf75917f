// Pairings of the collection's animals, and a parent's clutches proving its hets into its record.
#include "genetics/PairingPlanner.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "genetics/GeneticsError.h"
#include "store/Database.h"

#include <QTest>

using namespace tovan;
using genetics::PairingPlanner;

namespace {

// Fixture holding one session on fresh test folders with six animals: five Ball Pythons of every
// sex code and several morph forms, plus one Corn Snake female so the cross-species refusal has a
// dam to use. The ini file is written before the session is started on those folders.
struct PlannerFolder {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    PlannerFolder() {
        folders.writeHhIni();
        session = app::Session::start(folders.options(), prompter);
        addAnimal("M1", "M", "Pastel Clown");
        addAnimal("F1", "F", "het Clown");
        addAnimal("M2", "M", "Clown");
        addAnimal("F2", "F", "50% possible het Clown");
        addAnimal("U1", "U", "Pastel");
        addAnimal("C1", "F", "Amelanistic", "Corn Snake");
    }
    store::Database& db() { return session->db(); }
    // Each animal gets a master row with Sold, Dead and Inactive all 0, and a master2 row with the
    // same Id, which clutchOfF2 later fills with a ClutchID. An empty morph is stored as NULL, not
    // as an empty string, so a "" entry in clutchOfF2 gives a hatchling without a recorded morph.
    void addAnimal(const QString& id, const QString& sex, const QString& morph,
                   const QString& common = "Ball Python") {
        db().exec("INSERT INTO master (Id, Sex, Morph, CommonName, Sold, Dead, Inactive) VALUES (?, ?, ?, ?, "
                  "0, 0, 0)",
                  {id, sex, morph.isEmpty() ? QVariant() : QVariant(morph), common});
        db().exec("INSERT INTO master2 (Id) VALUES (?)", {id});
    }
    // F2's clutch by M2 with hatchlings of these morphs ("" not recorded yet).
    void clutchOfF2(const QString& clutchId, const QStringList& young) {
        // The dam is always F2 and the sire always M2, a visual Clown, so each clutch tests F2's
        // possible het Clown.
        db().exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID, Date, LiveOrEggs) VALUES ('F2', 'M2', ?, "
                  "'2024-05-01', 'Eggs')",
                  {clutchId});
        for (int i = 0; i < young.size(); ++i) {
            // Hatchling Ids are the clutch id plus a 1-based index, e.g. "BP24-1*F2-3" for the
            // third. Setting master2.ClutchID is what ties each hatchling to its clutch.
            const QString id = QString("%1-%2").arg(clutchId).arg(i + 1);
            addAnimal(id, "U", young.at(i));
            db().exec("UPDATE master2 SET ClutchID = ? WHERE Id = ?", {clutchId, id});
        }
    }
    QString morphOf(const QString& id) {
        return db().scalar("SELECT Morph FROM master WHERE Id = ?", {id}).toString();
    }
};

// Flattens a cross result into "label percent" strings in the result's own row order, so whole
// outcome tables compare as one list.
QStringList plannerRows(const genetics::CrossResult& r) {
    QStringList out;
    for (const genetics::OutcomeRow& row : r.rows)
        out << row.label() + " " + genetics::PairingCross::percentText(row.chance);
    return out;
}

} // namespace

class PairingPlannerTest : public QObject {
    Q_OBJECT

private slots:
    void pairingOfTwoAnimals();
    void pairingRefusals_data();
    void pairingRefusals();
    void clutchesProveAHet();
    void proofWrittenOnlyOverTheMorphItRead();
};

void PairingPlannerTest::pairingOfTwoAnimals() {
    PlannerFolder f;
    PairingPlanner planner(f.db());
    // M1 (Pastel Clown) as sire and F1 (het Clown) as dam; the dam's plain "het" is taken as
    // proven.
    const PairingPlanner::Plan plan = planner.crossAnimals("M1", "F1");
    QCOMPARE(plan.commonName, QString("Ball Python"));
    // The hets are proven: a visual parent always passes the gene.
    QCOMPARE(plannerRows(plan.result),
             (QStringList{"Clown 25.00", "het Clown 25.00", "Pastel Clown 25.00", "Pastel het Clown 25.00"}));
    // Typed morphs by species, and one animal with a typed mate.
    QCOMPARE(plannerRows(planner.crossTexts("python regius", "pastel het clown", "CLOWN").result),
             plannerRows(plan.result));
    // An empty argument appears on each side of the typed sire's morph; the dam is still the
    // recorded F1.
    QCOMPARE(plannerRows(planner.crossWithTyped("Ball Python", {}, "Pastel Clown", "F1", {}).result),
             plannerRows(plan.result));
    // An animal of unknown sex takes either part; the pick lists offer it for both.
    QCOMPARE(plannerRows(planner.crossAnimals("U1", "F1").result).size(), 2);
    QStringList males;
    for (const PairingPlanner::Animal& a : planner.candidates("Ball Python", "M"))
        males << a.id;
    // U1 is listed among the males, in this order after M1 and M2, while the females F1 and F2 and
    // the Corn Snake are left out.
    QCOMPARE(males, (QStringList{"M1", "M2", "U1"}));
}

void PairingPlannerTest::pairingRefusals_data() {
    QTest::addColumn<QString>("sire");
    QTest::addColumn<QString>("dam");
    QTest::addColumn<QString>("message");
    // Each row gives a sire, a dam and the exact message crossAnimals must throw; the species
    // check comes from the M1 and C1 pair, which are both of the right sex.
    QTest::newRow("no such animal") << "M9"
                                    << "F1"
                                    << "There is no animal M9.";
    QTest::newRow("female as sire") << "F1"
                                    << "F2"
                                    << "F1 is a female: the sire is the male of the pairing.";
    QTest::newRow("male as dam") << "M1"
                                 << "M2"
                                 << "M2 is a male: the dam is the female of the pairing.";
    QTest::newRow("two common names")
        << "M1"
        << "C1"
        << "M1 is a Ball Python and C1 a Corn Snake: a pairing is worked out within one "
           "common name.";
}

void PairingPlannerTest::pairingRefusals() {
    QFETCH(QString, sire);
    QFETCH(QString, dam);
    QFETCH(QString, message);
    PlannerFolder f;
    try {
        // Any return counts as a failure; only a GeneticsError with exactly the expected message
        // passes.
        PairingPlanner(f.db()).crossAnimals(sire, dam);
        QFAIL("worked out");
    } catch (const genetics::GeneticsError& e) {
        QCOMPARE(e.message(), message);
    }
}

void PairingPlannerTest::clutchesProveAHet() {
    PlannerFolder f;
    // Seven hatchlings: "normal" in lower case counts alongside "Normal", and the one "" has no
    // recorded morph, so six are counted as not showing Clown.
    f.clutchOfF2("BP24-1*F2", {"Normal", "normal", "Normal", "", "Normal", "Normal", "Normal"});
    PairingPlanner planner(f.db());
    genetics::HetProofResult r = planner.proof("F2");
    QCOMPARE(r.findings.size(), 1);
    // 1/65 is what a 50% prior gives when each hatchling of a het by visual Clown pairing shows
    // Clown half the time: after six non-Clowns, (1/64) / (1/64 + 1) = 1/65. That is about 1.54%,
    // written as "1.5% het Clown".
    QVERIFY(qAbs(r.findings.first().after - 1.0 / 65.0) < 1e-12);
    QCOMPARE(r.morphAfter, QString("1.5% het Clown"));
    QVERIFY(r.reasoning.join('\n').contains(
        "6 hatchlings recorded, 6 not showing Clown (1 without a recorded morph "
        "not counted)"));
    // applyProof writes morphAfter into master.Morph for F2.
    planner.applyProof("F2", r);
    QCOMPARE(f.morphOf("F2"), QString("1.5% het Clown"));
    // The father's side: M2 is a visual, nothing to prove.
    QVERIFY(planner.proof("M2").findings.isEmpty());
    // A Clown baby in a second clutch proves her.
    f.clutchOfF2("BP24-2*F2", {"Clown"});
    // One Clown hatchling is enough to make the het certain, whatever the earlier six normals
    // said; the morph loses its percentage.
    r = planner.proof("F2");
    QCOMPARE(r.findings.first().after, 1.0);
    QCOMPARE(r.morphAfter, QString("het Clown"));
}

void PairingPlannerTest::proofWrittenOnlyOverTheMorphItRead() {
    PlannerFolder f;
    // Six Normal hatchlings, so the proof reaches the same 1/65 as in clutchesProveAHet.
    f.clutchOfF2("BP24-1*F2", QStringList(6, "Normal"));
    PairingPlanner planner(f.db());
    const genetics::HetProofResult r = planner.proof("F2");
    // Written the keeper's way but read alike: still the morph the proof read.
    f.db().exec("UPDATE master SET Morph = 'possible het clown' WHERE Id = 'F2'");
    planner.applyProof("F2", r);
    QCOMPARE(f.morphOf("F2"), QString("1.5% het Clown"));
    // Changed since: refused, the morph left as it is.
    f.db().exec("UPDATE master SET Morph = 'het Clown' WHERE Id = 'F2'");
    // A morph with a different meaning from the one the proof read makes applyProof throw, and the
    // row must stay untouched.
    QVERIFY_THROWS_EXCEPTION(genetics::GeneticsError, planner.applyProof("F2", r));
    QCOMPARE(f.morphOf("F2"), QString("het Clown"));
    // Nothing to change: refused with a reason.
    QVERIFY_THROWS_EXCEPTION(genetics::GeneticsError, planner.applyProof("F2", planner.proof("F2")));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(PairingPlannerTest)
#include "PairingPlannerTest.moc"
