// The keeper's list of activity kinds (Data/activityitems.ini): loading, adding, deleting, moving.
#include "ScriptedPrompter.h"
#include "activity/ActivityKinds.h"
#include "activity/ActivityKindsList.h"
#include "app/SettingsFiles.h"
#include "app/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tovan;
using activity::ActivityKindsList;

namespace {

// Members are built in declaration order, so the temporary folder exists before the settings files
// are pointed at it, and the files exist before the list is built from them.
struct Fixture {
    QTemporaryDir dir;
    // The temporary folder is passed for both arguments, so every path the list reads or writes
    // lies inside it and goes away with it.
    app::SettingsFiles files{app::Folders::forBase(dir.path(), dir.path())};
    test::ScriptedPrompter prompter;
    ActivityKindsList list{files};

    // The list as a data folder after both list upgrades has it, plus one kind of the keeper's.
    explicit Fixture(const QStringList& lines = activity::ActivityKinds::present() + QStringList{"Soak"}) {
        // The data folder has to exist before activityitems.ini can be written into it.
        QDir().mkpath(files.folders().data);
        // An empty line list means no file at all, which is how missingFileGetsTheBuiltInList
        // reaches the missing-file case.
        if (!lines.isEmpty())
            app::TextFile::writeLines(path(), lines);
        // load runs last, once the file is in place or known to be absent.
        list.load();
    }
    QString path() const { return files.path(app::SettingsFiles::Where::Data, "activityitems.ini"); }
    // An empty optional means the file is absent; after forgetFile, the tests use this to tell a
    // write from no write.
    std::optional<QStringList> onDisk() const { return app::TextFile::readLines(path()); }
    // Takes the file away, so the next write (or its absence) shows.
    void forgetFile() { QVERIFY(QFile::remove(path())); }
};

} // namespace

class ActivityKindsListTest : public QObject {
    Q_OBJECT

private slots:
    void missingFileGetsTheBuiltInList();
    void readsTheFileAsItIs();
    void add_data();
    void add();
    void remove_data();
    void remove();
    void move_data();
    void move();
};

// With no file, load fills the list with the built-in kinds and also writes them to disk; the test
// expects twenty of them.
void ActivityKindsListTest::missingFileGetsTheBuiltInList() {
    Fixture f(QStringList{});
    QCOMPARE(f.list.kinds(), activity::ActivityKinds::builtIn());
    QCOMPARE(f.onDisk().value(), activity::ActivityKinds::builtIn());
    QCOMPARE(f.list.kinds().size(), 20);
}

void ActivityKindsListTest::readsTheFileAsItIs() {
    // A line of spaces counts as blank too, and the remaining lines keep the order they have in
    // the file.
    Fixture f({"Soak", "Feed", "", "  ", "Weigh-in"});
    QCOMPARE(f.list.kinds(), QStringList({"Soak", "Feed", "Weigh-in"})); // blank lines are no kinds
}

// Each row gives the text passed to add, whether add reports success, the one message the prompter
// should show (empty for none), and whether the file is written again.
void ActivityKindsListTest::add_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("written");
    const QString exists = "This activity already exists in the list";
    QTest::newRow("built-in Feed") << "Feed" << false << exists << false;
    // Spaces around the text are trimmed before the built-in check, so this matches "Clutch (Live
    // Birth)" and is refused.
    QTest::newRow("built-in with blanks") << "  Clutch (Live Birth) " << false << exists << false;
    // Empty or blank text is not added and shows no message, yet the file is still written; its
    // content is then the unchanged list.
    QTest::newRow("empty still writes") << "" << false << "" << true;
    QTest::newRow("blanks only") << "   " << false << "" << true;
    QTest::newRow("new kind") << "Vet Visit" << true << "" << true;
    // Names are exact: another spelling is another kind.
    QTest::newRow("other case") << "feed" << true << "" << true;
    // Only the built-in names are refused, so a kind added by an upgrade or by hand may repeat.
    QTest::newRow("upgrade kind") << "Water Change" << true << "" << true;
    QTest::newRow("own kind again") << "Soak" << true << "" << true;
}

void ActivityKindsListTest::add() {
    QFETCH(QString, text);
    QFETCH(bool, added);
    QFETCH(QString, message);
    QFETCH(bool, written);
    Fixture f;
    const QStringList before = f.list.kinds();
    // Removing the file after loading lets has_value on disk show whether add wrote it.
    f.forgetFile();
    QCOMPARE(f.list.add(text, f.prompter), added);
    // On success the trimmed text is appended at the end; for example "Vet Visit" gives the loaded
    // list plus one last entry.
    const QStringList expected = added ? before + QStringList{text.trimmed()} : before;
    QCOMPARE(f.list.kinds(), expected);
    QCOMPARE(f.prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.onDisk().has_value(), written);
    if (written)
        QCOMPARE(f.onDisk().value(), expected);
}

// answer holds the yes/no reply to "Are you sure?", or an invalid QVariant when a refusal message
// is expected instead of a question.
void ActivityKindsListTest::remove_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("answer"); // none: no question expected
    QTest::addColumn<bool>("removed");
    const QVariant none;
    // Built-in kinds and kinds added by the list upgrades are refused with a message, without a
    // question.
    QTest::newRow("built-in Feed") << "Feed" << none << false;
    QTest::newRow("upgrade Water Change") << "Water Change" << none << false;
    QTest::newRow("upgrade Post Ovulation Shed") << "Post Ovulation Shed" << none << false;
    QTest::newRow("own kind, yes") << "Soak" << QVariant(true) << true;
    QTest::newRow("own kind, no") << "Soak" << QVariant(false) << false;
}

void ActivityKindsListTest::remove() {
    QFETCH(QString, kind);
    QFETCH(QVariant, answer);
    QFETCH(bool, removed);
    Fixture f;
    const QStringList before = f.list.kinds();
    f.forgetFile();
    if (answer.isValid())
        f.prompter.answer(answer);
    // indexOf finds the kind's row in the loaded list; with the fixture's default lines, "Soak" is
    // the last row.
    QCOMPARE(f.list.remove(int(before.indexOf(kind)), f.prompter), removed);
    // No pending answer left proves the scripted reply was used, so the question was really asked.
    QCOMPARE(f.prompter.pending(), 0);
    if (answer.isValid())
        QCOMPARE(f.prompter.texts(), QStringList{"Are you sure?"});
    else
        QCOMPARE(f.prompter.texts(), QStringList{"You may not delete this activity from the list"});
    QStringList expected = before;
    if (removed)
        expected.removeOne(kind);
    QCOMPARE(f.list.kinds(), expected);
    // The file is written only when a kind was removed; a refusal or a declined question writes
    // nothing.
    QCOMPARE(f.onDisk().has_value(), removed);
    if (removed)
        QCOMPARE(f.onDisk().value(), expected);

    // Without a selection nothing is asked and nothing changes.
    f.prompter.clear();
    // -1 and one past the last row are both outside the list.
    QVERIFY(!f.list.remove(-1, f.prompter));
    QVERIFY(!f.list.remove(int(expected.size()), f.prompter));
    QCOMPARE(f.prompter.texts(), QStringList());
}

// row is the selected row before the move, after the selected row returned by the move, and kinds
// the order that should follow.
void ActivityKindsListTest::move_data() {
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("up") << true << 1 << 0 << QStringList{"B", "A", "C"};
    QTest::newRow("down") << false << 1 << 2 << QStringList{"A", "C", "B"};
    QTest::newRow("up at the top") << true << 0 << 0 << QStringList{"A", "B", "C"};
    QTest::newRow("down at the bottom") << false << 2 << 2 << QStringList{"A", "B", "C"};
    // -1 means no selection and comes back unchanged.
    QTest::newRow("up without selection") << true << -1 << -1 << QStringList{"A", "B", "C"};
    QTest::newRow("down without selection") << false << -1 << -1 << QStringList{"A", "B", "C"};
}

void ActivityKindsListTest::move() {
    QFETCH(bool, up);
    QFETCH(int, row);
    QFETCH(int, after);
    QFETCH(QStringList, kinds);
    Fixture f({"A", "B", "C"});
    // The return value is the new selected row; for example, moving row 1 up swaps A and B and
    // returns 0.
    QCOMPARE(up ? f.list.moveUp(row) : f.list.moveDown(row), after);
    QCOMPARE(f.list.kinds(), kinds);
    // Moving is written when the window closes.
    QCOMPARE(f.onDisk().value(), QStringList({"A", "B", "C"}));
    // save writes the order as it now stands.
    f.list.save();
    QCOMPARE(f.onDisk().value(), kinds);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ActivityKindsListTest)
#include "ActivityKindsListTest.moc"
