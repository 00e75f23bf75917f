/*
 * Checks KindRules, which decides which activity kinds are refused for an animal's sex and how
 * kinds fall into the pairing, clutch and food groups. femaleOnlyRefusal returns an optional
 * message, and the data table gives the expected text, with an empty string standing for
 * acceptance. The groups test walks ActivityKinds::present() through the three predicates and
 * counts each group.
 */
#include "activity/KindRules.h"
#include "activity/ActivityKinds.h"

#include <QTest>

using namespace tovan::activity;

namespace {
// The same pairing message is expected for all seven kinds in the first loop, although its text
// names only four of them.
const QString pairing =
    "Pairing, Separate, Courting and Copulation records may only be entered on female activity record.";
const QString clutch = "Eggs Laid or Live Birth records may only be entered on female activity record.";
} // namespace

class KindRulesTest : public QObject {
    Q_OBJECT

private slots:
    void femaleOnlyRefusal_data();
    void femaleOnlyRefusal();
    void groups();
};

void KindRulesTest::femaleOnlyRefusal_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("message"); // empty: accepted

    // These kinds are refused only for a male; a female and an unsexed animal are both accepted.
    for (const char* kind :
         {"Pairing", "Separate", "Courting", "Copulation", "Follicles", "Ovulation", "Post Ovulation Shed"}) {
        QTest::addRow("%s, male", kind) << kind << "M" << pairing;
        QTest::addRow("%s, female", kind) << kind << "F"
                                          << "";
        QTest::addRow("%s, unsexed", kind) << kind << "U"
                                           << "";
    }
    // Other breeding kinds carry no sex rule and are accepted for a male.
    for (const char* kind : {"Cycled", "Cooling", "Burmation"})
        QTest::addRow("%s, male", kind) << kind << "M"
                                        << "";
    // Clutch kinds are stricter: anything but "F" is refused, including an unsexed animal and an
    // empty sex.
    for (const char* kind : {"Clutch (Eggs Laid)", "Clutch (Live Birth)"}) {
        QTest::addRow("%s, female", kind) << kind << "F"
                                          << "";
        QTest::addRow("%s, male", kind) << kind << "M" << clutch;
        QTest::addRow("%s, unsexed", kind) << kind << "U" << clutch;
        QTest::addRow("%s, no sex", kind) << kind << "" << clutch;
    }
    // Names are data: compared exactly.
    QTest::newRow("pairing in small letters, male") << "pairing"
                                                    << "M"
                                                    << "";
    // Lower-case spellings are not matched, so these kinds pass for a male.
    QTest::newRow("clutch kind in other letters, male") << "clutch (eggs laid)"
                                                        << "M"
                                                        << "";
    QTest::newRow("feed, male") << "Feed"
                                << "M"
                                << "";
    QTest::newRow("a kind of the keeper's own, male") << "Soaking"
                                                      << "M"
                                                      << "";
}

void KindRulesTest::femaleOnlyRefusal() {
    QFETCH(QString, kind);
    QFETCH(QString, sex);
    QFETCH(QString, message);
    // value_or turns "no refusal" into an empty string, matching the rows that expect acceptance.
    QCOMPARE(KindRules::femaleOnlyRefusal(kind, sex).value_or(QString()), message);
}

void KindRulesTest::groups() {
    // The pairing kinds are the breeding kinds without the two clutch kinds; only these two make clutches.
    QStringList pairingKinds, clutchKinds;
    for (const QString& k : ActivityKinds::present()) {
        if (KindRules::isPairingKind(k))
            pairingKinds << k;
        if (KindRules::isClutchKind(k))
            clutchKinds << k;
    }
    // Ten of the present kinds count as pairing kinds, and only the two clutch kinds count as
    // clutch kinds.
    QCOMPARE(pairingKinds.size(), 10);
    QCOMPARE(clutchKinds, QStringList({"Clutch (Eggs Laid)", "Clutch (Live Birth)"}));
    // Food kinds are matched exactly too: "feed" in lower case is not a food kind.
    QVERIFY(KindRules::isFoodKind("Feed") && KindRules::isFoodKind("Regurge") &&
            !KindRules::isFoodKind("feed"));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(KindRulesTest)
#include "KindRulesTest.moc"
