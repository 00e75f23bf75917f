// The navigation outline: which animals, in which order, how it is written to Data/tree.ini and
// read back into species and IDs.
#include "records/NavigationOutline.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"

#include <QFile>
#include <QTest>

using namespace tovan;
using records::NavigationOutline;
using records::OutlineGroup;

// Lets a QTest data column hold QList<OutlineGroup>, as parse_data needs.
Q_DECLARE_METATYPE(QList<OutlineGroup>)

namespace tovan::records {
// Readable failure messages.
char* toString(const OutlineGroup& g) {
    // QCOMPARE prints this on a mismatch, as the species followed by its bracketed IDs. It is
    // found by argument-dependent lookup because it sits in OutlineGroup's namespace.
    return QTest::toString(g.species + " [" + g.ids.join(", ") + "]");
}
} // namespace tovan::records

namespace {

// Each animal as "Id|Species|inactive": species "-" is empty text, "~" is NULL; inactive "1", "0" or "~"
// (NULL).
void addAnimals(store::Database& db, const QStringList& animals) {
    // Each entry must have all three fields, or f.at() goes past the end. For example, "Z-1|~|0"
    // inserts a NULL Species with Inactive false, and "C-1|-|0" inserts an empty-text Species.
    for (const QString& a : animals) {
        const QStringList f = a.split('|');
        const QVariant species =
            f.at(1) == "~" ? QVariant() : QVariant(f.at(1) == "-" ? QString("") : f.at(1));
        // Only "1" gives true; any other value except "~" gives false.
        const QVariant inactive = f.at(2) == "~" ? QVariant() : QVariant(f.at(2) == "1");
        db.exec("INSERT INTO master (Id, Species, Inactive) VALUES (?, ?, ?)", {f.at(0), species, inactive});
    }
}

// A file that cannot be opened reads as "<missing>", so a missing file compares differently from
// an empty one.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class NavigationOutlineTest : public QObject {
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void writeAndReadBack();
    void parse_data();
    void parse();
};

// The expected lines are the outline itself: a species line, then each of its IDs on its own line
// after one tab.
void NavigationOutlineTest::build_data() {
    QTest::addColumn<QStringList>("animals");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("species then ID") << QStringList{"P-2|Python regius|0", "M-9|Morelia spilota|0",
                                                    "P-1|Python regius|0", "A-1|Morelia spilota|0"}
                                     << QStringList{"Morelia spilota", "\tA-1", "\tM-9",
                                                    "Python regius",   "\tP-1", "\tP-2"};
    // NULL and empty species are grouped together and come first, with no species line. Their IDs
    // are sorted as one run, so A-1 (NULL), C-1 (empty) and Z-1 (NULL) interleave.
    QTest::newRow("no species: first, no species line")
        << QStringList{"B-1|Python regius|0", "Z-1|~|0", "C-1|-|0", "A-1|~|0"}
        << QStringList{"\tA-1", "\tC-1", "\tZ-1", "Python regius", "\tB-1"};
    QTest::newRow("inactive animals left out")
        << QStringList{"A-1|Python regius|1", "A-2|Python regius|0", "B-1|Boa constrictor|1"}
        << QStringList{"Python regius", "\tA-2"};
    // An unset mark is not "false", as with the main window's "Hide All Inactives".
    QTest::newRow("unset inactive mark") << QStringList{"A-1|Python regius|~"} << QStringList{};
    QTest::newRow("no active animals") << QStringList{"A-1|Python regius|1"} << QStringList{};
    QTest::newRow("no animals") << QStringList{} << QStringList{};
    // Species are grouped case-sensitively, with "Python regius" listed before "python regius".
    QTest::newRow("species differing in case are two")
        << QStringList{"A-1|python regius|0", "A-2|Python regius|0"}
        << QStringList{"Python regius", "\tA-2", "python regius", "\tA-1"};
}

void NavigationOutlineTest::build() {
    QFETCH(QStringList, animals);
    QFETCH(QStringList, lines);
    test::TestFolders f;
    test::ScriptedPrompter p;
    auto session = app::Session::start(f.options(), p);
    addAnimals(session->db(), animals);
    // build reads only the database; no file is written or read here.
    QCOMPARE(NavigationOutline::build(session->db()), lines);
}

void NavigationOutlineTest::writeAndReadBack() {
    test::TestFolders f;
    test::ScriptedPrompter p;
    auto session = app::Session::start(f.options(), p);
    const QString path = f.data() + "tree.ini";
    // Before any write there is no tree.ini, so read gives no value at all.
    QVERIFY(!NavigationOutline::read(session->files()).has_value());

    addAnimals(session->db(),
               {"N-1|-|0", "P-1|Python regius|0", "P-2|Python regius|0", "B-1|Boa constrictor|0"});
    NavigationOutline::write(session->db(), session->files());
    // Lines end in CR LF, including the last one.
    QCOMPARE(bytes(path),
             QByteArray("\tN-1\r\nBoa constrictor\r\n\tB-1\r\nPython regius\r\n\tP-1\r\n\tP-2\r\n"));
    // The "<missing>" group used by value_or makes an absent result fail the comparison visibly
    // instead of matching an empty list.
    QCOMPARE(NavigationOutline::read(session->files()).value_or(QList<OutlineGroup>{{"<missing>", {}}}),
             QList<OutlineGroup>(
                 {{"", {"N-1"}}, {"Boa constrictor", {"B-1"}}, {"Python regius", {"P-1", "P-2"}}}));

    // Once nobody is active the file is rewritten empty, not left with the old outline.
    session->db().exec("UPDATE master SET Inactive = 1");
    NavigationOutline::write(session->db(), session->files());
    // An empty file reads as an empty list, which differs from the no-value result for a missing
    // file.
    QCOMPARE(bytes(path), QByteArray());
    QCOMPARE(NavigationOutline::read(session->files()).value_or(QList<OutlineGroup>{{"<missing>", {}}}),
             QList<OutlineGroup>());

    QVERIFY(QFile::remove(path));
    QVERIFY(!NavigationOutline::read(session->files()).has_value());
}

// A line without a leading tab starts a group, and a tab-led line adds an ID to the current group.
// IDs that come before any species line go into a group with an empty species.
void NavigationOutlineTest::parse_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<OutlineGroup>>("groups");
    QTest::newRow("species with animals")
        << QStringList{"Boa constrictor", "\tB-1", "\tB-2", "Python regius", "\tP-1"}
        << QList<OutlineGroup>{{"Boa constrictor", {"B-1", "B-2"}}, {"Python regius", {"P-1"}}};
    QTest::newRow("animals before any species")
        << QStringList{"\tN-1", "\tN-2", "Python regius", "\tP-1"}
        << QList<OutlineGroup>{{"", {"N-1", "N-2"}}, {"Python regius", {"P-1"}}};
    // Empty and whitespace-only lines are dropped, and an ID line may start with any number of
    // tabs.
    QTest::newRow("blank lines skipped, deeper indent read as an ID")
        << QStringList{"Python regius", "", "\t\tP-1", "  "}
        << QList<OutlineGroup>{{"Python regius", {"P-1"}}};
    // Only the leading indent is removed; blanks inside the ID stay.
    QTest::newRow("ID keeps inner blanks")
        << QStringList{"Boa", "\tB 1 x"} << QList<OutlineGroup>{{"Boa", {"B 1 x"}}};
    QTest::newRow("species without animals") << QStringList{"Boa"} << QList<OutlineGroup>{{"Boa", {}}};
}

void NavigationOutlineTest::parse() {
    QFETCH(QStringList, lines);
    QFETCH(QList<OutlineGroup>, groups);
    QCOMPARE(NavigationOutline::parse(lines), groups);
}

#include "TestMain.h"
// Runs without a GUI application, since nothing here draws.
TOVAN_TEST_GUILESS_MAIN(NavigationOutlineTest)
#include "NavigationOutlineTest.moc"
