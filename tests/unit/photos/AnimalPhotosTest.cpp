// The animal's photos: first-photo ordering, the card and certificate marks, and the Photos
// window's New, Save and Delete rules with the stamp set on every store.
#include "PhotoFixture.h"
#include "photos/AnimalPhotos.h"
#include "photos/PhotoStamp.h"

#include <QTest>

using namespace tovan;
using photos::AnimalPhotos;
using test::PhotoFixture;

namespace {

// Parses an ISO date and time for the fixed clocks below.
QDateTime at(const char* text) { return QDateTime::fromString(QLatin1String(text), Qt::ISODate); }

// Stamps in the order AnimalPhotos holds its photos, for comparing with the stored order.
QStringList shownStamps(const AnimalPhotos& photos) {
    QStringList out;
    for (const photos::Photo& p : photos.photos())
        out << p.stamp;
    return out;
}

// Moves to the photo with the stamp (plain or marked).
void showStamp(AnimalPhotos& photos, const QString& stamp) {
    photos.first();
    // Walks forward from the first photo; if no stamp matches, it stops on the last one and the
    // comparison below fails.
    while (photos::PhotoStamp::plain(photos.current()->stamp) != stamp && !photos.atLast())
        photos.next();
    QCOMPARE(photos::PhotoStamp::plain(photos.current()->stamp), stamp);
}

} // namespace

class AnimalPhotosTest : public QObject {
    Q_OBJECT

private slots:
    void setAsFirstPicMovesTheMark();
    void setAsFirstPicOnTheFirstOnlyTellsSo();
    void stampConflictChangesNothing();
    void cardAndCofoMarksAreOnePerAnimal();
    void markFailingMidwayKeepsTheOldMark();
    void followsTheAnimal();
    void saveWithoutPictureStoresNothing();
    void saveStampsEveryStore();
    void stampsOfOneSecondStayApart();
    void movingStoresAPendingEdit();
    void deleteAsksAndShowsTheNextPhoto();
    void newPhotoOfADeletedAnimalIsRefused();
    void dateTyping_data();
    void dateTyping();
};

// March and May photos: May becomes first with the mark; a third photo then takes the mark
// and May gets its plain stamp back.
void AnimalPhotosTest::setAsFirstPicMovesTheMark() {
    PhotoFixture f;
    f.addPhoto("A", "20240501093000", "May");
    f.addPhoto("A", "20240301100000", "March");
    f.addPhoto("A", "20240601080000", "June");
    AnimalPhotos photos(f.db(), f.prompter);
    photos.showAnimal("A");
    // The animal opens on its first photo in stamp order, here March, the earliest.
    QCOMPARE(photos.current()->comments, QString("March"));

    showStamp(photos, "20240501093000");
    photos.setAsFirst();
    // The message appears after a successful promotion too.
    QCOMPARE(f.prompter.texts(), QStringList({AnimalPhotos::firstPicMessage()}));
    // The promoted photo's stamp gains the 0000* prefix, which sorts ahead of any date stamp; the
    // others keep theirs.
    QCOMPARE(f.stamps("A"), QStringList({"0000*20240501093000", "20240301100000", "20240601080000"}));
    QCOMPARE(photos.current()->comments, QString("May")); // still shown, now first
    // The shown photo stays the same and now sits at index 0.
    QCOMPARE(photos.index(), 0);

    showStamp(photos, "20240601080000");
    photos.setAsFirst();
    // June takes the mark, and May's stamp loses it and goes back to its date.
    QCOMPARE(f.stamps("A"), QStringList({"0000*20240601080000", "20240301100000", "20240501093000"}));
    QCOMPARE(shownStamps(photos), f.stamps("A"));

    // Reached again, the animal shows the promoted photo first.
    photos.showAnimal("B");
    photos.showAnimal("A");
    QCOMPARE(photos.current()->comments, QString("June"));
}

void AnimalPhotosTest::setAsFirstPicOnTheFirstOnlyTellsSo() {
    PhotoFixture f;
    f.addPhoto("A", "20240301100000");
    f.addPhoto("A", "20240501093000");
    AnimalPhotos photos(f.db(), f.prompter);
    photos.showAnimal("A");
    // The first photo is current, so only the message is shown; no mark is added to an unmarked
    // first photo.
    photos.setAsFirst();
    QCOMPARE(f.prompter.texts(), QStringList({AnimalPhotos::firstPicMessage()}));
    QCOMPARE(f.stamps("A"), QStringList({"20240301100000", "20240501093000"}));
}

// The first photo's plain stamp would equal the promoted photo's: nothing changes.
void AnimalPhotosTest::stampConflictChangesNothing() {
    PhotoFixture f;
    // The marked first photo's stamp without its 0000* prefix equals the second photo's stamp, so
    // moving the mark would leave two photos with one stamp.
    f.addPhoto("A", "0000*20240301100000");
    f.addPhoto("A", "20240301100000");
    AnimalPhotos photos(f.db(), f.prompter);
    photos.showAnimal("A");
    photos.last();
    photos.setAsFirst();
    QCOMPARE(f.prompter.texts(), QStringList({AnimalPhotos::stampConflictMessage()}));
    QCOMPARE(f.stamps("A"), QStringList({"0000*20240301100000", "20240301100000"}));
}

void AnimalPhotosTest::cardAndCofoMarksAreOnePerAnimal() {
    PhotoFixture f;
    f.addPhoto("A", "20240301100000");
    f.addPhoto("A", "20240401100000");
    f.addPhoto("B", "20240301100000");
    // B's photo already carries both marks, which must survive A's changes.
    f.exec("UPDATE photos SET Cardphoto = 1, cofo = 1 WHERE Id = 'B'");
    AnimalPhotos photos(f.db(), f.prompter);
    photos.showAnimal("A");
    photos.markCardPhoto();
    photos.next();
    // Marking A's second photo clears the mark on A's first; each mark call shows its own message,
    // three in all.
    photos.markCardPhoto();
    photos.markCofoPhoto();
    QCOMPARE(f.prompter.texts(), QStringList({AnimalPhotos::cardPhotoMessage(), AnimalPhotos::cardPhotoMessage(),
                                              AnimalPhotos::cofoPhotoMessage()}));
    QCOMPARE(f.rows("SELECT Id, Stamp, Cardphoto, cofo FROM photos ORDER BY Id, Stamp"),
             QList<QVariantList>({{"A", "20240301100000", 0, 0},
                                  {"A", "20240401100000", 1, 1},
                                  {"B", "20240301100000", 1, 1}}));
    QVERIFY(photos.current()->cardPhoto && photos.current()->cofo);
    photos.first();
    // The cofo mark moves back to the first photo while the card mark stays, so the two marks move
    // independently.
    photos.markCofoPhoto();
    QCOMPARE(f.rows("SELECT Cardphoto, cofo FROM photos WHERE Id = 'A' ORDER BY Stamp"),
             QList<QVariantList>({{0, 1}, {1, 0}}));
}

void AnimalPhotosTest::markFailingMidwayKeepsTheOldMark() {
    PhotoFixture f;
    f.addPhoto("A", "20240301100000");
    f.addPhoto("A", "20240401100000");
    f.exec("UPDATE photos SET Cardphoto = 1 WHERE Stamp = '20240301100000'");
    // Clearing the old mark works; setting the new one fails.
    f.exec("CREATE TRIGGER broken BEFORE UPDATE ON photos WHEN NEW.Cardphoto = 1 "
           "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    AnimalPhotos photos(f.db(), f.prompter);
    photos.showAnimal("A");
    photos.last();
    photos.markCardPhoto();
    // The trigger's text reaches the prompter.
    QCOMPARE(f.prompter.texts(), QStringList({"disk full"}));
    // The cleared mark is back, so clearing and setting are undone together.
    QCOMPARE(f.rows("SELECT Cardphoto FROM photos ORDER BY Stamp"), QList<QVariantList>({{1}, {0}}));
}

void AnimalPhotosTest::followsTheAnimal() {
    PhotoFixture f;
    const QByteArray march = test::pictureBytes(10, 5);
    f.addPhoto("A", "20240301100000", "March", march);
    f.addPhoto("A", "20240401100000", "April");
    AnimalPhotos photos(f.db(), f.prompter);
    photos.showAnimal("A");
    QCOMPARE(photos.count(), 2);
    QCOMPARE(photos.picture(), march);
    photos.next();
    QCOMPARE(photos.current()->comments, QString("April"));
    QVERIFY(photos.atLast());

    // An animal without photos: nothing shown, nothing to move to, but a photo can be added.
    photos.showAnimal("B");
    QCOMPARE(photos.count(), 0);
    QVERIFY(!photos.current());
    QVERIFY(photos.picture().isEmpty());
    // With no photos, moving is not refused and returns true.
    QVERIFY(photos.next());
    QVERIFY(photos.canAdd());
    // With nothing to mark, neither call shows a message, as the empty texts check below confirms.
    photos.setAsFirst(); // nothing to mark: no message
    photos.markCardPhoto();

    // No animal (a new one without its ID): nothing can be added.
    photos.showAnimal(QString());
    QVERIFY(!photos.canAdd());
    photos.startNew();
    QVERIFY(!photos.editing());
    QVERIFY(f.prompter.texts().isEmpty());

    // The same animal read again stays on its photo.
    photos.showAnimal("A");
    photos.last();
    // Showing the current animal again keeps the current photo instead of going back to the first.
    photos.showAnimal("A");
    QCOMPARE(photos.current()->comments, QString("April"));
}

void AnimalPhotosTest::saveWithoutPictureStoresNothing() {
    PhotoFixture f;
    AnimalPhotos photos(f.db(), f.prompter);
    photos.showAnimal("A");
    photos.startNew();
    QCOMPARE(photos.state(), AnimalPhotos::State::Insert);
    QVERIFY(!photos.canAdd()); // New is off while a photo is open
    photos.setComments("basking");
    // Save fails while no picture is set, and the open row keeps its comments and stays in Insert.
    QVERIFY(!photos.save());
    QCOMPARE(f.prompter.texts(), QStringList({AnimalPhotos::noPictureMessage()}));
    QCOMPARE(photos.state(), AnimalPhotos::State::Insert);
    QCOMPARE(photos.current()->comments, QString("basking"));
    // Moving away is refused the same way; the row stays open.
    f.prompter.clear();
    // Moving within the animal is refused with the same message, and no row is stored.
    QVERIFY(!photos.first());
    QCOMPARE(f.prompter.texts(), QStringList({AnimalPhotos::noPictureMessage()}));
    QCOMPARE(f.rows("SELECT count(*) FROM photos"), QList<QVariantList>({{0}}));

    // Cancel drops it.
    photos.cancel();
    QVERIFY(!photos.editing());
    QVERIFY(photos.canAdd());
}

void AnimalPhotosTest::saveStampsEveryStore() {
    PhotoFixture f;
    f.addPhoto("A", "0000*20230101000000", "first");
    f.addPhoto("A", "20230201000000", "second");
    AnimalPhotos photos(f.db(), f.prompter);
    QDateTime now = at("2024-03-01T10:00:00");
    // The clock lambda reads now by reference, so setting now before each save fixes the stamp
    // that save gets.
    photos.setClock([&] { return now; });
    photos.showAnimal("A");

    const QByteArray picture = test::pictureBytes(12, 9, "JPEG");
    photos.startNew();
    photos.setPicture(picture);
    photos.setDateTaken(QDate(2024, 2, 28));
    photos.setComments("new one");
    QVERIFY(photos.save());
    QVERIFY(!photos.editing());
    // The stamp is the clock time from year to second: 2024-03-01T10:00:00 gives 20240301100000.
    QCOMPARE(photos.current()->stamp, QString("20240301100000"));
    // A new photo is stored with neither mark and its date as ISO text.
    QCOMPARE(f.rows("SELECT Stamp, Photo, DateTaken, Comments, Cardphoto, cofo FROM photos WHERE Comments = 'new one'"),
             QList<QVariantList>({{"20240301100000", picture, "2024-02-28", "new one", 0, 0}}));

    // Editing a plain photo gives it the time of the store; the first photo keeps its mark.
    now = at("2024-05-01T09:30:00");
    showStamp(photos, "20230201000000");
    photos.setComments("second, edited");
    QVERIFY(photos.save());
    now = at("2024-05-02T09:30:00");
    photos.first();
    photos.setComments("first, edited");
    QVERIFY(photos.save());
    // The edited plain photo now carries the time of May 1, and the first photo carries the time
    // of May 2 behind its kept 0000* prefix; the rows are ordered by these new stamps.
    QCOMPARE(f.rows("SELECT Stamp, Comments FROM photos ORDER BY Stamp"),
             QList<QVariantList>({{"0000*20240502093000", "first, edited"},
                                  {"20240301100000", "new one"},
                                  {"20240501093000", "second, edited"}}));
    QVERIFY(f.prompter.texts().isEmpty());
}

void AnimalPhotosTest::stampsOfOneSecondStayApart() {
    PhotoFixture f;
    f.addPhoto("A", "0000*20240301100000");
    f.addPhoto("B", "20240301100001"); // another animal's stamp is no clash
    AnimalPhotos photos(f.db(), f.prompter);
    photos.setClock([] { return at("2024-03-01T10:00:00"); });
    photos.showAnimal("A");
    // With the clock fixed, each save finds its second already taken, first by the marked photo's
    // plain stamp and then by the photo before, and moves one second on: 100001, then 100002.
    for (int i = 0; i < 2; ++i) {
        photos.startNew();
        photos.setPicture(test::pictureBytes(4, 4));
        QVERIFY(photos.save());
    }
    QCOMPARE(f.stamps("A"), QStringList({"0000*20240301100000", "20240301100001", "20240301100002"}));
}

void AnimalPhotosTest::movingStoresAPendingEdit() {
    PhotoFixture f;
    f.addPhoto("A", "20240301100000", "one");
    f.addPhoto("A", "20240401100000", "two");
    AnimalPhotos photos(f.db(), f.prompter);
    photos.setClock([] { return at("2024-06-01T12:00:00"); });
    photos.showAnimal("A");
    photos.setComments("one, edited");
    // A changed field puts the current photo in Edit.
    QCOMPARE(photos.state(), AnimalPhotos::State::Edit);
    // Moving stores the edit first and restamps the photo with the clock, 20240601120000, so it
    // now sorts after "two".
    QVERIFY(photos.last());
    QVERIFY(!photos.editing());
    QCOMPARE(f.rows("SELECT Stamp, Comments FROM photos ORDER BY Stamp"),
             QList<QVariantList>({{"20240401100000", "two"}, {"20240601120000", "one, edited"}}));

    // Moving to another animal stores the edit; a new photo without a picture is dropped.
    photos.setComments("edited again");
    photos.showAnimal("B");
    QCOMPARE(f.rows("SELECT count(*) FROM photos WHERE Comments = 'edited again'"), QList<QVariantList>({{1}}));
    photos.startNew();
    photos.setComments("no picture");
    // Moving to another animal drops a new photo that has no picture, without a message, whereas
    // moving within an animal is refused, as saveWithoutPictureStoresNothing shows.
    photos.showAnimal("A");
    QVERIFY(!photos.editing());
    QCOMPARE(f.rows("SELECT count(*) FROM photos"), QList<QVariantList>({{2}}));
    QVERIFY(f.prompter.texts().isEmpty());
}

void AnimalPhotosTest::deleteAsksAndShowsTheNextPhoto() {
    PhotoFixture f;
    f.addPhoto("A", "20240301100000", "one");
    f.addPhoto("A", "20240401100000", "two");
    f.addPhoto("A", "20240501100000", "three");
    AnimalPhotos photos(f.db(), f.prompter);
    photos.showAnimal("A");
    photos.next();
    // The prompter answers the next question No, so the photo stays and remove returns false.
    f.prompter.answerNo();
    QVERIFY(!photos.remove());
    QCOMPARE(photos.count(), 3);
    f.prompter.answerYes();
    QVERIFY(photos.remove());
    // The question names the photo, and Enter answers No.
    const QString question = AnimalPhotos::deleteQuestion() + "\n\nPhoto 2 of 3 of A.";
    QCOMPARE(f.prompter.texts(), QStringList({question, question}));
    QCOMPARE(f.prompter.defaultOf(question), app::Prompter::Default::No);
    QCOMPARE(f.rows("SELECT Comments FROM photos ORDER BY Stamp"), QList<QVariantList>({{"one"}, {"three"}}));
    // After the second photo is deleted, the next one, "three", is shown.
    QCOMPARE(photos.current()->comments, QString("three"));
    // The last one gone, the one before it is shown.
    f.prompter.answerYes();
    QVERIFY(photos.remove());
    QCOMPARE(photos.current()->comments, QString("one"));
    // Delete on a new photo drops it; nothing stored changes.
    photos.startNew();
    f.prompter.answerYes();
    QVERIFY(photos.remove());
    QVERIFY(!photos.editing());
    QCOMPARE(f.rows("SELECT Comments FROM photos"), QList<QVariantList>({{"one"}}));
}

// The Photos window still open on an animal that was deleted elsewhere.
void AnimalPhotosTest::newPhotoOfADeletedAnimalIsRefused() {
    PhotoFixture f;
    AnimalPhotos photos(f.db(), f.prompter);
    photos.showAnimal("A");
    photos.startNew();
    photos.setPicture(test::pictureBytes(4, 4));
    // The animal's row leaves master after the photo was opened, so only save can find it missing.
    f.exec("DELETE FROM master WHERE Id = 'A'");
    QVERIFY(!photos.save());
    QCOMPARE(f.prompter.texts(),
             QStringList({"The animal A is no longer in the database; the photo was not stored."}));
    // The photo stays open after the refusal, with nothing stored.
    QVERIFY(photos.editing());
    QCOMPARE(f.rows("SELECT count(*) FROM photos"), QList<QVariantList>({{0}}));
}

void AnimalPhotosTest::dateTyping_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // invalid: refused
    // The same typed text reads as 5 March or 3 May, depending on the database's date text format.
    QTest::newRow("US") << "MM/dd/yyyy" << "03/05/2024" << QDate(2024, 3, 5);
    QTest::newRow("day first") << "dd/MM/yyyy" << "03/05/2024" << QDate(2024, 5, 3);
    // 30 February does not exist, so it is refused just like words.
    QTest::newRow("no such day") << "MM/dd/yyyy" << "02/30/2024" << QDate();
    QTest::newRow("words") << "MM/dd/yyyy" << "last spring" << QDate();
}

void AnimalPhotosTest::dateTyping() {
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    PhotoFixture f;
    f.addPhoto("A", "20240301100000");
    f.db().setDateTextFormat(format);
    AnimalPhotos photos(f.db(), f.prompter);
    photos.showAnimal("A");
    if (!date.isValid()) {
        // A refused text throws, and the photo's date is left invalid.
        QVERIFY_THROWS_EXCEPTION(std::exception, photos.setDateText(typed));
        QVERIFY(!photos.current()->dateTaken.isValid());
        return;
    }
    photos.setDateText(typed);
    QCOMPARE(photos.current()->dateTaken, date);
    // Emptied, the date is cleared.
    photos.setDateText(QString());
    QVERIFY(!photos.current()->dateTaken.isValid());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(AnimalPhotosTest)
#include "AnimalPhotosTest.moc"
