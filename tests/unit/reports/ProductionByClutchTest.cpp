// The shipped "Production by Clutch": egg clutches and live births of a species add up together in
// its line and in the report's.
#include "ReportFixture.h"

using namespace tovan;
using test::ReportFixture;

class ProductionByClutchTest : public QObject {
    Q_OBJECT

private slots:
    void liveBirthsAddIntoTheTotals();
};

void ProductionByClutchTest::liveBirthsAddIntoTheTotals() {
    ReportFixture f;
    f.addAnimal("BC-1", "Rosy", "F", "Boa constrictor");
    f.addAnimal("BC-2", "Ruby", "F", "Boa constrictor");
    f.exec("UPDATE master SET CommonName = 'Boa' WHERE Id LIKE 'BC-%'");
    f.addAnimal("BP-1", "Nala");
    const auto clutch = [&](const QString& female, const QString& id, const QString& kind, const QVariantList& counts) {
        const bool live = kind == "Live";
        f.exec(QString("INSERT INTO clutch (FemaleID, ClutchID, Date, LiveOrEggs, %1) VALUES (?, ?, '2024-05-01', ?, "
                       "?, ?, ?, ?)")
                   .arg(live ? "N_totallive, N_goodlive, N_badlive, FinalNumberLiveBorn"
                             : "N_eggslaidtotal, N_eggslaidgood, N_eggslaidbad, FinalNumberHatchlings"),
               QVariantList{female, id, kind} + counts);
    };
    clutch("BC-1", "BC24-1", "Live", {32, 26, 6, 26});
    clutch("BC-2", "BC24-2", "Live", {34, 34, 0, 34});
    clutch("BP-1", "BP24-1", "Eggs", {7, 6, 1, 5});
    // A record of one kind carrying counts of the other (an older import) counts only its own.
    f.exec("UPDATE clutch SET N_eggslaidtotal = 99, N_eggslaidgood = 99 WHERE ClutchID = 'BC24-2'");
    // No kind: listed, counted in none of the columns.
    f.exec("INSERT INTO clutch (FemaleID, ClutchID, Date, N_eggslaidtotal) VALUES ('BP-1', 'BP24-0', '2024-01-01', 50)");

    const QStringList texts = ReportFixture::texts(f.render(f.folders.base() + "Reports/productionbyclutch.rpt"));
    const auto after = [&](const QString& line) { return texts.mid(texts.indexOf(line) + 1, 4); };
    QVERIFY2(texts.contains("2 clutches and litters of Boa"), qPrintable(texts.join(" | ")));
    QCOMPARE(after("2 clutches and litters of Boa"), QStringList({"66", "60", "6", "60"}));
    QCOMPARE(after("2 clutches and litters of Ball Python"), QStringList({"7", "6", "1", "5"}));
    QCOMPARE(after("All clutches and litters: 4"), QStringList({"73", "66", "7", "65"}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ProductionByClutchTest)
#include "ProductionByClutchTest.moc"
