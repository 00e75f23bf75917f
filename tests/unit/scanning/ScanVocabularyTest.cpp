/*
 * Table-driven checks of ScanVocabulary and ScanWords: how text in the live box is classified, how
 * case mode rewrites a scan, how station lines are sorted, what counts as an animal code, and
 * which flags each scan word carries. Each _data slot fills a table, and its partner slot fetches
 * one row at a time. The partner builds a ScanVocabulary from ScanKeySettings with only the field
 * under test set, then compares a single result.
 */
#include "scanning/ScanVocabulary.h"

#include <QTest>

using namespace tovan;
using scanning::ScanVocabulary;
using scanning::ScanWords::find;
using Kind = ScanVocabulary::LiveMatch::Kind;

class ScanVocabularyTest : public QObject {
    Q_OBJECT
private slots:
    void liveTests_data() {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail"); // the word, or the code

        QTest::newRow("delimiter alone") << "^" << "^" << int(Kind::Delimiter) << "";
        QTest::newRow("other delimiter") << "~" << "~" << int(Kind::Delimiter) << "";
        // With "~" as the delimiter, a caret is plain text and matches nothing.
        QTest::newRow("caret is text when not the delimiter") << "~" << "^" << int(Kind::NoMatchYet) << "";
        QTest::newRow("empty") << "^" << "" << int(Kind::NoMatchYet) << "";
        // Eight digits is one short of an animal code, so nothing matches until the ninth digit
        // arrives.
        QTest::newRow("partial animal code") << "^" << "00000003" << int(Kind::NoMatchYet) << "";
        QTest::newRow("animal code on ninth digit") << "^" << "000000037" << int(Kind::Animal) << "000000037";
        // For food and clutch matches the detail is only the digits after the word, here 00012.
        QTest::newRow("food capitals") << "^" << "FEED00012" << int(Kind::Food) << "00012";
        QTest::newRow("food small letters") << "^" << "feed00012" << int(Kind::Food) << "00012";
        QTest::newRow("partial food") << "^" << "FEED0001" << int(Kind::NoMatchYet) << "";
        QTest::newRow("clutch") << "^" << "EGG00042" << int(Kind::Clutch) << "00042";
        QTest::newRow("clutch small") << "^" << "egg00042" << int(Kind::Clutch) << "00042";
        QTest::newRow("word small letters") << "^" << "pair" << int(Kind::Word) << "PAIR";
        // Only all-capital or all-small words match; "Pair" does not.
        QTest::newRow("mixed case is no word") << "^" << "Pair" << int(Kind::NoMatchYet) << "";
        QTest::newRow("word with delimiter") << "^" << "SHED^" << int(Kind::Word) << "SHED";
        // Two words in one text: the earlier in the test order wins.
        QTest::newRow("test order") << "^" << "PAIRWGHT" << int(Kind::Word) << "WGHT";
        QTest::newRow("print") << "^" << "PRINT" << int(Kind::Word) << "PRINT";
        // REFU and the STATE words are handled by the station parser and never match in the live
        // box.
        QTest::newRow("refusal is not live") << "^" << "REFU" << int(Kind::NoMatchYet) << "";
        QTest::newRow("state word is not live") << "^" << "STATELV^" << int(Kind::NoMatchYet) << "";
    }
    void liveTests() {
        QFETCH(QString, delimiter);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        app::ScanKeySettings keys;
        keys.delimiter = delimiter;
        const ScanVocabulary::LiveMatch m = ScanVocabulary(keys).classifyLive(text);
        QCOMPARE(int(m.kind), kind);
        // The word pointer is only looked at for Word matches; every other kind is checked by its
        // code, which is empty for NoMatchYet and Delimiter.
        if (m.kind == Kind::Word)
            QCOMPARE(m.word->word, detail);
        else
            QCOMPARE(m.code, detail);
    }

    void caseMode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("expected");
        // From input 000000001Feed00012^aBc, Y makes every letter a capital, N makes every letter
        // small and X leaves the text as scanned; digits and the caret never change.
        QTest::newRow("Y") << "Y" << "000000001FEED00012^ABC";
        QTest::newRow("N") << "N" << "000000001feed00012^abc";
        QTest::newRow("X") << "X" << "000000001Feed00012^aBc";
    }
    void caseMode() {
        QFETCH(QString, mode);
        QFETCH(QString, expected);
        app::ScanKeySettings keys;
        keys.caseMode = mode;
        QCOMPARE(ScanVocabulary(keys).applyCase(QString("000000001Feed00012^aBc")), expected);
    }

    void stationLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        using L = ScanVocabulary::StationLine;
        QTest::newRow("empty") << "" << int(L::Empty);
        // A refusal line opens a batch whether or not it ends in the delimiter, and in either
        // case.
        QTest::newRow("refusal") << "REFU" << int(L::RefusalStart);
        QTest::newRow("refusal with delimiter") << "REFU^" << int(L::RefusalStart);
        QTest::newRow("refusal small letters") << "refu" << int(L::RefusalStart);
        QTest::newRow("rack") << "RACK00003WATR^" << int(L::Rack);
        QTest::newRow("rack small letters") << "rack00003watr^" << int(L::Rack);
        QTest::newRow("animal") << "000000001FEED00012^" << int(L::Animal);
        // A line that starts with a code counts as Animal even when no command follows.
        QTest::newRow("bare code") << "000000001" << int(L::Animal);
    }
    void stationLines() {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QCOMPARE(int(ScanVocabulary::stationLine(line)), kind);
    }

    void animalCodes() {
        // Only exactly nine characters, all digits, pass; eight, ten, a food code or a trailing
        // space fail.
        QVERIFY(ScanVocabulary::isAnimalCode("000000123"));
        QVERIFY(!ScanVocabulary::isAnimalCode("00000012"));
        QVERIFY(!ScanVocabulary::isAnimalCode("0000001234"));
        QVERIFY(!ScanVocabulary::isAnimalCode("FEED00012"));
        QVERIFY(!ScanVocabulary::isAnimalCode("00000012 "));
    }

    // The roles that decide what the live box and the station parser do with each word.
    void wordRoles() {
        // find returns a pointer to the word's entry and null for an unknown word (see XYZ below).
        QCOMPARE(find("FOLL")->kind, QString("Follicles"));
        QVERIFY(find("FOLL")->lengthFocus && !find("FOLL")->opensWithMale && find("FOLL")->countFollows);
        QVERIFY(find("KLCH")->opensWithMale && find("KLCH")->countFollows && find("KLCH")->clutch);
        QVERIFY(find("OVUL")->opensWithMale && !find("OVUL")->countFollows);
        for (const char* w : {"WATR", "SUBC", "SPOT"})
            QVERIFY2(find(w)->savedAtOnce && find(w)->maintenance, w);
        for (const char* w : {"DEFE", "URAT", "OPAQ", "SHED"})
            QVERIFY2(find(w)->quickPost && find(w)->maintenance, w);
        QVERIFY(!find("WGHT")->maintenance);
        QCOMPARE(find("WGHT")->kind, QString("Measurements"));
        QCOMPARE(find("STATEPK")->foodState, QString("PK"));
        QCOMPARE(find("LTTR")->kind, QString("Clutch (Live Birth)"));
        QVERIFY(!find("PRINT")->station && !find("REFU")->live);
        QVERIFY(!find("XYZ"));
        // Every word on the pairing list must carry the pairing flag.
        for (const QString& w : scanning::ScanWords::pairingWords())
            QVERIFY2(find(w)->pairing, qPrintable(w));
        // leading matches the word at the start of text in either case and returns its capital
        // form.
        QCOMPARE(scanning::ScanWords::leading("feed00012")->word, QString("FEED"));
        // The scanned LV state is stored as L, as the poster test also shows.
        QCOMPARE(scanning::ScanWords::activityFoodState("LV"), QString("L"));
        // Feeder state 1 defaults to PK; StationPosterTest shows 2 giving FT.
        QCOMPARE(scanning::ScanWords::defaultFoodState(1), QString("PK"));
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ScanVocabularyTest)
#include "ScanVocabularyTest.moc"
