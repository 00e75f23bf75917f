// The clutch on the Clutch Data tab: which panel covers it, which group is open, and its edit.
#include "../activity/ActivityFixture.h"
#include "breeding/ClutchRecords.h"
#include "breeding/ShownClutch.h"
#include "store/StoreError.h"

#include <QTest>

using namespace tovan;
using breeding::ClutchRecord;
using breeding::ClutchRecords;
using breeding::ShownClutch;
using Panel = ShownClutch::Panel;
// Registering Panel lets it serve as a QTest data column below.
Q_DECLARE_METATYPE(Panel)

namespace {

// A stored egg clutch whose values are the "unchanged" results in typedValues: 5 good, 5 total, a
// projected date of 31 July and barcode 00001.
ClutchRecord eggClutch(const QString& female = "F-1", const QString& clutchId = "BP24-1*F-1") {
    ClutchRecord c;
    c.femaleId = female;
    c.maleId = "M-1";
    c.clutchId = clutchId;
    c.date = QDate(2024, 6, 1);
    c.liveOrEggs = "Eggs";
    c.eggsGood = 5;
    c.eggsTotal = 5;
    c.projectedHatchDate = QDate(2024, 7, 31);
    c.barcode = "00001";
    return c;
}

} // namespace

class ShownClutchTest : public QObject {
    Q_OBJECT

private slots:
    void panelAndGroups_data();
    void panelAndGroups();
    void typedValues_data();
    void typedValues();
    void editSaveAndCancel();
    void failedSaveKeepsTheEdit();
};

// Without a clutch ID, a female or an animal with no sex yet gets the no-clutch-activity panel,
// and M or U gets the female-records panel. With a clutch ID no panel shows, and the stored kind
// enables at most one group. The sex then plays no part.
void ShownClutchTest::panelAndGroups_data() {
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("clutchId"); // of the current activity record
    QTest::addColumn<QString>("liveOrEggs"); // of the stored clutch; "-" for no clutch record
    QTest::addColumn<Panel>("panel");
    QTest::addColumn<bool>("eggGroup");
    QTest::addColumn<bool>("liveGroup");

    QTest::newRow("female, activity without clutch") << "F" << "" << "-" << Panel::NoClutchActivity << false << false;
    QTest::newRow("male") << "M" << "" << "-" << Panel::FemaleRecords << false << false;
    QTest::newRow("unsexed") << "U" << "" << "-" << Panel::FemaleRecords << false << false;
    QTest::newRow("new animal, no sex yet") << "" << "" << "-" << Panel::NoClutchActivity << false << false;
    QTest::newRow("egg clutch") << "F" << "C-1" << "Eggs" << Panel::None << true << false;
    QTest::newRow("live birth") << "F" << "C-1" << "Live" << Panel::None << false << true;
    QTest::newRow("clutch of neither kind") << "F" << "C-1" << "" << Panel::None << false << false;
    // The clutch ID points at no stored row, so no record loads and both groups stay disabled.
    QTest::newRow("clutch ID whose record is gone") << "F" << "C-1" << "-" << Panel::None << false << false;
    QTest::newRow("a male's tab showing a clutch") << "M" << "C-1" << "Eggs" << Panel::None << true << false;
}

void ShownClutchTest::panelAndGroups() {
    QFETCH(QString, sex);
    QFETCH(QString, clutchId);
    QFETCH(QString, liveOrEggs);
    QFETCH(Panel, panel);
    QFETCH(bool, eggGroup);
    QFETCH(bool, liveGroup);

    test::ActivityFixture f;
    if (liveOrEggs != "-") {
        // The stored clutch is given ID "C-1" to match the rows' clutch ID.
        ClutchRecord c = eggClutch("F-1", "C-1");
        c.liveOrEggs = liveOrEggs;
        QVERIFY(!ClutchRecords(f.db).insert(c));
    }
    ShownClutch shown(f.db);
    shown.show("F-1", clutchId, sex);
    QCOMPARE(shown.panel(), panel);
    // A record loads only when a row was stored and a clutch ID was asked for.
    QCOMPARE(shown.record().has_value(), liveOrEggs != "-" && !clutchId.isEmpty());
    QCOMPARE(shown.eggGroupEnabled(), eggGroup);
    QCOMPARE(shown.liveGroupEnabled(), liveGroup);
    if (panel != Panel::None)
        QVERIFY(!ShownClutch::panelHeading(panel).isEmpty());
}

// shown is the field's text after the attempt. A refused value leaves what was there before: 5 for
// the egg counts, the stored date, or empty for fields the clutch never set.
void ShownClutchTest::typedValues_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("shown"); // the field's text afterwards; "=date" is 31 July 2024 as date text

    QTest::newRow("count") << "N_eggslaidgood" << "7" << false << "7";
    // Surrounding spaces are trimmed and the leading zero dropped, so " 07 " shows as 7.
    QTest::newRow("count with spaces and zeros") << "N_eggslaidgood" << " 07 " << false << "7";
    QTest::newRow("count emptied") << "N_eggslaidgood" << "" << false << "";
    QTest::newRow("count in words") << "N_eggslaidgood" << "seven" << true << "5";
    QTest::newRow("negative count") << "FinalNumberHatchlings" << "-1" << true << "";
    QTest::newRow("fraction") << "N_eggslaidtotal" << "4.5" << true << "5";
    QTest::newRow("date") << "FirstEggPiping" << "2024-07-31" << false << "=date";
    QTest::newRow("date emptied") << "ProjectedHatchDate" << "" << false << "";
    QTest::newRow("not a date") << "ProjectedHatchDate" << "31/31/2024" << true << "=date";
    QTest::newRow("sire at its width") << "Sire2" << QString(50, 'S') << false << QString(50, 'S');
    // 51 characters, one past Sire2's width of 50, is refused whole rather than truncated.
    QTest::newRow("sire too long, not cut") << "Sire2" << QString(51, 'S') << true << "";
    QTest::newRow("notes") << "Notes" << "Two eggs stuck together." << false << "Two eggs stuck together.";
    QTest::newRow("choice") << "IncubationType" << "Artificial" << false << "Artificial";
    // The clutch ID and barcode refuse edits here, and an unknown field refuses and reads as
    // empty.
    QTest::newRow("clutch ID is not edited here") << "ClutchID" << "X" << true << "BP24-1*F-1";
    QTest::newRow("barcode is read only") << "barcode" << "99999" << true << "00001";
    QTest::newRow("unknown field") << "Nonsense" << "1" << true << "";
}

void ShownClutchTest::typedValues() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, shown);

    test::ActivityFixture f;
    QVERIFY(!ClutchRecords(f.db).insert(eggClutch()));
    ShownClutch clutch(f.db);
    clutch.show("F-1", "BP24-1*F-1", "F");
    if (shown == "=date")
        shown = QDate(2024, 7, 31).toString(f.db.dateTextFormat());

    // Before edit(), setText refuses with the not-editing message whatever the field.
    QCOMPARE(clutch.setText(field, typed), std::optional<QString>(ShownClutch::notEditingMessage()));
    QVERIFY(clutch.edit());
    const std::optional<QString> refusal = clutch.setText(field, typed);
    QCOMPARE(refusal.has_value(), refused);
    if (refusal)
        QVERIFY2(!refusal->isEmpty(), "a refusal says why");
    QCOMPARE(clutch.text(field), shown);
}

void ShownClutchTest::editSaveAndCancel() {
    test::ActivityFixture f;
    QVERIFY(!ClutchRecords(f.db).insert(eggClutch()));
    ShownClutch clutch(f.db);
    clutch.show("F-1", "BP24-1*F-1", "F");
    QVERIFY(!clutch.editing());
    // Save outside an edit stores nothing.
    QCOMPARE(clutch.save().stored, false); // nothing in edit

    // Cancelled: nothing stored, the shown value back.
    QVERIFY(clutch.edit());
    QVERIFY(!clutch.setText("FinalNumberHatchlings", "4"));
    // Cancel discards the unsaved 4, so the field reads empty again and the column stays NULL.
    clutch.cancel();
    QVERIFY(!clutch.editing());
    QCOMPARE(clutch.text("FinalNumberHatchlings"), QString());
    QVERIFY(f.one("SELECT FinalNumberHatchlings FROM clutch").isNull());

    // Saved: the edited fields stored, the rest as created.
    QVERIFY(clutch.edit());
    QVERIFY(!clutch.setText("FinalNumberHatchlings", "4"));
    QVERIFY(!clutch.setDate("LastEggPiping", QDate(2024, 8, 2)));
    QVERIFY(!clutch.setText("Sire3", "M-7"));
    const ShownClutch::Saved saved = clutch.save();
    QVERIFY(saved.stored);
    QVERIFY(saved.refusal.isEmpty());
    QVERIFY(!clutch.editing());
    QCOMPARE(f.one("SELECT FinalNumberHatchlings FROM clutch").toInt(), 4);
    // A date is stored as ISO text.
    QCOMPARE(f.one("SELECT LastEggPiping FROM clutch").toString(), QString("2024-08-02"));
    QCOMPARE(f.one("SELECT Sire3 FROM clutch").toString(), QString("M-7"));
    // The barcode, not editable here, stays as created.
    QCOMPARE(f.one("SELECT barcode FROM clutch").toString(), QString("00001"));
    QCOMPARE(clutch.date("LastEggPiping"), QDate(2024, 8, 2));
}

// The clutch row is deleted while an edit is open, so save throws StoreError.
void ShownClutchTest::failedSaveKeepsTheEdit() {
    test::ActivityFixture f;
    QVERIFY(!ClutchRecords(f.db).insert(eggClutch()));
    ShownClutch clutch(f.db);
    clutch.show("F-1", "BP24-1*F-1", "F");
    QVERIFY(clutch.edit());
    QVERIFY(!clutch.setText("Notes", "typed before the clutch was deleted elsewhere"));
    f.db.exec("DELETE FROM clutch");
    QVERIFY_THROWS_EXCEPTION(store::StoreError, clutch.save());
    // After the throw the tab is still in edit and the typed notes are still there.
    QVERIFY(clutch.editing());
    QCOMPARE(clutch.text("Notes"), QString("typed before the clutch was deleted elsewhere"));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ShownClutchTest)
#include "ShownClutchTest.moc"
