// The setup row while the setup window holds it: posted or dropped as a whole, only changed
// fields written, the logo read from a picture file, the segments, and the segment files.
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "TestPictures.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "ids/AnimalIds.h"
#include "setup/SegmentFiles.h"
#include "setup/UserSetupRow.h"
#include "store/StoreError.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace tovan;
using setup::UserSetupRow;

namespace {

struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();
    // Returns the first column of the first row of a query, used here on the single usersetup row.
    QVariant one(const QString& sql) { return db.scalar(sql); }
};

} // namespace

class UserSetupRowTest : public QObject {
    Q_OBJECT

private slots:
    void postAndCancel();
    void countersMovedMeanwhileStay();
    void refusedValueLeavesTheRow();
    void logoFromAFile();
    void segmentsRoundTrip();
    void noRowYet();
    void segmentFiles();
};

void UserSetupRowTest::postAndCancel() {
    Fixture f;
    // Edits are held in the row object and reach the usersetup table only on post.
    UserSetupRow row(f.db);
    row.setText("Name", "Scales & Tails");
    row.setFlag("Hidefinancial", true);
    // Cancel drops the edits made since the last post: the text reads empty again and the stored
    // Name stays NULL.
    row.cancel();
    QCOMPARE(row.text("Name"), QString());
    QVERIFY(f.one("SELECT Name FROM usersetup").isNull());
    row.setText("Name", "Scales & Tails");
    row.setFlag("Hidefinancial", true);
    row.post();
    QCOMPARE(f.one("SELECT Name FROM usersetup").toString(), QString("Scales & Tails"));
    QCOMPARE(f.one("SELECT Hidefinancial FROM usersetup").toInt(), 1);
    // Posting again updates the same row rather than adding one, so the count stays 1.
    row.setText("City", "Tulsa"); // still open for editing after a post
    row.post();
    QCOMPARE(f.one("SELECT count(*) FROM usersetup").toInt(), 1);
    QCOMPARE(f.one("SELECT City FROM usersetup").toString(), QString("Tulsa"));
}

void UserSetupRowTest::countersMovedMeanwhileStay() {
    Fixture f;
    UserSetupRow row(f.db);
    QCOMPARE(row.text("NextIDNumber"), QString("1"));
    // A new animal takes an ID while the window is open.
    QCOMPARE(ids::AnimalIds(f.db).takeAutoId(2024).id, QString("2024-1"));
    f.db.exec("UPDATE usersetup SET nextcode = '57'");
    // Setting the same text the row showed counts as no change, so post writes only
    // DefaultIdPrefix. The stored NextIDNumber 2 and nextcode "57" therefore survive, even though
    // the row had read 1.
    row.setText("NextIDNumber", row.text("NextIDNumber")); // the box as shown, untouched
    row.setText("DefaultIdPrefix", "BP");
    row.post();
    QCOMPARE(f.db.rows("SELECT DefaultIdPrefix, NextIDNumber, nextcode FROM usersetup"),
             QList<QVariantList>({{"BP", 2, "57"}}));
}

void UserSetupRowTest::refusedValueLeavesTheRow() {
    Fixture f;
    UserSetupRow row(f.db);
    row.setText("Zip", "74101");
    // A six-digit zip and a non-numeric counter throw when set, not on post, and the row keeps
    // "74101". The later post therefore stores 74101 with the counter at 1.
    QVERIFY_THROWS_EXCEPTION(store::StoreError, row.setText("Zip", "741010"));
    QVERIFY_THROWS_EXCEPTION(store::StoreError, row.setText("NextIDNumber", "twelve"));
    QCOMPARE(row.text("Zip"), QString("74101"));
    row.post();
    QCOMPARE(f.db.rows("SELECT Zip, NextIDNumber FROM usersetup"), QList<QVariantList>({{"74101", 1}}));
}

void UserSetupRowTest::logoFromAFile() {
    Fixture f;
    const QString picture = f.folders.root() + "logo.png";
    // The logo is kept as the file's exact bytes, here a 40 by 20 picture.
    const QByteArray bytes = test::pictureBytes(40, 20);
    app::TextFile::writeBytes(picture, bytes);
    const QString notPicture = f.folders.root() + "logo.txt";
    app::TextFile::writeBytes(notPicture, "not a picture");

    UserSetupRow row(f.db);
    row.setLogoFromFile(picture);
    QCOMPARE(row.logo(), bytes);
    // A file that is not a picture and a file that does not exist both throw runtime_error.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, row.setLogoFromFile(notPicture));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, row.setLogoFromFile(f.folders.root() + "missing.png"));
    QCOMPARE(row.logo(), bytes); // a refused file leaves the logo chosen before
    QVERIFY(f.one("SELECT Logo FROM usersetup").isNull()); // stored on post only
    row.post();
    QCOMPARE(f.one("SELECT Logo FROM usersetup").toByteArray(), bytes);
}

void UserSetupRowTest::segmentsRoundTrip() {
    Fixture f;
    UserSetupRow row(f.db);
    setup::HatchlingSegment s;
    s.numeric = true;
    s.autoIncrement = true;
    s.value = "7";
    s.chars = "1";
    s.text = "7";
    s.prompt = true;
    // Segment 2 maps onto the s2 columns. Booleans are stored as 1 or 0, and chars "1" is stored
    // as the number 1. Segment 1 was never set, so s1num is 0 and s1chars is NULL.
    row.setSegment(2, s);
    row.post();
    QCOMPARE(f.db.rows("SELECT s2num, s2auto, s2year, s2alpha, s2prompt, s2value, s2chars, s2text, s1num, s1chars "
                       "FROM usersetup"),
             QList<QVariantList>({{1, 1, 0, 0, 1, "7", 1, "7", 0, QVariant()}}));
    // A new row reads back an equal segment, and the untouched segment 1 equals a
    // default-constructed one.
    QCOMPARE(UserSetupRow(f.db).segment(2), s);
    QCOMPARE(UserSetupRow(f.db).segment(1), setup::HatchlingSegment());
}

void UserSetupRowTest::noRowYet() {
    Fixture f;
    // With no usersetup row, the row reads empty, and post inserts the first row.
    f.db.exec("DELETE FROM usersetup");
    UserSetupRow row(f.db);
    QCOMPARE(row.text("Name"), QString());
    row.setText("Name", "First Owner");
    row.post();
    QCOMPARE(f.db.rows("SELECT Name FROM usersetup"), QList<QVariantList>({{"First Owner"}}));
}

void UserSetupRowTest::segmentFiles() {
    namespace SegmentFiles = setup::SegmentFiles;
    Fixture f;
    const app::SettingsFiles& files = f.session->files();
    // Before either file exists, both reads return nullopt.
    QCOMPARE(SegmentFiles::segmentCount(files), std::nullopt);
    QCOMPARE(SegmentFiles::delimiterChoice(files), std::nullopt);
    SegmentFiles::writeSegmentCount(files, 3);
    SegmentFiles::writeDelimiterChoice(files, 2);
    // Each choice is written as one line in the data folder: segs.ini and segsdelimit.ini.
    QCOMPARE(app::TextFile::readLines(f.folders.data() + "segs.ini"), QStringList({"3"}));
    QCOMPARE(app::TextFile::readLines(f.folders.data() + "segsdelimit.ini"), QStringList({"2"}));
    QCOMPARE(SegmentFiles::segmentCount(files), 3);
    QCOMPARE(SegmentFiles::delimiterChoice(files), 2);
    // What no choice shows: a count out of range, a delimiter of the keeper's own.
    for (const QString text : {"5", "x", "/", " 2"}) {
        app::TextFile::writeLines(f.folders.data() + "segs.ini", {text});
        app::TextFile::writeLines(f.folders.data() + "segsdelimit.ini", {text});
        QCOMPARE(SegmentFiles::segmentCount(files), text == " 2" ? std::optional<int>(2) : std::nullopt);
        QCOMPARE(SegmentFiles::delimiterChoice(files), std::nullopt);
    }
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(UserSetupRowTest)
#include "UserSetupRowTest.moc"
