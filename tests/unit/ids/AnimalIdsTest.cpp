/*
 * Tests ID generation in two forms. Auto IDs are built from the usersetup prefix, a given year and
 * the NextIDNumber counter. Hatchling IDs are built from segs.ini (how many segments are in use),
 * segsdelimit.ini (which delimiter), the four usersetup segments, and a species' clutch prefix and
 * hatch number. The Fixture starts a Session on fresh test folders, writes setup fields and files
 * directly, and then calls AnimalIds. The hatchling tests read the setup once, then alternate
 * hatchlingId and advanceHatchling, checking both the IDs produced and the counters stored back.
 * Refusals, a missing setup and the review prompt are covered too, the prompt through a scripted
 * prompter.
 */
#include "ids/AnimalIds.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "store/StoreError.h"

#include <QFile>
#include <QTest>

using namespace tovan;
using ids::AnimalIds;
using Where = app::SettingsFiles::Where;

namespace {

// Members are initialised in declaration order: session needs folders and prompter, db needs
// session, and ids needs db, so moving a field above its source breaks construction.
struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();
    AnimalIds ids{db};

    // The field name is spliced into the SQL text, so only names fixed in the tests are passed;
    // the UPDATE has no WHERE and sets every usersetup row.
    QVariant setup(const QString& field) { return db.scalar(QString("SELECT %1 FROM usersetup").arg(field)); }
    void set(const QString& field, const QVariant& value) {
        db.exec(QString("UPDATE usersetup SET %1 = ?").arg(field), {value});
    }
    // "<missing>" removes the file.
    void writeFile(const QString& name, const QString& line) {
        // The old file is removed first, so "<missing>" leaves no file at all and any other value
        // leaves a file of exactly that one line.
        QFile::remove(folders.data() + name);
        if (line != "<missing>")
            session->files().writeLines(Where::Data, name, {line});
    }
    // One segment as the setup tab leaves it: "auto=V", "year=YY", "numeric=V/T" (numeric, not
    // counting), "text=T" (alpha; an empty T is an unused segment).
    void setSegment(int k, const QString& form) {
        // Examples: "numeric=05/07" gives value "05" and text "07"; "auto=7" gives "7" for both;
        // "year=24" gives "24" for both; "text=TH" gives an empty value and text "TH".
        const QString kind = form.section('=', 0, 0), arg = form.section('=', 1);
        QString value = arg, text = arg;
        if (kind == "numeric") {
            value = arg.section('/', 0, 0);
            text = arg.section('/', 1);
        } else if (kind == "text") {
            value.clear();
        }
        const QString s = QString("s%1").arg(k);
        // The num flag is set for both auto and numeric segments; the auto, year and alpha flags
        // are each set only for their own kind.
        db.exec(QString("UPDATE usersetup SET %1num = ?, %1auto = ?, %1year = ?, %1alpha = ?, %1value = ?, "
                        "%1text = ?")
                    .arg(s),
                {kind == "auto" || kind == "numeric", kind == "auto", kind == "year", kind == "text", value,
                 text});
    }
    void setSegments(const QStringList& forms) {
        // Segments not listed become unused text segments, so all four are written on every call
        // and none keep an earlier value.
        for (int k = 1; k <= 4; ++k)
            setSegment(k, forms.value(k - 1, "text="));
    }
    void addSpecies(const QString& prefix, const QVariant& hatchling) {
        // Every species row added is named 'Test Gecko'; hatchling is its starting hatch number.
        db.exec("INSERT INTO species (CommonName, ClutchPrefix, Hatchling) VALUES ('Test Gecko', ?, ?)",
                {prefix, hatchling});
    }
};

} // namespace

class AnimalIdsTest : public QObject {
    Q_OBJECT

private slots:
    void autoId_data();
    void autoId();
    void autoIdRefused_data();
    void autoIdRefused();
    void hatchlingIds_data();
    void hatchlingIds();
    void notSetUp();
    void autoSegmentMustHoldANumber_data();
    void autoSegmentMustHoldANumber();
    void hatchlingIdWithAQuoteIsRefused_data();
    void hatchlingIdWithAQuoteIsRefused();
    void reviewBeforeGeneration();
};

void AnimalIdsTest::autoId_data() {
    QTest::addColumn<QVariant>("prefix");
    QTest::addColumn<QVariant>("next");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("after");
    // An empty or null prefix drops both the prefix and its dash, a null counter starts at 1, and
    // large numbers are written without digit grouping.
    QTest::newRow("prefix AB") << QVariant("AB") << QVariant(7) << 2024 << "AB-2024-7"
                               << "ID \"AB\" with year \"2024\" with ID number \"7\" has been generated."
                               << 8;
    QTest::newRow("empty prefix") << QVariant("") << QVariant(7) << 2024 << "2024-7"
                                  << "ID \"\" with year \"2024\" with ID number \"7\" has been generated."
                                  << 8;
    QTest::newRow("no prefix, no number yet")
        << QVariant() << QVariant() << 2025 << "2025-1"
        << "ID \"\" with year \"2025\" with ID number \"1\" has been generated." << 2;
    QTest::newRow("large number, no grouping")
        << QVariant("ZOO") << QVariant(1234567) << 1999 << "ZOO-1999-1234567"
        << "ID \"ZOO\" with year \"1999\" with ID number \"1234567\" has been generated." << 1234568;
}

void AnimalIdsTest::autoId() {
    QFETCH(QVariant, prefix);
    QFETCH(QVariant, next);
    QFETCH(int, year);
    QFETCH(QString, id);
    QFETCH(QString, message);
    QFETCH(int, after);
    Fixture f;
    f.set("DefaultIdPrefix", prefix);
    f.set("NextIDNumber", next);
    // takeAutoId uses up the number: the stored counter must end one higher than the number in the
    // ID.
    const AnimalIds::AutoId got = f.ids.takeAutoId(year);
    QCOMPARE(got.id, id);
    QCOMPARE(got.message, message);
    QCOMPARE(f.setup("NextIDNumber").toInt(), after);
}

void AnimalIdsTest::autoIdRefused_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QVariant>("next");
    QTest::addColumn<QString>("message");
    // Each message is a substring of the expected StoreError text; the prefix rows cover quotes, a
    // blank at one end and a control character.
    QTest::newRow("single quote in prefix") << "A'B" << QVariant(7) << "Single quotes cannot be used in animal ID.";
    QTest::newRow("double quote in prefix") << "\"AB" << QVariant(7) << "Double quotes cannot be used in animal ID.";
    QTest::newRow("blank before prefix") << " AB" << QVariant(7) << "may not begin or end with a blank";
    QTest::newRow("tab in prefix") << "A\tB" << QVariant(7) << "control character";
    QTest::newRow("number is text") << "AB" << QVariant("seven") << "Next ID Number must be a whole number";
    QTest::newRow("negative number") << "AB" << QVariant(-2) << "Next ID Number must be a whole number";
}

void AnimalIdsTest::autoIdRefused() {
    QFETCH(QString, prefix);
    QFETCH(QVariant, next);
    QFETCH(QString, message);
    Fixture f;
    f.set("DefaultIdPrefix", prefix);
    f.set("NextIDNumber", next);
    try {
        f.ids.takeAutoId(2024);
        QFAIL("the ID was composed");
    } catch (const store::StoreError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // On refusal the counter must be left as it was set, compared as text, so "seven" and -2
    // survive.
    QCOMPARE(f.setup("NextIDNumber").toString(), next.toString());
}

void AnimalIdsTest::hatchlingIds_data() {
    QTest::addColumn<QString>("segs");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("hatch");
    QTest::addColumn<QStringList>("expected"); // the first two hatchlings
    QTest::addColumn<QStringList>("after");    // value|text of segments 1 to 4 afterwards
    QTest::addColumn<int>("hatchAfter");

    // First row traced: segs "2" puts the year 24 and the counter 7 in use; delimiter "1" is a
    // dash; the species prefix BP follows segment 1; the counter and hatch number are padded to
    // three digits, giving "24-BP-007-012". After two IDs the counter is stored as 9 in value and
    // text, and the hatch number is 14.
    QTest::newRow("year and counter, dash")
        << "2"
        << "1" << QStringList{"year=24", "auto=7"} << "BP" << 12
        << QStringList{"24-BP-007-012", "24-BP-008-013"} << QStringList{"24|24", "9|9", "|", "|"} << 14;
    // With no delimiter file, or an empty line in it, the parts are joined with nothing between
    // them.
    QTest::newRow("empty first segment, no delimiter file")
        << "1"
        << "<missing>" << QStringList{} << "GT" << 1 << QStringList{"GT001", "GT002"}
        << QStringList{"|", "|", "|", "|"} << 3;
    QTest::newRow("empty delimiter line") << "1"
                                          << "" << QStringList{} << "GT" << 1 << QStringList{"GT001", "GT002"}
                                          << QStringList{"|", "|", "|", "|"} << 3;
    // An empty first segment is left out, so the ID starts with the prefix; delimiter "2" is a
    // dot. The numeric segment keeps its text "07" and stays unchanged, while only the auto
    // counter advances.
    QTest::newRow("three segments, empty first: starts with the prefix")
        << "3"
        << "2" << QStringList{"text=", "numeric=05/07", "auto=041"} << "CB" << 5
        << QStringList{"CB.07.041.005", "CB.07.042.006"} << QStringList{"|", "05|07", "43|43", "|"} << 7;
    // A delimiter that is not a digit is used as it stands, and a counting first segment comes
    // before the prefix.
    QTest::newRow("own delimiter, counting first segment")
        << "2"
        << "/" << QStringList{"auto=1", "text=X"} << "LP" << 1 << QStringList{"001/LP/X/001", "002/LP/X/002"}
        << QStringList{"3|3", "|X", "|", "|"} << 3;
    // Delimiter "3" is an underscore; a counter past 999 grows to four digits instead of being cut
    // or wrapped.
    QTest::newRow("counters past three digits are not cut")
        << "1"
        << "3" << QStringList{"auto=999"} << "KS" << 998 << QStringList{"999_KS_998", "1000_KS_999"}
        << QStringList{"1001|1001", "|", "|", "|"} << 1000;
    QTest::newRow("four segments") << "4"
                                   << "1" << QStringList{"text=TH", "auto=1", "year=23", "text=Z"} << "P" << 1
                                   << QStringList{"TH-P-001-23-Z-001", "TH-P-002-23-Z-002"}
                                   << QStringList{"|TH", "3|3", "23|23", "|Z"} << 3;
    // Only segment 1 is in use, so the auto values 7, 8 and 9 in segments 2 to 4 must be stored
    // unchanged.
    QTest::newRow("segments beyond the number in use are left alone")
        << "1"
        << "1" << QStringList{"text=A", "auto=7", "auto=8", "auto=9"} << "BP" << 1
        << QStringList{"A-BP-001", "A-BP-002"} << QStringList{"|A", "7|7", "8|8", "9|9"} << 3;
    // A starting hatch number of 0 is taken as 1, so two IDs leave it at 3.
    QTest::newRow("hatch number below 1 counts as 1")
        << "1"
        << "1" << QStringList{} << "BP" << 0 << QStringList{"BP-001", "BP-002"}
        << QStringList{"|", "|", "|", "|"} << 3;
}

void AnimalIdsTest::hatchlingIds() {
    QFETCH(QString, segs);
    QFETCH(QString, delimiter);
    QFETCH(QStringList, segments);
    QFETCH(QString, prefix);
    QFETCH(int, hatch);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, after);
    QFETCH(int, hatchAfter);
    Fixture f;
    f.writeFile("segs.ini", segs);
    f.writeFile("segsdelimit.ini", delimiter);
    f.setSegments(segments);
    f.addSpecies(prefix, hatch);

    // readHatchlingSetup returns an empty result when hatchling IDs are not set up, and that is
    // checked before use.
    auto setup = f.ids.readHatchlingSetup(f.session->files());
    QVERIFY(setup);
    const auto species = f.ids.readSpeciesNumbering("Test Gecko");
    QVERIFY(species);
    qint64 h = species->hatchNumber;
    QStringList got;
    // Each ID is made for the current h, and advanceHatchling then moves h and the auto counters
    // on, storing the counters back to usersetup.
    for (int i = 0; i < expected.size(); ++i) {
        got << AnimalIds::hatchlingId(*setup, species->prefix, h);
        f.ids.advanceHatchling(*setup, h);
    }
    QCOMPARE(got, expected);
    QCOMPARE(h, qint64(hatchAfter));
    QStringList stored;
    for (int k = 1; k <= 4; ++k)
        stored << f.setup(QString("s%1value").arg(k)).toString() + "|" +
                      f.setup(QString("s%1text").arg(k)).toString();
    QCOMPARE(stored, after);
    // A later run starts where this one stopped.
    const auto reread = f.ids.readHatchlingSetup(f.session->files());
    QVERIFY(reread);
    QCOMPARE(AnimalIds::hatchlingId(*reread, species->prefix, h),
             AnimalIds::hatchlingId(*setup, species->prefix, h));
}

void AnimalIdsTest::notSetUp() {
    Fixture f;
    // A missing file, an empty line, 0, 5 or a word each mean not set up, so the count must be a
    // number from 1 to 4; " 4 " with blanks is accepted.
    for (const char* segs : {"<missing>", "", "0", "5", "two"}) {
        f.writeFile("segs.ini", segs);
        QVERIFY2(!f.ids.readHatchlingSetup(f.session->files()), segs);
    }
    f.writeFile("segs.ini", " 4 ");
    QCOMPARE(f.ids.readHatchlingSetup(f.session->files())->segmentCount, 4);

    // No species row, or one with an empty prefix, gives no numbering, and the common name must
    // match case for case.
    QVERIFY(!f.ids.readSpeciesNumbering("Test Gecko"));
    f.addSpecies("", 3);
    QVERIFY(!f.ids.readSpeciesNumbering("Test Gecko"));
    f.db.exec("UPDATE species SET ClutchPrefix = 'TG' WHERE CommonName = 'Test Gecko'");
    QVERIFY(!f.ids.readSpeciesNumbering("test gecko"));
    const auto species = f.ids.readSpeciesNumbering("Test Gecko");
    QVERIFY(species);
    QCOMPARE(species->prefix, QString("TG"));
    QCOMPARE(species->hatchNumber, qint64(3));
}

void AnimalIdsTest::autoSegmentMustHoldANumber_data() {
    QTest::addColumn<QString>("segs");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("refused");
    // An auto segment must hold a non-negative number, but only segments in use are checked: with
    // segs "1", "x7" in segment 2 is let through.
    QTest::newRow("letters") << "2"
                             << "x7" << true;
    QTest::newRow("empty") << "2"
                           << "" << true;
    QTest::newRow("negative") << "2"
                              << "-1" << true;
    QTest::newRow("segment not in use") << "1"
                                        << "x7" << false;
}

void AnimalIdsTest::autoSegmentMustHoldANumber() {
    QFETCH(QString, segs);
    QFETCH(QString, value);
    QFETCH(bool, refused);
    Fixture f;
    f.writeFile("segs.ini", segs);
    f.setSegments({"text=", "auto=" + value});
    try {
        // Either the setup is read and the row was not meant to be refused, or a StoreError naming
        // segment 2 is thrown and it was.
        QVERIFY(f.ids.readHatchlingSetup(f.session->files()));
        QVERIFY(!refused);
    } catch (const store::StoreError& e) {
        QVERIFY2(refused, qPrintable(e.message()));
        QVERIFY2(e.message().contains("segment 2"), qPrintable(e.message()));
    }
}

void AnimalIdsTest::hatchlingIdWithAQuoteIsRefused_data() {
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("segment1");
    QTest::addColumn<QString>("prefix");
    // A quote in the prefix, a "'" delimiter or a quote in a text segment still lets the setup and
    // species be read; the refusal comes only when hatchlingId builds the ID.
    QTest::newRow("prefix") << "1"
                            << "text="
                            << "B\"P";
    QTest::newRow("delimiter") << "'"
                               << "text="
                               << "BP";
    QTest::newRow("text segment") << "1"
                                  << "text=O'K"
                                  << "BP";
}

void AnimalIdsTest::hatchlingIdWithAQuoteIsRefused() {
    QFETCH(QString, delimiter);
    QFETCH(QString, segment1);
    QFETCH(QString, prefix);
    Fixture f;
    f.writeFile("segs.ini", "2");
    f.writeFile("segsdelimit.ini", delimiter);
    f.setSegments({segment1, "auto=7"});
    f.addSpecies(prefix, 1);
    const auto setup = f.ids.readHatchlingSetup(f.session->files());
    const auto species = f.ids.readSpeciesNumbering("Test Gecko");
    QVERIFY(setup && species);
    QVERIFY_THROWS_EXCEPTION(store::StoreError, AnimalIds::hatchlingId(*setup, species->prefix, 1));
}

void AnimalIdsTest::reviewBeforeGeneration() {
    Fixture f;
    // With s1prompt off, no question is shown and generation is not stopped.
    f.set("s1prompt", false);
    QVERIFY(!f.ids.stopsForReview(f.prompter));
    QVERIFY(f.prompter.shown().isEmpty());

    f.set("s1prompt", true);
    // With s1prompt on and the answer No, only the review question is shown and generation goes
    // ahead.
    f.prompter.answerNo();
    QVERIFY(!f.ids.stopsForReview(f.prompter));
    QCOMPARE(f.prompter.texts(), QStringList{AnimalIds::reviewQuestion()});

    f.prompter.clear();
    // Answering Yes stops generation after a confirm and a reminder message; shown() records each
    // text with its prompt kind in front.
    f.prompter.answerYes();
    QVERIFY(f.ids.stopsForReview(f.prompter));
    QCOMPARE(f.prompter.shown(),
             QStringList({"confirm: Would you like to Verify ID Generation Data Before Proceeding.",
                          "message: " + AnimalIds::reviewReminder()}));
}

#include "TestMain.h"
// Runs the test class without a GUI.
TOVAN_TEST_GUILESS_MAIN(AnimalIdsTest)
#include "AnimalIdsTest.moc"
