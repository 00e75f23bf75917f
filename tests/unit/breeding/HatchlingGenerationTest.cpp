/*
 * Tests turning a clutch record into hatchling animal records. Each case starts a session on fresh
 * folders, adds a dam and a sire with their parents, and sets an ID scheme kept partly in
 * data-folder .ini files and partly in usersetup. It then runs HatchlingGeneration on F001's
 * clutch BP24-1*F001. The checks cover the IDs built from the segments, the clutch prefix and the
 * species Hatchling counter, the copied parent and grandparent fields, and the advanced code,
 * segment and hatchling counters. They also cover the clutch's TrackingGenerated mark, and that
 * each refusal or failure leaves the state() snapshot unchanged. The scripted prompter supplies
 * yes/no answers and records every message shown.
 */
#include "breeding/HatchlingGeneration.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "breeding/ClutchRecords.h"
#include "store/ConsistencyCheck.h"

#include <QFile>
#include <QTest>

using namespace tovan;
using breeding::ClutchRecord;
using breeding::HatchlingGeneration;
using Where = app::SettingsFiles::Where;

namespace {

// A dam with both parents on record, a sire with both of his, and one clutch of hers.
struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    // Members are built in declaration order, so folders and prompter exist before the session
    // starts on them, and db then refers into that session.
    std::unique_ptr<app::Session> session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();

    Fixture() {
        // nextcode 40 makes the first hatchling's animal code 000000040. s1prompt 0 keeps the
        // review question off; reviewStopsAndOpensSetup sets it to 1.
        db.exec("UPDATE usersetup SET Name = 'Scale Farm', nextcode = '40', s1prompt = 0");
        // A Hatchling value of 12 makes the first hatchling's ID end in 012, and each hatchling
        // adds one.
        db.exec("INSERT INTO species (CommonName, Species, ClutchPrefix, Hatchling) "
                "VALUES ('Test Python', 'Python testus', 'BP', 12)");
        // The parents lists follow the order given for addAnimal below, so F001's dam line is
        // Gran/GD1/GDsrc and her sire line Gramps/GS1/GSsrc.
        addAnimal("F001", "F", "Juno", "Vendor A", {"Gran", "GD1", "GDsrc", "Gramps", "GS1", "GSsrc"});
        addAnimal("M001", "M", "Rex", "Vendor B", {"SireMom", "SM1", "SMsrc", "SireDad", "SD1", "SDsrc"});
        // The default scheme has two segments, delimiter code "1" (shown as "-"), fixed text 24
        // and a counter starting at 5. Two hatchlings give 24-BP-005-012 and 24-BP-006-013.
        setScheme(2, "1", {"text=24", "auto=5"});
        // Messages from the setup above are dropped, so each test sees only what its own run
        // shows.
        prompter.clear();
    }
    // parents: dam name, ID, source, sire name, ID, source.
    void addAnimal(const QString& id, const QString& sex, const QString& name, const QString& source,
                   const QStringList& parents, bool inactive = false) {
        // Parents 0, 1, 3 and 4 (names and IDs) go to master; the two sources, 2 and 5, go to
        // master2 below.
        db.exec("INSERT INTO master (Id, Name, Sex, Species, CommonName, Source, DamName, DamID, SireName, SireID, "
                "Sold, Dead, Inactive) VALUES (?, ?, ?, 'Python testus', 'Test Python', ?, ?, ?, ?, ?, 0, 0, ?)",
                {id, name, sex, source, parents.value(0), parents.value(1), parents.value(3), parents.value(4),
                 inactive});
        db.exec("INSERT INTO master2 (Id, Damsource, Siresource, FeedingInterval) VALUES (?, ?, ?, 7)",
                {id, parents.value(2), parents.value(5)});
        // Each fixture animal gets a code row derived from its own ID, apart from the 000000040
        // series a run hands out.
        db.exec("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)", {QString::number(qHash(id)).left(9), id});
    }
    // Segment forms: "auto=V" (counter), "text=T" (fixed text, may be empty).
    void setScheme(int n, const QString& delimiter, const QStringList& segments) {
        // segs.ini holds the segment count and segsdelimit.ini the delimiter code; both are
        // written to the data folder.
        session->files().writeLines(Where::Data, "segs.ini", {QString::number(n)});
        session->files().writeLines(Where::Data, "segsdelimit.ini", {delimiter});
        // All four slots are written, and those beyond the list become empty text, so a previous
        // scheme leaves nothing behind. A counter sets num and auto and puts its start in both
        // value and text; a text slot puts its text only in text.
        for (int k = 1; k <= 4; ++k) {
            const QString form = segments.value(k - 1, "text=");
            const bool counter = form.startsWith("auto=");
            const QString value = form.section('=', 1);
            db.exec(QString("UPDATE usersetup SET s%1num = ?, s%1auto = ?, s%1value = ?, s%1text = ?").arg(k),
                    {counter, counter, counter ? value : QString(), value});
        }
    }
    ClutchRecord clutch(const QString& type, const QDate& date, const QDate& piping, int count,
                        const QString& male = "M001", const QString& morph = {}) {
        ClutchRecord c;
        c.femaleId = "F001";
        c.clutchId = "BP24-1*F001";
        c.maleId = male;
        c.maleMorph = morph;
        c.date = date;
        c.liveOrEggs = type;
        c.firstEggPiping = piping;
        c.incubationType = "Artificial";
        (type == "Live" ? c.finalNumberLiveBorn : c.finalNumberHatchlings) = count;
        // The insert's refusal is not checked; the clutch here always has an ID.
        breeding::ClutchRecords(db).insert(c);
        return c;
    }
    HatchlingGeneration::Outcome generate(bool review = false) {
        // The run uses the session's own collection filter, so a sire hidden by it counts as not
        // found.
        return HatchlingGeneration(*session, prompter, session->collectionFilter())
            .run("F001", "BP24-1*F001", {review, {}});
    }
    QVariant one(const QString& sql, const QVariantList& p = {}) { return db.scalar(sql, p); }
    // What a refused run must leave: no hatchling, no code, no counter, no mark.
    QVariantList state() {
        // The snapshot reads the single clutch row's mark, so it assumes the fixture holds one
        // clutch.
        return db.rows("SELECT (SELECT count(*) FROM master), (SELECT count(*) FROM master2), "
                       "(SELECT count(*) FROM mastercodes), (SELECT nextcode FROM usersetup), "
                       "(SELECT s2value FROM usersetup), (SELECT Hatchling FROM species WHERE "
                       "CommonName = 'Test Python'), (SELECT TrackingGenerated FROM clutch)")
            .first();
    }
};

} // namespace

class HatchlingGenerationTest : public QObject {
    Q_OBJECT

private slots:
    void generation_data();
    void generation();
    void refusedBeforeAnythingIsWritten_data();
    void refusedBeforeAnythingIsWritten();
    void collidingIdsRefused_data();
    void collidingIdsRefused();
    void failureHalfwayLeavesNothing();
    void reviewStopsAndOpensSetup();
    void labelsFlagAndDebugMessages();
};

// The counter segment is padded to three digits and the Hatchling number to three. In the first
// row, counter 5 and Hatchling 12 give 24-BP-005-012, then 006-013 and 007-014, and s2value ends
// at 5 + 3 = 8.
void HatchlingGenerationTest::generation_data() {
    QTest::addColumn<int>("segments");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QStringList>("forms");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("male"); // "M001", an ID not in the database, or "hidden"
    QTest::addColumn<QString>("morph");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("s2after");
    QTest::addColumn<QString>("sireName");
    QTest::addColumn<QDate>("born");
    QTest::addColumn<QVariant>("duration");

    const QDate laid(2024, 5, 1), piping(2024, 6, 30);
    QTest::newRow("two segments, sire with both grandparent lines")
        << 2 << "1" << QStringList{"text=24", "auto=5"} << "Eggs" << "M001" << "" << 3
        << QStringList{"24-BP-005-012", "24-BP-006-013", "24-BP-007-014"} << "8" << "Rex" << piping
        << QVariant(60);
    // An empty text segment adds neither text nor a delimiter, so the ID begins at the prefix.
    QTest::newRow("one segment with empty text") << 1 << "1" << QStringList{"text="} << "Eggs" << "M001" << ""
                                                 << 2 << QStringList{"BP-012", "BP-013"} << "" << "Rex" << piping
                                                 << QVariant(60);
    // Delimiter code "2" joins with "."; M999 is not in master, so the sire name falls back to
    // "Unknown Sire".
    QTest::newRow("unknown sire, no morph") << 1 << "2" << QStringList{"text=X"} << "Eggs" << "M999" << "" << 1
                                            << QStringList{"X.BP.012"} << "" << "Unknown Sire" << piping
                                            << QVariant(60);
    // With no sire ID but a male morph, the morph goes into the name, giving "Unknown Albino
    // Sire"; delimiter code "3" joins with "_".
    QTest::newRow("unknown sire with the male morph")
        << 1 << "3" << QStringList{"text="} << "Eggs" << "" << "Albino" << 1 << QStringList{"BP_012"} << ""
        << "Unknown Albino Sire" << piping << QVariant(60);
    QTest::newRow("sire hidden by the collection filter")
        << 1 << "1" << QStringList{"text="} << "Eggs" << "hidden" << "" << 1 << QStringList{"BP-012"} << ""
        << "Unknown Sire" << piping << QVariant(60);
    // A counter starting at 998 goes 998, 999 and ends at 1000, past three digits. A live birth is
    // dated on the clutch date, 1 May, and has no incubation duration.
    QTest::newRow("live birth: born on the clutch date, no incubation")
        << 2 << "1" << QStringList{"text=", "auto=998"} << "Live" << "M001" << "" << 2
        << QStringList{"BP-998-012", "BP-999-013"} << "1000" << "Rex" << laid << QVariant();
}

void HatchlingGenerationTest::generation() {
    QFETCH(int, segments);
    QFETCH(QString, delimiter);
    QFETCH(QStringList, forms);
    QFETCH(QString, type);
    QFETCH(QString, male);
    QFETCH(QString, morph);
    QFETCH(int, count);
    QFETCH(QStringList, ids);
    QFETCH(QString, s2after);
    QFETCH(QString, sireName);
    QFETCH(QDate, born);
    QFETCH(QVariant, duration);

    Fixture f;
    f.setScheme(segments, delimiter, forms);
    if (male == "hidden") {
        f.addAnimal("M002", "M", "Shy", "Vendor C", {"A", "B", "C", "D", "E", "F"}, true);
        // The inactive M002 exists in master, but once the filter hides inactives it is treated
        // like a missing sire.
        f.session->collectionFilter().click(records::CollectionFilter::HideInactives);
        male = "M002";
    }
    f.clutch(type, QDate(2024, 5, 1), QDate(2024, 6, 30), count, male, morph);

    const HatchlingGeneration::Outcome out = f.generate();
    QVERIFY2(out.refusal.isEmpty(), qPrintable(out.refusal));
    QCOMPARE(out.created, ids);
    const bool sireKnown = sireName == "Rex";
    QCOMPARE(f.prompter.saw(HatchlingGeneration::sireNotFoundMessage()), !sireKnown);

    // The expected values follow the master2 column order from GrandSireID to Siresource below,
    // taken from M001's lines; all are empty for an unknown sire.
    const QStringList nameSourceLines =
        sireKnown ? QStringList{"SD1", "SireDad", "SDsrc", "SM1", "SireMom", "SMsrc", "Vendor B"}
                  : QStringList{"", "", "", "", "", "", ""};
    for (const QString& id : ids) {
        const QVariantList m = f.db.rows("SELECT CommonName, Species, Source, DOB, DateIn, DamName, DamID, "
                                         "SireName, SireID, Sex, Sold, Dead, Inactive FROM master WHERE Id = ?",
                                         {id})
                                   .value(0);
        QCOMPARE(m.size(), 13);
        // Each hatchling takes the species and common name, and the usersetup Name, "Scale Farm",
        // as its Source.
        QCOMPARE(m.mid(0, 3), (QVariantList{"Test Python", "Python testus", "Scale Farm"}));
        // DOB and DateIn are both the hatch date: the piping date for eggs, the clutch date for a
        // live birth.
        QCOMPARE(m.at(3).toDate(), born);
        QCOMPARE(m.at(4).toDate(), born);
        QCOMPARE(m.mid(5, 2), (QVariantList{"Juno", "F001"}));
        QCOMPARE(m.at(7).toString(), sireName);
        QCOMPARE(m.at(8).toString(), male);
        // Every hatchling starts unsexed, and the Sold, Dead and Inactive flags below all start at
        // 0.
        QCOMPARE(m.at(9).toString(), "U");
        for (int i = 10; i < 13; ++i)
            QCOMPARE(m.at(i).toInt(), 0);
        const QVariantList m2 =
            f.db.rows("SELECT Damsource, DGrandDamName, DGrandDamID, DGrandDamSource, DGrandSireName, "
                      "DGrandSireID, DGrandSireSource, ClutchID, IncubationType, IncubationDuration, "
                      "FeedingInterval, GrandSireID, GrandSireName, GrandSireSource, GrandDamID, GrandDamName, "
                      "GrandDamSource, Siresource FROM master2 WHERE Id = ?",
                      {id})
                .value(0);
        QCOMPARE(m2.size(), 18);
        // The dam's source and the dam's parents come from F001's rows; the clutch ID and
        // incubation type come from the clutch.
        QCOMPARE(m2.mid(0, 9), (QVariantList{"Vendor A", "Gran", "GD1", "GDsrc", "Gramps", "GS1", "GSsrc",
                                             "BP24-1*F001", "Artificial"}));
        // For eggs the duration is laying to piping: 1 May to 30 June 2024 is 30 + 30 = 60 days.
        QCOMPARE(m2.at(9).toString(), duration.toString());
        // FeedingInterval is 0 on hatchlings, though the fixture parents have 7.
        QCOMPARE(m2.at(10).toInt(), 0);
        QStringList sireLines;
        for (const QVariant& v : m2.mid(11))
            sireLines << v.toString();
        QCOMPARE(sireLines, nameSourceLines);
    }
    // A code each, from the counter on; the counters moved by the count.
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(f.one("SELECT Code FROM mastercodes WHERE Id = ?", {ids.at(i)}).toString(),
                 QString::number(40 + i).rightJustified(9, '0'));
    QCOMPARE(f.one("SELECT nextcode FROM usersetup").toString(), QString::number(40 + count));
    QCOMPARE(f.one("SELECT Hatchling FROM species WHERE CommonName = 'Test Python'").toInt(), 12 + count);
    // A blank s2after means slot 2 keeps the start value from its form, and a slot with no form
    // keeps its empty value.
    QCOMPARE(f.one("SELECT s2value FROM usersetup").toString(), s2after.isEmpty() ? forms.value(1).section('=', 1)
                                                                                   : s2after);
    QCOMPARE(f.one("SELECT TrackingGenerated FROM clutch").toInt(), 1);
    // The generated rows must leave the database with no consistency findings.
    QCOMPARE(store::checkConsistency(f.db), QStringList());
}

// Each row is a refusal expected before any write, and the message it must give.
void HatchlingGenerationTest::refusedBeforeAnythingIsWritten_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("count");
    QTest::addColumn<bool>("piping");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("segs"); // "<missing>" removes segs.ini
    QTest::addColumn<QString>("message");
    QTest::newRow("no final number") << "Eggs" << QVariant() << true << "BP" << "2"
                                     << HatchlingGeneration::noFinalNumberMessage();
    QTest::newRow("final number 0") << "Live" << QVariant(0) << false << "BP" << "2"
                                    << HatchlingGeneration::countBelowOneMessage();
    QTest::newRow("negative final number") << "Eggs" << QVariant(-3) << true << "BP" << "2"
                                           << HatchlingGeneration::countBelowOneMessage();
    QTest::newRow("eggs without Actual Hatch Date") << "Eggs" << QVariant(3) << false << "BP" << "2"
                                                    << HatchlingGeneration::noHatchDateMessage();
    // Removing segs.ini and asking for five segments, beyond the four usersetup slots, both count
    // as generation not set up.
    QTest::newRow("no segs.ini") << "Eggs" << QVariant(3) << true << "BP" << "<missing>"
                                 << "Hatchling Generation Not Setup.";
    QTest::newRow("five segments") << "Eggs" << QVariant(3) << true << "BP" << "5"
                                   << "Hatchling Generation Not Setup.";
    QTest::newRow("no hatchling prefix") << "Eggs" << QVariant(3) << true << "" << "2"
                                         << "Species/Common Name not found in Species Screen. Generation Not Setup.";
}

void HatchlingGenerationTest::refusedBeforeAnythingIsWritten() {
    QFETCH(QString, type);
    QFETCH(QVariant, count);
    QFETCH(bool, piping);
    QFETCH(QString, prefix);
    QFETCH(QString, segs);
    QFETCH(QString, message);
    Fixture f;
    // An empty prefix is stored as NULL, not as empty text.
    f.db.exec("UPDATE species SET ClutchPrefix = ?", {prefix.isEmpty() ? QVariant() : QVariant(prefix)});
    if (segs == "<missing>")
        QFile::remove(f.folders.data() + "segs.ini");
    else
        f.session->files().writeLines(Where::Data, "segs.ini", {segs});
    ClutchRecord c = f.clutch(type, QDate(2024, 5, 1), piping ? QDate(2024, 6, 30) : QDate(), 1);
    // Every row's count lands in FinalNumberHatchlings with FinalNumberLiveBorn cleared, whatever
    // the kind, and a NULL count means no final number.
    f.db.exec("UPDATE clutch SET FinalNumberHatchlings = ?, FinalNumberLiveBorn = NULL", {count});
    const QVariantList before = f.state();

    const HatchlingGeneration::Outcome out = f.generate();
    QCOMPARE(out.refusal, message);
    QVERIFY(!out.generated());
    // Only the not-set-up refusal offers to open setup, and no refusal opens it.
    QCOMPARE(out.offerSetup, message == "Hatchling Generation Not Setup.");
    QVERIFY(!out.openSetup);
    QCOMPARE(f.state(), before);
}

// Each row adds an animal whose ID matches one that generation would create.
void HatchlingGenerationTest::collidingIdsRefused_data() {
    QTest::addColumn<QStringList>("forms");
    QTest::addColumn<QString>("existing"); // an animal already there
    QTest::addColumn<QString>("named");    // the IDs the refusal names
    // An exact match is refused.
    QTest::newRow("an ID already taken")
        << QStringList{"text=24", "auto=5"} << "24-BP-006-013" << "24-BP-006-013";
    // The refusal names the ID in the case generation would have used, so the existing ID is
    // matched regardless of letter case.
    QTest::newRow("taken in another letter case")
        << QStringList{"text=24", "auto=5"} << "24-bp-007-014" << "24-BP-007-014";
}

void HatchlingGenerationTest::collidingIdsRefused() {
    QFETCH(QStringList, forms);
    QFETCH(QString, existing);
    QFETCH(QString, named);
    Fixture f;
    f.setScheme(2, "1", forms);
    f.db.exec("INSERT INTO master (Id, Sold, Dead, Inactive) VALUES (?, 0, 0, 0)", {existing});
    f.db.exec("INSERT INTO master2 (Id) VALUES (?)", {existing});
    f.clutch("Eggs", QDate(2024, 5, 1), QDate(2024, 6, 30), 3);
    const QVariantList before = f.state();

    const HatchlingGeneration::Outcome out = f.generate();
    QVERIFY(!out.generated());
    QVERIFY2(out.refusal.contains(named), qPrintable(out.refusal));
    // The whole run is refused up front, even though the earlier IDs in the same run are free.
    QVERIFY2(out.refusal.startsWith("No tracking records were generated"), qPrintable(out.refusal));
    QCOMPARE(f.state(), before);
}

void HatchlingGenerationTest::failureHalfwayLeavesNothing() {
    Fixture f;
    // Six animal codes are left, so the seventh of twelve records fails.
    f.db.exec("UPDATE usersetup SET nextcode = '999999994'");
    // Twelve hatchlings need twelve codes, so the run fails after six records have been written.
    f.clutch("Eggs", QDate(2024, 5, 1), QDate(2024, 6, 30), 12);
    const QVariantList before = f.state();

    const HatchlingGeneration::Outcome out = f.generate();
    QVERIFY(!out.generated());
    QVERIFY2(out.refusal.startsWith("No tracking records were generated; the clutch and every counter are as they "
                                    "were."),
             qPrintable(out.refusal));
    QCOMPARE(f.state(), before);
    // No master2 row carries a ClutchID, so none of the six hatchlings written before the failure
    // survives.
    QCOMPARE(f.one("SELECT count(*) FROM master2 WHERE ClutchID IS NOT NULL").toInt(), 0);
}

void HatchlingGenerationTest::reviewStopsAndOpensSetup() {
    Fixture f;
    // Turning s1prompt on, together with the review option, makes the run ask before generating.
    f.db.exec("UPDATE usersetup SET s1prompt = 1");
    f.clutch("Eggs", QDate(2024, 5, 1), QDate(2024, 6, 30), 2);
    const QVariantList before = f.state();
    // A yes answer stops the run and asks for setup to open, with no refusal and nothing written.
    f.prompter.answerYes();
    HatchlingGeneration::Outcome out = f.generate(true);
    QVERIFY(out.openSetup && !out.generated() && out.refusal.isEmpty());
    QCOMPARE(f.state(), before);

    // A no answer carries on and generates with the default scheme.
    f.prompter.answerNo();
    out = f.generate(true);
    QCOMPARE(out.created, (QStringList{"24-BP-005-012", "24-BP-006-013"}));
    QVERIFY(!out.openSetup);
    // Once generated, never again.
    out = f.generate(true);
    QVERIFY(!out.generated());
    // The refusal comes from the clutch's TrackingGenerated mark set by the run before.
    QCOMPARE(out.refusal, "Tracking records for clutch BP24-1*F001 have already been generated.");
}

void HatchlingGenerationTest::labelsFlagAndDebugMessages() {
    Fixture f;
    f.clutch("Eggs", QDate(2024, 5, 1), QDate(2024, 6, 30), 1);
    // The autoprintgentrack.ini flag in the program folder makes the outcome ask for labels.
    f.session->files().setFlag(Where::Program, "autoprintgentrack.ini", true);
    // With debug on, each step shows a message. With one hatchling there is one "created"
    // information line between "master 1 and 2 in insert" and "posted".
    f.session->flags().debug = true;
    const HatchlingGeneration::Outcome out = f.generate();
    QVERIFY(out.printLabels);
    QCOMPARE(f.prompter.shown(),
             (QStringList{"message: set nsegs.", "message: nsegs 2", "message: set delim.", "message: delim -",
                          "message: nsegs and delim have been set.", "message: point of no return.",
                          "message: tracking flag set to true",
                          "message: You will see a message for each Hatchling Record created.",
                          "message: start loop", "message: master 1 and 2 in insert",
                          "information: ID \"24-BP-005-012\" has been created.",
                          "message: master 1 and 2 posted"}));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(HatchlingGenerationTest)
#include "HatchlingGenerationTest.moc"
