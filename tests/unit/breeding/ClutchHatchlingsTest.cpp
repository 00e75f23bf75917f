// The hatchling grid's rows: the animals whose Master2 ClutchID is the clutch's.
#include "../activity/ActivityFixture.h"
#include "breeding/ClutchHatchlings.h"

#include <QTest>

using namespace tovan;
using breeding::ClutchHatchlings;

class ClutchHatchlingsTest : public QObject {
    Q_OBJECT

private slots:
    void animalsOfTheClutch();
};

void ClutchHatchlingsTest::animalsOfTheClutch() {
    test::ActivityFixture f;
    const QString clutch = "BP24-1*F-1";
    // H-2 is added before H-1, so the expected row order cannot come from insertion order; LOOSE
    // gets no clutch.
    for (const char* id : {"H-2", "H-1", "OTHER", "LOOSE"})
        f.addAnimal(id, "U");
    f.db.exec("UPDATE master2 SET ClutchID = ? WHERE Id IN ('H-1', 'H-2')", {clutch});
    // OTHER belongs to another clutch and carries a Hatchweight, and it must not appear in this
    // clutch's grid.
    f.db.exec("UPDATE master2 SET ClutchID = 'BP24-2*F-1', Hatchweight = 12.5 WHERE Id = 'OTHER'");
    // A DateIn on H-1 shows how dates are rendered in the grid.
    f.db.exec("UPDATE master SET DateIn = '2024-08-01' WHERE Id = 'H-1'");

    ClutchHatchlings hatchlings(f.db);
    const ClutchHatchlings::Grid grid = hatchlings.of(clutch);
    QCOMPARE(grid.columns, hatchlings.columns());
    QCOMPARE(grid.columns.count("Id"), 1);           // Master2's Id is not repeated
    QVERIFY(grid.columns.contains("ClutchID"));        // Master2's fields follow Master's
    QVERIFY(grid.columns.indexOf("Hatchweight") > grid.columns.indexOf("Species"));
    QCOMPARE(grid.rows.size(), 2);
    // Rows come sorted by Id, H-1 before H-2.
    QCOMPARE(grid.rows.at(0).at(0), QString("H-1"));
    QCOMPARE(grid.rows.at(1).at(0), QString("H-2"));
    QCOMPARE(grid.rows.at(0).at(grid.columns.indexOf("ClutchID")), clutch);
    QCOMPARE(grid.rows.at(0).at(grid.columns.indexOf("DateIn")),
             QDate(2024, 8, 1).toString(f.db.dateTextFormat()));
    for (const QStringList& row : grid.rows)
        QCOMPARE(row.size(), grid.columns.size());

    QCOMPARE(hatchlings.of("BP24-2*F-1").rows.size(), 1);
    // No clutch: nobody, not the animals that have none.
    QVERIFY(hatchlings.of({}).rows.isEmpty());
    // Even with no rows, the grid still carries the full column list.
    QCOMPARE(hatchlings.of({}).columns, grid.columns);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ClutchHatchlingsTest)
#include "ClutchHatchlingsTest.moc"
