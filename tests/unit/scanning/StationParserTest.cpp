/*
 * Checks that StationParser turns scanned station lines into ScanRow records, chores and log
 * messages without writing to the database. ParseFixture sets up coded animals and a four-tub
 * rack, then parses a '|'-separated string as separate lines under station Station03. text()
 * flattens each row into slash-joined fields, so a whole parse compares as a string list. The
 * lines table covers merging of repeats, state words, refusals and refusal batches, a male on the
 * next line, counts, rack lines and malformed input; other slots check rack chores and the
 * breeding-sheet path.
 */
#include "ScanFixture.h"
#include "scanning/StationParser.h"

#include <QTest>

using namespace tovan;
using scanning::ScanRow;
using scanning::ScanVocabulary;
using scanning::StationParser;

namespace {

// F-1 and F-2 are females, M-1 a male; rack R1 (code 00001) holds F-1, F-2, an animal without
// a code and an empty tub.
struct ParseFixture : test::ScanFixture {
    ParseFixture() {
        animal("F-1", "000000001");
        animal("F-2", "000000002");
        animal("M-1", "000000003", "M");
        animal("NoCode", "");
        // The rack code 00001 is what RACK00001 lines find. The NoCode tub logs "Animal Not Found"
        // on every rack line, while the empty fourth tub logs nothing.
        rack("R1", "00001", {"F-1", "F-2", "NoCode", ""});
    }
    StationParser::Result parse(const QString& lines, const QString& caseMode = "Y") {
        app::ScanKeySettings keys;
        keys.caseMode = caseMode;
        // '|' stands for a line break in the test strings; CR and CRLF inside a piece are left for
        // the parser to split.
        return StationParser(db, ScanVocabulary(keys), "Station03").parse(lines.split('|'));
    }
};

// Codeid/Act/Fstate/Refu/Qty/Male/Mmorph
QString text(const ScanRow& r) {
    // Empty fields give runs of slashes: "000000001/FEED00012///2//" is no state, no refusal,
    // quantity 2, no male and no morph key.
    return QStringList{r.codeid, r.act, r.fstate, r.refu, QString::number(r.qty), r.male, r.mmorph}.join('/');
}

} // namespace

class StationParserTest : public QObject {
    Q_OBJECT
private slots:
    void lines_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("caseMode");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("log");
        const QStringList none;

        // The same food scanned twice on one line becomes a single row with quantity 2.
        QTest::newRow("same food twice on a line") << "000000001FEED00012^FEED00012^" << "Y"
                                                   << QStringList{"000000001/FEED00012///2//"} << none;
        QTest::newRow("state word and refusal") << "000000001FEED00012^STATEPK^REFU^" << "Y"
                                                << QStringList{"000000001/FEED00012/PK/Y/1//"} << none;
        QTest::newRow("last state word wins") << "000000001STATELV^FEED00012^STATEFT^" << "Y"
                                              << QStringList{"000000001/FEED00012/FT//1//"} << none;
        // A REFU line opens a batch in which each bare code line becomes a REFU row. The rack line
        // ends the batch and gives each coded tub animal a SPOT row.
        QTest::newRow("refusal batch ends at a rack line")
            << "REFU|000000001|000000002|RACK00001SPOT^" << "Y"
            << QStringList{"000000001/REFU//Y/1//", "000000002/REFU//Y/1//", "000000001/SPOT///1//",
                           "000000002/SPOT///1//"}
            << QStringList{"Scan error.  Animal Not Found NoCode in Rack R1"};
        QTest::newRow("two refusal batches") << "REFU|000000001|REFU|000000002" << "Y"
                                             << QStringList{"000000001/REFU//Y/1//", "000000002/REFU//Y/1//"}
                                             << none;
        QTest::newRow("weight") << "000000001WGHT^512" << "Y" << QStringList{"000000001/WGHT///512//"} << none;
        // The digits after WGHT^ become the quantity; with no digits there is no row, only the log
        // line.
        QTest::newRow("weight without grams") << "000000001WGHT^abc" << "Y" << none
                                              << QStringList{"Weight Error.  No Gram Value for 000000001"};
        // A bare code on the line after a pairing word becomes that row's male.
        QTest::newRow("pairing with the male on the next line")
            << "000000001PAIR^|000000003" << "Y" << QStringList{"000000001/PAIR///1/000000003/"} << none;
        // A line that carries a command is its own row, not a male.
        QTest::newRow("next line not a code is no male")
            << "000000001PAIR^|000000002SHED^" << "Y"
            << QStringList{"000000001/PAIR///1//", "000000002/SHED///1//"} << none;
        QTest::newRow("clutch count") << "000000001KLCH^14" << "Y" << QStringList{"000000001/KLCH///14//"} << none;
        // LTTR with no count falls back to quantity 1.
        QTest::newRow("clutch without a count") << "000000001LTTR^" << "Y" << QStringList{"000000001/LTTR///1//"}
                                                << none;
        // Text after @ is stored as the morph key.
        QTest::newRow("morph key") << "000000001PAIR^@00007^" << "Y" << QStringList{"000000001/PAIR///1//00007"}
                                   << none;
        QTest::newRow("code alone") << "000000001" << "Y" << none
                                    << QStringList{"Scan error.  No Activity for 000000001"};
        // With no command, the log names the rack's digits rather than an animal code.
        QTest::newRow("rack alone") << "RACK00001" << "Y" << none << QStringList{"Scan error.  No Activity for 00001"};
        QTest::newRow("unknown rack") << "RACK00099WATR^" << "Y" << none
                                      << QStringList{"Scan error.  Rack Code Not Found 00099"};
        // Under case mode N the food stays in small letters, while the state is still stored as
        // PK.
        QTest::newRow("case mode N") << "000000001FEED00012^STATEPK^" << "N"
                                     << QStringList{"000000001/feed00012/PK//1//"} << none;
        QTest::newRow("case mode N refusal batch") << "REFU|000000001" << "N"
                                                   << QStringList{"000000001/refu//Y/1//"} << none;
        QTest::newRow("same command on later lines adds up")
            << "000000001SHED^|000000001SHED^" << "Y" << QStringList{"000000001/SHED///2//"} << none;
        // A later REFU for an animal the run has fed marks that feeding refused instead of adding
        // a row.
        QTest::newRow("refusal marks this run's feeding") << "000000001FEED00012^|000000001REFU^" << "Y"
                                                          << QStringList{"000000001/FEED00012//Y/1//"} << none;
        // With no feeding in the run, the refusal stays a row of its own.
        QTest::newRow("refusal without a feeding of the run is kept")
            << "000000001SHED^|000000001REFU^" << "Y"
            << QStringList{"000000001/SHED///1//", "000000001/REFU//Y/1//"} << none;
        // A refusal of its own marks the newest feeding on record: only for an animal the run did not
        // feed, and once.
        QTest::newRow("refusal repeated after the run's feeding")
            << "000000001FEED00012^REFU^REFU^"
            << "Y" << QStringList{"000000001/FEED00012//Y/1//"} << none;
        // A refusal batch line for an animal whose run feeding is already refused adds nothing.
        QTest::newRow("refusal batch after the run's refused feeding")
            << "000000001FEED00012^REFU^|REFU|000000001"
            << "Y" << QStringList{"000000001/FEED00012//Y/1//"} << none;
        QTest::newRow("refusal repeated without a feeding of the run")
            << "000000001SHED^REFU^REFU^"
            << "Y" << QStringList{"000000001/SHED///1//", "000000001/REFU//Y/1//"} << none;
        QTest::newRow("refusal after a refusal row marks the run's feeding")
            << "000000001REFU^|000000001FEED00012^|000000001REFU^"
            << "Y" << QStringList{"000000001/REFU//Y/1//", "000000001/FEED00012//Y/1//"} << none;
        // F-1's feeding is already refused, so F-1 gets no row. F-2 gets a REFU row whose refusal
        // field is left empty.
        QTest::newRow("rack refusal after the run's refused feeding")
            << "000000001FEED00012^REFU^|RACK00001REFU^"
            << "Y" << QStringList{"000000001/FEED00012//Y/1//", "000000002/REFU///1//"}
            << QStringList{"Scan error.  Animal Not Found NoCode in Rack R1"};
        QTest::newRow("other pairing word after a row") << "000000001SHED^|000000001COPU^|000000003" << "Y"
                                                        << QStringList{"000000001/SHED///1//",
                                                                       "000000001/COPU///1/000000003/"}
                                                        << none;
        // Unknown text becomes the command only when the animal has no row yet; after a row it is
        // dropped without a log.
        QTest::newRow("unknown text is kept as the first row") << "000000001XYZ^" << "Y"
                                                               << QStringList{"000000001/XYZ///1//"} << none;
        QTest::newRow("unknown text after a row is dropped") << "000000001SHED^XYZ^" << "Y"
                                                             << QStringList{"000000001/SHED///1//"} << none;
        // An empty command between two delimiters is skipped.
        QTest::newRow("double delimiter") << "000000001SHED^^" << "Y" << QStringList{"000000001/SHED///1//"} << none;
        // A feeding after another command of the run is a row of its own, and adds up.
        QTest::newRow("feeding after a pairing")
            << "000000001PAIR^|000000003|000000001FEED00012^|000000001FEED00012^" << "Y"
            << QStringList{"000000001/PAIR///1/000000003/", "000000001/FEED00012///2//"} << none;
        // A clutch after another command keeps its count and its male.
        QTest::newRow("clutch after a feeding")
            << "000000001FEED00012^|000000001KLCH^12|000000003" << "Y"
            << QStringList{"000000001/FEED00012///1//", "000000001/KLCH///12/000000003/"} << none;
        QTest::newRow("follicles after a weight") << "000000001WGHT^700|000000001FOLL^35" << "Y"
                                                  << QStringList{"000000001/WGHT///700//", "000000001/FOLL///35//"}
                                                  << none;
        QTest::newRow("rack feeding with state")
            << "RACK00001FEED00012^STATEFT^" << "Y"
            << QStringList{"000000001/FEED00012/FT//1//", "000000002/FEED00012/FT//1//"}
            << QStringList{"Scan error.  Animal Not Found NoCode in Rack R1"};
        // On a rack line a refusal marks the animal's first row when it is a feeding.
        QTest::newRow("rack refusal")
            << "000000001FEED00012^|RACK00001REFU^" << "Y"
            << QStringList{"000000001/FEED00012//Y/1//", "000000002/REFU///1//"}
            << QStringList{"Scan error.  Animal Not Found NoCode in Rack R1"};
        // On a rack line the count after KLCH is ignored and every animal gets quantity 1.
        QTest::newRow("rack clutch has no count")
            << "RACK00001KLCH^9" << "Y" << QStringList{"000000001/KLCH///1//", "000000002/KLCH///1//"}
            << QStringList{"Scan error.  Animal Not Found NoCode in Rack R1"};
        // A scanner may end its lines with CR alone, and leave out the last delimiter.
        QTest::newRow("lines ended by CR alone")
            << "000000001SHED^\r000000002FEED00012^\r\n000000001SHED^\r"
            << "Y" << QStringList{"000000001/SHED///2//", "000000002/FEED00012///1//"} << none;
        // A trailing state word applies without its delimiter, and statelv in small letters comes
        // out as LV under mode Y.
        QTest::newRow("state word at the end without its delimiter")
            << "000000001FEED00012^STATEPK|000000002STATEFT^FEED00012^statelv"
            << "Y" << QStringList{"000000001/FEED00012/PK//1//", "000000002/FEED00012/LV//1//"} << none;
        // Sixty Zs after a code are too long to read and are logged with the text in full.
        QTest::newRow("too long a command") << "000000001" + QString(60, 'Z') + "^" << "Y" << none
                                            << QStringList{"Scan error.  Unreadable Scan for 000000001: " +
                                                           QString(60, 'Z')};
    }
    void lines() {
        QFETCH(QString, lines);
        QFETCH(QString, caseMode);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, log);
        // Each data row gets its own fixture, and so its own database.
        ParseFixture f;
        const StationParser::Result r = f.parse(lines, caseMode);
        QStringList got;
        for (const ScanRow& row : r.rows)
            got << text(row);
        QCOMPARE(got, rows);
        QCOMPARE(r.log, log);
        for (int i = 0; i < r.rows.size(); ++i) {
            // Rows are numbered from 2 upward in the order they come out, whatever line they came
            // from.
            QCOMPARE(r.rows.at(i).num, i + 2);
            QCOMPARE(r.rows.at(i).station, QString("Station03"));
        }
    }

    // Water, substrate and spot clean on a rack line are the rack's chores, once per line; parsing
    // writes nothing (the run does).
    void rackChores() {
        ParseFixture f;
        f.rack("R2", "00002", {"F-2"});
        using Chore = racks::RackMaintenance::Chore;
        // Chores come as rack id and chore pairs in scan order, one per word on each rack line.
        QCOMPARE(f.parse("RACK00001WATR^SUBC^|RACK00002SPOT^").chores,
                 (QList<StationParser::Chore>{
                     {"R1", Chore::Water}, {"R1", Chore::Substrate}, {"R2", Chore::Spot}}));
        // Parsing writes nothing: R1's last water date stays NULL and no scan rows exist.
        QVERIFY(f.one("SELECT lastwater FROM rack WHERE Rackid = 'R1'").isNull());
        QCOMPARE(f.count("scan"), 0);
    }

    void breedingSheetRows() {
        app::ScanKeySettings keys;
        // sheetRows is static and needs no database; the empty second line yields no row.
        const QList<ScanRow> rows =
            StationParser::sheetRows({"000000001PAIR^", "", "000000002"}, ScanVocabulary(keys), "Station01");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).codeid, QString("000000002"));
        // The row from the third input line is numbered 3, so numbering follows line position and
        // the blank line leaves a gap.
        QCOMPARE(rows.at(1).num, 3);
        QCOMPARE(rows.at(0).qty, 1);
        // Sheet rows carry only codes: no command, quantity 1.
        QVERIFY(rows.at(0).act.isEmpty());
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(StationParserTest)
#include "StationParserTest.moc"
