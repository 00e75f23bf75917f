// The rules of one hatchling ID segment's controls.
#include "setup/HatchlingSegment.h"

#include <QTest>

using namespace tovan;
using setup::HatchlingSegment;

// Registering HatchlingSegment as a metatype lets the QTest data columns and QFETCH carry whole
// segments by value.
Q_DECLARE_METATYPE(HatchlingSegment)

namespace {

// Builds a segment from a flag string in which each letter that is present sets one boolean and
// each absent letter leaves it false, so letter order does not matter; for example, "NA" gives a
// numeric, auto-increment segment.
HatchlingSegment seg(QString flags, const QString& value, const QString& chars, const QString& text) {
    HatchlingSegment s;
    s.numeric = flags.contains('N');
    s.autoIncrement = flags.contains('A');
    s.twoDigitYear = flags.contains('Y');
    s.alpha = flags.contains('L');
    s.prompt = flags.contains('P');
    s.value = value;
    s.chars = chars;
    s.text = text;
    return s;
}

// Renders all eight fields as one string, so a failed QCOMPARE prints both segments in full. Flags
// always come out in the order N A Y L P, however the segment was built.
QString describe(const HatchlingSegment& s) {
    QString flags;
    for (auto [on, letter] : {std::pair{s.numeric, 'N'}, std::pair{s.autoIncrement, 'A'}, std::pair{s.twoDigitYear, 'Y'},
                              std::pair{s.alpha, 'L'}, std::pair{s.prompt, 'P'}})
        if (on)
            flags += QLatin1Char(letter);
    return QString("%1 value=%2 chars=%3 text=%4").arg(flags, s.value, s.chars, s.text);
}

// Fixed so the year action gives the same result on every run: the "year clears numeric and auto"
// row expects value and text "24", the two-digit form of 2024.
const QDate today(2024, 5, 9);

} // namespace

class HatchlingSegmentTest : public QObject {
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
};

// Flags: N numeric, A auto increment, Y two-digit year, L alpha, P prompt box.
void HatchlingSegmentTest::rules_data() {
    // The argument column is read only by the auto, value and text actions. The accepted column
    // can only come out false for auto, because no other action changes ok.
    QTest::addColumn<HatchlingSegment>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<HatchlingSegment>("after");
    QTest::addColumn<bool>("accepted");

    // Switching to numeric sets value and text to "00" and chars to "2", whatever they held
    // before.
    QTest::newRow("numeric clears alpha and year") << seg("YL", "24", "2", "24") << "numeric" << ""
                                                   << seg("N", "00", "2", "00") << true;
    QTest::newRow("numeric keeps auto") << seg("A", "", "", "") << "numeric" << "" << seg("NA", "00", "2", "00") << true;
    QTest::newRow("year clears numeric and auto") << seg("NA", "7", "1", "7") << "year" << ""
                                                  << seg("Y", "24", "2", "24") << true;
    // Alpha clears the year flag along with numeric and auto, empties value and text, and sets
    // chars to "0".
    QTest::newRow("alpha clears the values") << seg("NAY", "7", "1", "7") << "alpha" << ""
                                             << seg("L", "", "0", "") << true;
    QTest::newRow("alpha with prompt keeps chars") << seg("NP", "7", "3", "7") << "alpha" << ""
                                                   << seg("LP", "", "3", "") << true;
    // A refused auto request must leave every field as it was and also report false.
    QTest::newRow("auto refused unless numeric") << seg("L", "AB", "2", "AB") << "auto" << "on"
                                                 << seg("L", "AB", "2", "AB") << false;
    QTest::newRow("auto on a numeric segment") << seg("N", "00", "2", "00") << "auto" << "on"
                                               << seg("NA", "00", "2", "00") << true;
    QTest::newRow("auto off") << seg("NA", "00", "2", "00") << "auto" << "off" << seg("N", "00", "2", "00") << true;
    QTest::newRow("value of a numeric segment is its text")
        << seg("NA", "00", "2", "00") << "value" << "1234" << seg("NA", "1234", "4", "1234") << true;
    // On a non-numeric segment, value changes on its own, while chars and text keep "2" and "AB".
    QTest::newRow("value of another segment stays apart")
        << seg("L", "", "2", "AB") << "value" << "9" << seg("L", "9", "2", "AB") << true;
    QTest::newRow("text sets chars") << seg("L", "", "0", "") << "text" << "HATCH" << seg("L", "", "5", "HATCH") << true;
    QTest::newRow("text with prompt keeps chars")
        << seg("LP", "", "2", "") << "text" << "HATCH" << seg("LP", "", "2", "HATCH") << true;
    // Unlike alpha with prompt, switching to numeric still sets chars to "2" when prompt is on,
    // and it replaces the text "X" with "00".
    QTest::newRow("numeric with prompt") << seg("P", "", "", "X") << "numeric" << "" << seg("NP", "00", "2", "00") << true;
}

void HatchlingSegmentTest::rules() {
    QFETCH(HatchlingSegment, before);
    QFETCH(QString, action);
    QFETCH(QString, argument);
    QFETCH(HatchlingSegment, after);
    QFETCH(bool, accepted);
    // The action runs on a copy, so the row's before value is not changed.
    HatchlingSegment s = before;
    // Starts true so that every action other than auto counts as accepted.
    bool ok = true;
    // An unrecognised action fails the row, so a misspelt action in the data cannot pass by
    // changing nothing.
    if (action == "numeric")
        s.checkNumeric();
    else if (action == "year")
        s.checkTwoDigitYear(today);
    else if (action == "alpha")
        s.checkAlpha();
    else if (action == "auto")
        ok = s.setAutoIncrement(argument == "on");
    else if (action == "value")
        s.changeValue(argument);
    else if (action == "text")
        s.changeText(argument);
    else
        QFAIL("unknown action");
    // The segments are compared through describe, so the check covers exactly the eight fields it
    // prints.
    QCOMPARE(describe(s), describe(after));
    QCOMPARE(ok, accepted);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(HatchlingSegmentTest)
#include "HatchlingSegmentTest.moc"
