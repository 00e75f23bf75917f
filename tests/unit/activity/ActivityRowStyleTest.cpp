// Row colours of the activity list: which record gets which colours, and which rule wins.
#include "activity/ActivityRowStyle.h"

#include <QTest>

using tovan::activity::ActivityRowStyle;

// Registers the style type so that QTest data rows can carry it.
Q_DECLARE_METATYPE(ActivityRowStyle)

namespace {
// A coloured row with its own background and text colour; the fields are, in order, coloured,
// windowBackground, background, text and bold.
ActivityRowStyle on(const char* background, const char* text, bool bold) {
    return {true, false, QColor(QLatin1String(background)), QColor(QLatin1String(text)), bold};
}
// Coloured text on the window's own background, so the background colour is left invalid.
ActivityRowStyle onWindow(const char* text, bool bold) {
    return {true, true, QColor(), QColor(QLatin1String(text)), bold};
}
} // namespace

class ActivityRowStyleTest : public QObject {
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
};

void ActivityRowStyleTest::rule_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("regurge");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<ActivityRowStyle>("style");
    // A default-constructed style stands for a row drawn normally.
    const ActivityRowStyle plain;
    const ActivityRowStyle regurgitated = on("#FF0000", "#FFFF00", true);
    const ActivityRowStyle refusal = onWindow("#FF0000", true);
    // The Regurge kind takes the regurgitated colours whatever its flags are.
    QTest::newRow("Regurge") << "Regurge" << false << false << regurgitated;
    QTest::newRow("Regurge, flag off or on") << "Regurge" << true << true << regurgitated;
    QTest::newRow("Feed eaten") << "Feed" << false << false << plain;
    QTest::newRow("Feed regurgitated") << "Feed" << true << false << regurgitated;
    // A refusal keeps the window's background and shows red bold text.
    QTest::newRow("Feed refused") << "Feed" << false << true << refusal;
    QTest::newRow("Feed regurgitated and refused: refused wins") << "Feed" << true << true << refusal;
    QTest::newRow("refused flag only counts on Feed") << "Observation" << false << true << plain;
    QTest::newRow("Shed") << "Shed" << false << false << on("#808080", "#0000FF", true);
    QTest::newRow("Opaque, not bold") << "Opaque" << false << false << on("#0000FF", "#C0C0C0", false);
    QTest::newRow("Measurements") << "Measurements" << false << false << onWindow("#0000FF", true);
    QTest::newRow("Medication") << "Medication" << false << false << on("#00FF00", "#000000", true);
    // The six breeding kinds share one colouring, and the two clutch kinds share another.
    for (const char* k : {"Pairing", "Courting", "Copulation", "Follicles", "Post Ovulation Shed", "Ovulation"})
        QTest::newRow(k) << k << false << false << on("#800000", "#C0C0C0", true);
    for (const char* k : {"Clutch (Eggs Laid)", "Clutch (Live Birth)"})
        QTest::newRow(k) << k << false << false << on("#008000", "#C0C0C0", true);
    // Breeding kinds without a rule, cage kinds and the keeper's own kinds are drawn normally.
    for (const char* k : {"Cycled", "Cooling", "Burmation", "Separate", "Cage Maintenance", "Water Change", "Soak"})
        QTest::newRow(k) << k << false << false << plain;
    QTest::newRow("names are exact") << "shed" << false << false << plain;
}

void ActivityRowStyleTest::rule() {
    QFETCH(QString, kind);
    QFETCH(bool, regurge);
    QFETCH(bool, refused);
    QFETCH(ActivityRowStyle, style);
    // forRecord takes the kind, the regurge flag and the refused flag, in that order.
    const ActivityRowStyle got = ActivityRowStyle::forRecord(kind, regurge, refused);
    // Comparing the fields one at a time makes a failure name the field that differs.
    QCOMPARE(got.coloured, style.coloured);
    QCOMPARE(got.windowBackground, style.windowBackground);
    QCOMPARE(got.background, style.background);
    QCOMPARE(got.text, style.text);
    QCOMPARE(got.bold, style.bold);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ActivityRowStyleTest)
#include "ActivityRowStyleTest.moc"
