// The season's pairings for the "Pairing Plan" report and the table it reads; the demonstration's
// morph lists with their genes.
#include "genetics/PairingPlanReport.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "demo/DemoGenerator.h"
#include "genetics/MorphGenes.h"
#include "genetics/MorphText.h"
#include "store/Database.h"

#include <QTest>

using namespace tovan;
using genetics::PairingPlanReport;

namespace {

struct PlanFolder {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    PlanFolder() {
        folders.writeHhIni();
        session = app::Session::start(folders.options(), prompter);
    }
    store::Database& db() { return session->db(); }
    void addAnimal(const QString& id, const QString& sex, const QString& morph,
                   const QString& common = "Ball Python") {
        db().exec("INSERT INTO master (Id, Sex, Morph, CommonName, Sold, Dead, Inactive) VALUES (?, ?, ?, ?, "
                  "0, 0, 0)",
                  {id, sex, morph, common});
        db().exec("INSERT INTO master2 (Id) VALUES (?)", {id});
    }
    void addRecord(const QString& id, const QString& date, const QString& kind, const QString& mate,
                   const QString& maleMorph = {}) {
        db().exec(
            "INSERT INTO activity (Id, Date, Activity, Stamp, PairedWith, User2) VALUES (?, ?, ?, ?, ?, ?)",
            {id, date, kind, QString(date + kind + mate), mate,
             maleMorph.isEmpty() ? QVariant() : QVariant(maleMorph)});
    }
};

// "M1 x F1 (Pastel Clown x het Clown) 2024-05-02, 6 eggs" for each pairing.
QStringList planPairings(const QList<PairingPlanReport::Pairing>& pairings) {
    QStringList out;
    for (const PairingPlanReport::Pairing& p : pairings)
        out << QString("%1 x %2 (%3 x %4) %5, %6 eggs")
                   .arg(p.sireId, p.damId, p.sireMorph, p.damMorph, p.paired.toString(Qt::ISODate))
                   .arg(p.goodEggs);
    return out;
}

} // namespace

class PairingPlanReportTest : public QObject {
    Q_OBJECT

private slots:
    void pairingsOfTheSeason();
    void tableTheReportReads();
    void demonstrationGenes();
};

void PairingPlanReportTest::pairingsOfTheSeason() {
    PlanFolder f;
    f.addAnimal("M1", "M", "Pastel Clown");
    f.addAnimal("F1", "F", "het Clown");
    f.addAnimal("F2", "F", "");
    f.addAnimal("F3", "F", "Pastel");
    f.addRecord("F1", "2024-04-01", "Pairing", "M1");
    f.addRecord("F1", "2024-05-02", "Clutch (Eggs Laid)", "M1");
    f.addRecord("F2", "2024-04-10", "Copulation", "MX", "Clown"); // a male not in the collection
    f.addRecord("M1", "2024-03-01", "Cycled", "F3");              // the male's own record
    f.addRecord("F3", "2024-03-02", "Courting", "M1");            // the same pair from her side
    f.addRecord("F1", "2023-01-01", "Pairing", "M1");             // another season
    f.addRecord("F1", "2024-04-02", "Feed", "M1");                // no breeding record
    f.db().exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID, Date, LiveOrEggs, N_eggslaidgood) VALUES "
                "('F1', 'M1', 'C1', '2024-05-02', 'Eggs', 6), ('F1', 'M1', 'C0', '2023-01-20', 'Eggs', 9)");
    const QList<PairingPlanReport::Pairing> season =
        PairingPlanReport::season(f.db(), QDate(2024, 1, 1), QDate(2024, 12, 31));
    QCOMPARE(planPairings(season), (QStringList{"M1 x F3 (Pastel Clown x Pastel) 2024-03-02, 0 eggs",
                                                "MX x F2 (Clown x ) 2024-04-10, 0 eggs",
                                                "M1 x F1 (Pastel Clown x het Clown) 2024-05-02, 6 eggs"}));
}

void PairingPlanReportTest::tableTheReportReads() {
    PlanFolder f;
    f.addAnimal("M1", "M", "Pastel Clown");
    f.addAnimal("F1", "F", "het clown");
    f.addAnimal("C1", "F", "Amelanistic", "Corn Snake");
    f.db().exec("INSERT INTO pairingplan (Seq, Outcome) VALUES (9, 'left over')");
    genetics::MorphGene spider;
    spider.morph = "Spider";
    spider.inheritance = genetics::Inheritance::Dominant;
    spider.lethal = true;
    genetics::MorphGenes(f.db()).set("Ball Python", spider);
    QList<PairingPlanReport::Pairing> pairings;
    pairings << PairingPlanReport::Pairing{"Ball Python",     "M1", "Pastel Clown", "F1", "het clown",
                                           QDate(2024, 5, 2), 6};
    pairings << PairingPlanReport::Pairing{"Ball Python", "M1", "Pastel Clown", "C1", "Amelanistic", {}, 0};
    pairings << PairingPlanReport::Pairing{"Ball Python", "", "Spider", "", "Spider", {}, 0};
    QCOMPARE(PairingPlanReport::fill(f.db(), pairings), 4 + 1 + 2);
    const QList<QVariantList> rows = f.db().rows("SELECT Seq, Row, SireMorph, DamMorph, Outcome, Percent, "
                                                 "Expected, coalesce(Notes, '') FROM pairingplan "
                                                 "ORDER BY Seq, Row");
    QCOMPARE(rows.size(), 7);
    // Morphs as the program writes them; the expected count where a clutch was laid; the chance of
    // the rarest visual on the pairing's last row, where the report's group footer reads it.
    QCOMPARE(rows.at(0).at(2).toString(), QString("Pastel Clown"));
    QCOMPARE(rows.at(0).at(3).toString(), QString("het Clown"));
    QCOMPARE(rows.at(3).at(4).toString(), QString("Pastel het Clown"));
    QCOMPARE(rows.at(3).at(5).toDouble(), 25.0);
    QCOMPARE(rows.at(3).at(6).toDouble(), 1.5);
    QVERIFY(rows.at(0).at(7).toString().isEmpty());
    QVERIFY(rows.at(3).at(7).toString().startsWith("Chance of at least one Pastel het Clown in 6"));
    // A pairing that cannot be worked out says why on its one row.
    QCOMPARE(rows.at(4).at(0).toInt(), 2);
    QVERIFY(rows.at(4).at(4).isNull());
    QCOMPARE(rows.at(4).at(7).toString(), QString("C1 is a Corn Snake, not a Ball Python."));
    // Typed morphs; the lethal super left out and said so; no clutch, no counts.
    QCOMPARE(rows.at(5).at(4).toString(), QString("Spider"));
    QVERIFY(rows.at(5).at(6).isNull());
    QVERIFY(rows.at(6).at(7).toString().contains("never hatches"));
}

void PairingPlanReportTest::demonstrationGenes() {
    PlanFolder f;
    demo::DemoOptions o;
    o.animals = 40;
    o.seed = 11;
    o.today = QDate(2025, 6, 15);
    demo::generateDemo(*f.session, o);
    const genetics::GeneSet corn = genetics::MorphGenes(f.db()).load("Corn Snake");
    QVERIFY(corn.gene("Amelanistic"));
    QCOMPARE(corn.gene("Okeetee")->inheritance, genetics::Inheritance::Polygenic);
    // An allele group, and a super form named as the hobby names it.
    QCOMPARE(corn.locusOf("Motley"), corn.locusOf("Stripe"));
    const genetics::GeneSet gecko = genetics::MorphGenes(f.db()).load("Leopard Gecko");
    QCOMPARE(genetics::MorphText::write(genetics::MorphText::read("mack snow mack snow", gecko), gecko),
             QString("Mack Snow"));
    QCOMPARE(genetics::MorphText::read("Super Snow", gecko).traits.value(0).form,
             genetics::Trait::Form::Super);
    // A starter species' plain genes give way to the demonstration's.
    QCOMPARE(genetics::MorphGenes(f.db()).gene("Ball Python", "Spider")->lethal, true);
    QCOMPARE(genetics::MorphGenes(f.db()).gene("Ball Python", "Pastel")->inheritance,
             genetics::Inheritance::IncompleteDominant);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(PairingPlanReportTest)
#include "PairingPlanReportTest.moc"
