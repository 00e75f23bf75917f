// The Find window's query: filters alone and combined, both orders, the collection filter, the
// incremental search, the name list, fs.ini and speed on a large collection.
#include "search/AnimalSearch.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "store/Transaction.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <stdexcept>

using namespace tovan;
using records::CollectionFilter;
using search::AnimalSearch;
using search::FilterType;
using search::SexFilter;
using search::SortOrder;

namespace {

// One animal of the test collection, matching the master columns; sold, dead and inactive are
// stored as master flags.
struct Animal {
    const char* id;
    const char* name;    // nullptr: empty
    const char* species; // nullptr: empty
    const char* common;
    const char* sex;
    const char* dob; // ISO, nullptr: empty
    bool sold, dead, inactive;
    bool second; // has its Master2 row
};

// F-6 has no Master2 row; G-7 has no name, species or date of birth.
const Animal collection[] = {
    {"B-1", "Cleo", "Python regius", "Ball Python", "F", "2005-12-31", false, false, false, true},
    {"A-2", "Bob", "Python regius", "Royal Python", "M", "2006-01-01", false, false, false, true},
    {"C-3", "Ajax", "Morelia spilota", "Carpet Python", "M", "2005-01-01", true, false, false, true},
    {"D-4", "Dot", "Morelia spilota", "Carpet Python", "U", "2004-12-31", false, true, false, true},
    {"E-5", "Eve", "O'Brien's %_snake", "Odd \"quoted\"", "F", "2005-06-15", false, false, true, true},
    {"F-6", "Alf", "Python regius", "Ball Python", "M", "2005-03-03", false, false, false, false},
    {"G-7", nullptr, nullptr, nullptr, "F", nullptr, false, false, false, true},
};

// Turns a null pointer into an invalid QVariant, passed where the column is to stay empty.
QVariant orNull(const char* text) {
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

// Every animal gets a master row; only those marked second get a master2 row, with a date of death
// when dead.
void addAnimal(store::Database& db, const Animal& a) {
    db.exec("INSERT INTO master (Id, Name, Species, CommonName, Sex, DOB, Sold, Dead, Inactive) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {a.id, orNull(a.name), orNull(a.species), orNull(a.common), a.sex, orNull(a.dob), a.sold, a.dead,
             a.inactive});
    if (a.second)
        db.exec("INSERT INTO master2 (Id, DOD, Sold, Inactive, FeedingInterval) VALUES (?, ?, 0, 0, 14)",
                {a.id, a.dead ? QVariant("2010-02-03") : QVariant()});
}

// The IDs of the current result, in grid order.
QStringList ids(const AnimalSearch& s) {
    QStringList out;
    for (int i = 0; i < s.rowCount(); ++i)
        out << s.id(i);
    return out;
}

// A negative item leaves the filter as constructed; otherwise one item is clicked.
CollectionFilter filterWith(int item) {
    CollectionFilter f;
    if (item >= 0)
        f.click(CollectionFilter::Item(item));
    return f;
}

} // namespace

class AnimalSearchTest : public QObject {
    Q_OBJECT

private:
    // Shared by the tests that read the seven-animal collection; choices and the speed test open
    // their own folders and session instead.
    test::TestFolders m_folders;
    test::ScriptedPrompter m_prompter;
    std::unique_ptr<app::Session> m_session;

private slots:
    void initTestCase();
    void search_data();
    void search();
    void invalidYear();
    void incremental_data();
    void incremental();
    void filterList_data();
    void filterList();
    void wholeRows();
    void choices_data();
    void choices();
    void largeCollectionIsFast();
};

// Runs once before every test, so all data rows see the same seven animals.
void AnimalSearchTest::initTestCase() {
    m_session = app::Session::start(m_folders.options(), m_prompter);
    for (const Animal& a : collection)
        addAnimal(m_session->db(), a);
}

void AnimalSearchTest::search_data() {
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("filterType");
    QTest::addColumn<QString>("listText");
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("year"); // 0: year filter off
    QTest::addColumn<int>("hide"); // collection filter item, -1: none
    QTest::addColumn<QStringList>("expected");

    // The list text that selects no species or common name.
    const QString all = AnimalSearch::showAll();
    const int byId = int(SortOrder::ById), byName = int(SortOrder::ByName);
    const int species = int(FilterType::SpeciesName), common = int(FilterType::CommonName);
    const int anySex = int(SexFilter::ShowAll);

    // Without a filter the animal lacking its second half is listed; with any filter it is not.
    QTest::newRow("no filter, by ID") << byId << species << all << anySex << 0 << -1
                                      << QStringList{"A-2", "B-1", "C-3", "D-4", "E-5", "F-6", "G-7"};
    // Ordered by name, with the nameless G-7 first: Ajax, Alf, Bob, Cleo, Dot, Eve.
    QTest::newRow("no filter, by name; no name first")
        << byName << species << all << anySex << 0 << -1
        << QStringList{"G-7", "C-3", "F-6", "A-2", "B-1", "D-4", "E-5"};
    // Births in 2005 are B-1 (31 Dec), C-3 (1 Jan) and E-5; A-2 (1 Jan 2006) and D-4 (31 Dec 2004)
    // fall outside, and F-6 drops out because the year is a filter.
    QTest::newRow("year takes 1 Jan and 31 Dec, not the days around")
        << byId << species << all << anySex << 2005 << -1 << QStringList{"B-1", "C-3", "E-5"};
    // F-6 is Python regius too but has no master2 row.
    QTest::newRow("species") << byId << species << "Python regius" << anySex << 0 << -1
                             << QStringList{"A-2", "B-1"};
    QTest::newRow("common name") << byId << common << "Carpet Python" << anySex << 0 << -1
                                 << QStringList{"C-3", "D-4"};
    QTest::newRow("a species name is not a common name")
        << byId << common << "Python regius" << anySex << 0 << -1 << QStringList{};
    // The list text is compared as given, with no quoting trouble and no LIKE wildcards.
    QTest::newRow("quote, percent and underscore are plain text")
        << byId << species << "O'Brien's %_snake" << anySex << 0 << -1 << QStringList{"E-5"};
    QTest::newRow("double quotes are plain text")
        << byId << common << "Odd \"quoted\"" << anySex << 0 << -1 << QStringList{"E-5"};
    QTest::newRow("percent is no wildcard")
        << byId << species << "Python%" << anySex << 0 << -1 << QStringList{};
    QTest::newRow("underscore is no wildcard")
        << byId << species << "Python_regius" << anySex << 0 << -1 << QStringList{};
    QTest::newRow("species compared whole, case kept")
        << byId << species << "python regius" << anySex << 0 << -1 << QStringList{};
    // An empty entry matches the animal with no species, not every animal.
    QTest::newRow("empty entry: no species")
        << byId << species << "" << anySex << 0 << -1 << QStringList{"G-7"};
    // F-6 is male but is left out by the filter.
    QTest::newRow("male") << byId << species << all << int(SexFilter::Male) << 0 << -1
                          << QStringList{"A-2", "C-3"};
    QTest::newRow("unsexed") << byId << species << all << int(SexFilter::Unsexed) << 0 << -1
                             << QStringList{"D-4"};
    // Only B-1 is a female Python regius born in 2005.
    QTest::newRow("species, sex and year together")
        << byId << species << "Python regius" << int(SexFilter::Female) << 2005 << -1 << QStringList{"B-1"};
    QTest::newRow("species in name order")
        << byName << species << "Morelia spilota" << anySex << 0 << -1 << QStringList{"C-3", "D-4"};
    // C-3 is the sold one; with no other filter F-6 is still listed.
    QTest::newRow("hide sold") << byId << species << all << anySex << 0 << int(CollectionFilter::HideSold)
                               << QStringList{"A-2", "B-1", "D-4", "E-5", "F-6", "G-7"};
    // D-4 is the dead one.
    QTest::newRow("hide deceased") << byId << species << all << anySex << 0
                                   << int(CollectionFilter::HideDeceased)
                                   << QStringList{"A-2", "B-1", "C-3", "E-5", "F-6", "G-7"};
    // E-5 is the inactive one.
    QTest::newRow("hide inactives") << byId << species << all << anySex << 0
                                    << int(CollectionFilter::HideInactives)
                                    << QStringList{"A-2", "B-1", "C-3", "D-4", "F-6", "G-7"};
    // Of the males, C-3 is sold and F-6 has no second half, leaving A-2.
    QTest::newRow("hide sold with a filter") << byName << species << all << int(SexFilter::Male) << 0
                                             << int(CollectionFilter::HideSold) << QStringList{"A-2"};
}

void AnimalSearchTest::search() {
    QFETCH(int, sort);
    QFETCH(int, filterType);
    QFETCH(QString, listText);
    QFETCH(int, sex);
    QFETCH(int, year);
    QFETCH(int, hide);
    QFETCH(QStringList, expected);

    search::SearchCriteria c;
    c.sort = SortOrder(sort);
    c.filterType = FilterType(filterType);
    c.listText = listText;
    c.sex = SexFilter(sex);
    // A year of 0 turns the year filter off.
    c.yearOn = year != 0;
    c.year = year;
    AnimalSearch s(m_session->db());
    s.run(c, filterWith(hide));
    QCOMPARE(ids(s), expected);
}

void AnimalSearchTest::invalidYear() {
    AnimalSearch s(m_session->db());
    search::SearchCriteria c;
    c.listText = AnimalSearch::showAll();
    s.run(c, {});
    c.yearOn = true;
    c.year = 999;
    // A year of 999 is refused with an exception.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.run(c, {}));
    QCOMPARE(s.rowCount(), 7); // the last result stays
}

void AnimalSearchTest::incremental_data() {
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The box text that stays after the step.
    QTest::addColumn<QString>("text");   // what the box keeps
    QTest::addColumn<QString>("animal"); // the row moved to; empty: the grid stays

    const int byId = int(SortOrder::ById), byName = int(SortOrder::ByName);
    // Matched case-insensitively against IDs: "c" finds C-3.
    QTest::newRow("by ID looks in Id, ignoring case") << byId << ""
                                                      << "c"
                                                      << "c"
                                                      << "C-3";
    QTest::newRow("by ID does not look in Name") << byId << ""
                                                 << "Aj"
                                                 << ""
                                                 << "";
    // In name order the first name starting with "a" is Ajax (C-3); "al" then finds Alf (F-6).
    QTest::newRow("by name looks in Name") << byName << ""
                                           << "a"
                                           << "a"
                                           << "C-3";
    QTest::newRow("next letter narrows") << byName << "a"
                                         << "al"
                                         << "al"
                                         << "F-6";
    // The added letter finds nothing, so the box goes back to the earlier text and the grid stays.
    QTest::newRow("letter with no match is taken out") << byName << "al"
                                                       << "alx"
                                                       << "al"
                                                       << "";
    QTest::newRow("first letter with no match") << byName << ""
                                                << "x"
                                                << ""
                                                << "";
    // Several letters at once that match nothing also fall back to the earlier text.
    QTest::newRow("pasted text with no match") << byName << "a"
                                               << "azz"
                                               << "a"
                                               << "";
    QTest::newRow("by name does not look in Id") << byName << ""
                                                 << "A-"
                                                 << ""
                                                 << "";
    // Emptying the box moves to the first row, the nameless G-7.
    QTest::newRow("empty box goes to the first row") << byName << "bo"
                                                     << ""
                                                     << ""
                                                     << "G-7";
    // "d" finds Dot (D-4).
    QTest::newRow("deleting back to a match") << byName << "do"
                                              << "d"
                                              << "d"
                                              << "D-4";
    // Here the earlier text matched nothing either, so the new text is kept rather than put back.
    QTest::newRow("no match before either: text kept") << byName << "zz"
                                                       << "zzz"
                                                       << "zzz"
                                                       << "";
}

void AnimalSearchTest::incremental() {
    QFETCH(int, sort);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, text);
    QFETCH(QString, animal);
    AnimalSearch s(m_session->db());
    search::SearchCriteria c;
    c.sort = SortOrder(sort);
    c.listText = AnimalSearch::showAll();
    s.run(c, {});
    const search::IncrementalStep step = s.incremental(before, after);
    QCOMPARE(step.text, text);
    // The expected ID is empty where the row is negative, so id() of a negative row must read as
    // empty.
    QCOMPARE(s.id(step.row), animal);
    QCOMPARE(step.row < 0, animal.isEmpty());
}

void AnimalSearchTest::filterList_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");
    // One entry per distinct pair: a species with two common names comes twice.
    QTest::newRow("species") << int(FilterType::SpeciesName)
                             << QStringList{"Show All",        "",
                                            "Morelia spilota", "O'Brien's %_snake",
                                            "Python regius",   "Python regius"};
    // Each common name appears once; B-1 and F-6 share Ball Python with the same species.
    QTest::newRow("common names") << int(FilterType::CommonName)
                                  << QStringList{"Show All",       "",
                                                 "Ball Python",    "Carpet Python",
                                                 "Odd \"quoted\"", "Royal Python"};
}

void AnimalSearchTest::filterList() {
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    AnimalSearch s(m_session->db());
    QCOMPARE(s.filterList(FilterType(type)), expected);
}

void AnimalSearchTest::wholeRows() {
    AnimalSearch s(m_session->db());
    search::SearchCriteria c;
    c.listText = AnimalSearch::showAll();
    s.run(c, {});
    const QStringList columns = s.columnNames();
    // The columns are all of master's fields followed by all of master2's.
    const int master = m_session->db().layout("master").fields.size();
    QCOMPARE(columns.size(), master + m_session->db().layout("master2").fields.size());
    QCOMPARE(columns.mid(0, 3), QStringList({"Id", "Name", "Species"}));
    // master2's Id is renamed Id_1 so it does not clash with master's.
    QCOMPARE(columns.at(master), QString("Id_1"));
    QVERIFY(columns.contains("DOD"));

    // Looks a column up by name in one row's texts.
    const auto field = [&](int row, const QString& name) {
        return s.rowTexts(row).value(columns.indexOf(name));
    };
    const int d4 = ids(s).indexOf("D-4");
    const int f6 = ids(s).indexOf("F-6");
    QCOMPARE(field(d4, "Id_1"), QString("D-4"));
    // Dates are shown in the database's date text format.
    QCOMPARE(field(d4, "DOD"), QDate(2010, 2, 3).toString(m_session->db().dateTextFormat()));
    QCOMPARE(field(d4, "Dead"), QString("Yes")); // as a keeper reads it, not the stored word
    QCOMPARE(field(d4, "FeedingInterval"), QString("14"));
    // No second half: its columns read empty, the first half is there.
    QCOMPARE(field(f6, "Name"), QString("Alf"));
    QCOMPARE(field(f6, "Id_1"), QString());
    QCOMPARE(field(f6, "FeedingInterval"), QString());

    // Closing empties the result; reading a row past the end gives an empty list.
    s.close();
    QCOMPARE(s.rowCount(), 0);
    QVERIFY(s.rowTexts(0).isEmpty());
}

void AnimalSearchTest::choices_data() {
    // fs.ini holds the sort order on its first line and the filter type on its second.
    QTest::addColumn<QStringList>("lines"); // {"<missing>"}: no file
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("filterType");
    QTest::newRow("missing: 0 and 0") << QStringList{"<missing>"} << 0 << 0;
    QTest::newRow("by name, common names") << QStringList{"1", "1"} << 1 << 1;
    QTest::newRow("mixed") << QStringList{"0", "1"} << 0 << 1;
    // Lines that are not whole numbers read as 0.
    QTest::newRow("not whole numbers") << QStringList{"x", "1.5"} << 0 << 0;
    // Values outside 0 and 1 read as 0.
    QTest::newRow("out of range") << QStringList{"2", "-1"} << 0 << 0;
    // A missing second line leaves the filter type at 0.
    QTest::newRow("one line") << QStringList{"1"} << 1 << 0;
    QTest::newRow("empty file") << QStringList{} << 0 << 0;
}

void AnimalSearchTest::choices() {
    QFETCH(QStringList, lines);
    QFETCH(int, sort);
    QFETCH(int, filterType);
    // Fresh folders so fs.ini starts out as the row sets it up.
    test::TestFolders f;
    test::ScriptedPrompter p;
    auto session = app::Session::start(f.options(), p);
    // fs.ini lives in the workstation folder.
    const QString path = f.workstation() + "fs.ini";
    const bool missing = lines == QStringList{"<missing>"};
    if (!missing)
        app::TextFile::writeLines(path, lines);

    const search::FindChoices read = AnimalSearch::readChoices(session->files());
    QCOMPARE(int(read.sort), sort);
    QCOMPARE(int(read.filterType), filterType);
    // A missing file is written at once; a present one is left as it is until the window closes.
    QCOMPARE(app::TextFile::readLines(path).value_or(QStringList{"<gone>"}),
             missing ? QStringList({"0", "0"}) : lines);

    AnimalSearch::writeChoices(session->files(), {SortOrder::ByName, FilterType::SpeciesName});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // ByName is written as 1 and SpeciesName as 0, each on a CRLF line.
    QCOMPARE(file.readAll(), QByteArray("1\r\n0\r\n"));
    // What is written reads back as the same choices.
    QCOMPARE(AnimalSearch::readChoices(session->files()),
             search::FindChoices({SortOrder::ByName, FilterType::SpeciesName}));
}

void AnimalSearchTest::largeCollectionIsFast() {
    test::TestFolders f;
    test::ScriptedPrompter p;
    auto session = app::Session::start(f.options(), p);
    store::Database& db = session->db();
    {
        // One transaction for all 20,000 inserts.
        store::Transaction tx(db);
        const QStringList species{"Python regius", "Morelia spilota", "Pantherophis guttatus",
                                  "Eublepharis macularius"};
        for (int i = 0; i < 10000; ++i) {
            // IDs T-00000 to T-09999, zero-padded so text order is number order.
            const QString id = QString("T-%1").arg(i, 5, 10, QChar('0'));
            db.exec("INSERT INTO master (Id, Name, Species, CommonName, Sex, DOB, Sold, Dead, Inactive) "
                    "VALUES (?, ?, ?, 'x', ?, ?, ?, 0, 0)",
                    {id, QString("Name %1").arg((i * 7919) % 10000), species.at(i % 4),
                     QString("MFU").mid(i % 3, 1), QDate(1990 + i % 30, 1 + i % 12, 1 + i % 28),
                     i % 10 == 0});
            // Each animal gets a master2 row, so filtered searches include it.
            db.exec("INSERT INTO master2 (Id, Sold, Inactive) VALUES (?, 0, 0)", {id});
        }
        tx.commit();
    }
    AnimalSearch s(db);
    CollectionFilter hideSold;
    hideSold.click(CollectionFilter::HideSold);
    search::SearchCriteria everything;
    everything.listText = AnimalSearch::showAll();
    search::SearchCriteria narrowed;
    narrowed.sort = SortOrder::ByName;
    narrowed.listText = "Python regius";
    narrowed.sex = SexFilter::Female;

    // Five timed runs, each reading the first row; the third of the sorted times is the median.
    const auto medianMs = [&](const search::SearchCriteria& c, const CollectionFilter& filter) {
        QList<double> times;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            s.run(c, filter);
            (void)s.rowTexts(0); // the first screen reads a row
            times << double(t.nsecsElapsed()) / 1e6;
        }
        std::sort(times.begin(), times.end());
        return times.at(2);
    };
    const double all = medianMs(everything, {});
    // With no filter and nothing hidden every animal is listed.
    QCOMPARE(s.rowCount(), 10000);
    const double filtered = medianMs(narrowed, hideSold);
    // The narrowed search keeps some animals but not all.
    QVERIFY(s.rowCount() > 0 && s.rowCount() < 10000);
    qInfo("search of 10,000 animals: %.1f ms all, %.1f ms filtered by name order", all, filtered);
    // Each median must stay under 50 ms.
    QVERIFY2(all < 50, qPrintable(QString::number(all)));
    QVERIFY2(filtered < 50, qPrintable(QString::number(filtered)));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(AnimalSearchTest)
#include "AnimalSearchTest.moc"
