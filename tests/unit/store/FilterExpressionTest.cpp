// The filter language: grouping, matching rules over real rows, and clear errors for bad filters.
#include "store/FilterExpression.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "TestStore.h"
#include "store/StoreError.h"
#include "store/Table.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tovan::store;

// initTestCase runs once, so all slots share the five rows posted there, and no test may change
// them; each filter row lists the Ids visible through a filtered Table.
class FilterExpressionTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;

    // Walks the filtered table from first to eof; the expected lists assume Id order A1 to A5.
    QStringList visibleIds(const QString& filter) {
        Table t(*m_db, QStringLiteral("Master.db"));
        t.setFilter(filter);
        QStringList ids;
        for (t.first(); !t.eof(); t.next())
            ids << t.asText(QStringLiteral("Id"));
        return ids;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_db = tovan::test::openEmptyStore(m_dir.filePath(QStringLiteral("hh.sqlite3")));
        m_db->createTable(Catalogue::get(QStringLiteral("Master.db")));
        Table t(*m_db, QStringLiteral("Master.db"));
        // Id, Name, Sex, Sold, Cost, DOB, tubid, Species
        const QList<QStringList> rows{
            {QStringLiteral("A1"), QStringLiteral("Ébano"), QStringLiteral("M"), QStringLiteral("True"),
             QStringLiteral("10"), QStringLiteral("01/05/2020"), QString(), QString()},
            {QStringLiteral("A2"), QStringLiteral("éanne"), QStringLiteral("F"), QStringLiteral("False"),
             QStringLiteral("25.5"), QStringLiteral("06/01/2021"), QString(), QString()},
            {QStringLiteral("A3"), QStringLiteral("O'Brien"), QStringLiteral("M"), QString(), QString(),
             QString(), QString(), QString()},
            {QStringLiteral("A4"), QStringLiteral("bob"), QStringLiteral("F"), QStringLiteral("false"),
             QStringLiteral("10"), QString(), QString(), QStringLiteral("Python regius")},
            {QStringLiteral("A5"), QStringLiteral("Bobby"), QStringLiteral("M"), QStringLiteral("TRUE"),
             QString(), QString(), QStringLiteral("3"), QString()},
        };
        // Field order matches each row list and the comment above it; A3's empty Sold and Cost
        // stay NULL.
        const QStringList fields{QStringLiteral("Id"),    QStringLiteral("Name"),   QStringLiteral("Sex"),
                                 QStringLiteral("Sold"),  QStringLiteral("Cost"),   QStringLiteral("DOB"),
                                 QStringLiteral("tubid"), QStringLiteral("Species")};
        for (const QStringList& r : rows) {
            t.insert();
            for (int i = 0; i < fields.size(); ++i)
                t.setText(fields.at(i), r.at(i));
            t.post();
        }
    }
    void cleanupTestCase() { m_db.reset(); }

    void grouping_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("tree");

        // describe() prints the parsed tree with parentheses per group, field names as the
        // catalogue spells them, lowercase keywords and values as written.
        QTest::newRow("and binds tighter than or")
            << QStringLiteral("Name = 'a' or Name = 'b' and Sex = 'M'")
            << QStringLiteral("(Name = 'a' or (Name = 'b' and Sex = 'M'))");
        QTest::newRow("and first, then or")
            << QStringLiteral("Name = 'a' and Sex = 'M' or Sold = 'True'")
            << QStringLiteral("((Name = 'a' and Sex = 'M') or Sold = 'True')");
        QTest::newRow("parentheses override") << QStringLiteral("(Name = 'a' or Name = 'b') and Sex = 'M'")
                                              << QStringLiteral("((Name = 'a' or Name = 'b') and Sex = 'M')");
        QTest::newRow("keywords and field names in any case")
            << QStringLiteral("name = 'a' AND sex = 'M' Or SOLD = 'true'")
            << QStringLiteral("((Name = 'a' and Sex = 'M') or Sold = 'true')");
        // A chain of one operator stays a single group rather than nesting pairwise.
        QTest::newRow("chains stay flat") << QStringLiteral("Sex = 'M' or Sex = 'F' or Sex = 'U'")
                                          << QStringLiteral("(Sex = 'M' or Sex = 'F' or Sex = 'U')");
        QTest::newRow("doubled quote")
            << QStringLiteral("Name = 'O''Brien'") << QStringLiteral("Name = 'O''Brien'");
        QTest::newRow("nested parentheses, no spaces")
            << QStringLiteral("((Sex='M'))and(Cost>'5')") << QStringLiteral("(Sex = 'M' and Cost > '5')");
        // A blank filter parses to an empty expression that describes as empty text.
        QTest::newRow("blank filter") << QStringLiteral("   ") << QString();
    }

    void grouping() {
        QFETCH(QString, filter);
        QFETCH(QString, tree);
        // Parsing needs the table layout to check field names and the date format to read date
        // values.
        const FilterExpression f = FilterExpression::parse(
            filter, Catalogue::get(QStringLiteral("Master.db")), QStringLiteral("MM/dd/yyyy"));
        QCOMPARE(f.describe(), tree);
        QCOMPARE(f.isEmpty(), tree.isEmpty());
    }

    void matching_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("ids");

        // SkipEmptyParts makes ids("") an empty list.
        auto ids = [](const char* list) {
            return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
        };
        QTest::newRow("equal text") << QStringLiteral("Sex = 'M'") << ids("A1,A3,A5");
        QTest::newRow("equal text keeps case") << QStringLiteral("Name = 'bob'") << ids("A4");
        QTest::newRow("boolean True") << QStringLiteral("Sold = 'True'") << ids("A1,A5");
        QTest::newRow("boolean upper case") << QStringLiteral("Sold = 'TRUE'") << ids("A1,A5");
        // 'false' matches the stored false of A2 and A4 but not A3's NULL.
        QTest::newRow("boolean false skips empty") << QStringLiteral("Sold = 'false'") << ids("A2,A4");
        // <> also skips NULL, so A3 is not among the results.
        QTest::newRow("boolean not true") << QStringLiteral("Sold <> 'True'") << ids("A2,A4");
        // A trailing * turns the value into a case-insensitive prefix: "BOB" finds bob and Bobby.
        QTest::newRow("prefix ignores case") << QStringLiteral("Name = 'BOB*'") << ids("A4,A5");
        // The prefix folds past ASCII: 'Éa' matches éanne, and 'éb' below matches Ébano.
        QTest::newRow("prefix non-ASCII ignores case") << QStringLiteral("Name = 'Éa*'") << ids("A2");
        QTest::newRow("prefix non-ASCII lower") << QStringLiteral("Name = 'éb*'") << ids("A1");
        // A lone * matches any non-empty value; only A4 has a Species.
        QTest::newRow("star alone matches any filled field") << QStringLiteral("Species = '*'") << ids("A4");
        QTest::newRow("doubled quote") << QStringLiteral("Name = 'O''Brien'") << ids("A3");
        // Each doubled quote is one quote inside a single value, so the whole text is one Name
        // that no record has.
        QTest::newRow("quotes cannot escape the value")
            << QStringLiteral("Name = 'x'' or ''1''=''1'") << ids("");
        QTest::newRow("and before or")
            << QStringLiteral("Sex = 'F' or Sex = 'M' and Sold = 'True'") << ids("A1,A2,A4,A5");
        QTest::newRow("parentheses") << QStringLiteral("(Sex = 'F' or Sex = 'M') and Sold = 'True'")
                                     << ids("A1,A5");
        QTest::newRow("number quoted") << QStringLiteral("Cost = '10'") << ids("A1,A4");
        QTest::newRow("number bare") << QStringLiteral("Cost = 10") << ids("A1,A4");
        // Compared as numbers 10 and 25.5 exceed 9.5; compared as text "10" would sort below
        // "9.5".
        QTest::newRow("number compared as number") << QStringLiteral("Cost > '9.5'") << ids("A1,A2,A4");
        QTest::newRow("integer") << QStringLiteral("tubid = '3'") << ids("A5");
        QTest::newRow("date in the entry format") << QStringLiteral("DOB = '01/05/2020'") << ids("A1");
        QTest::newRow("date ISO") << QStringLiteral("DOB = '2021-06-01'") << ids("A2");
        // A1's 01/05/2020 is 5 January 2020 under the US format and fails; A2's 2021 date passes.
        QTest::newRow("date after, by date not text") << QStringLiteral("DOB > '12/31/2020'") << ids("A2");
        // '' matches a NULL field, here A3's Sold.
        QTest::newRow("empty value") << QStringLiteral("Sold = ''") << ids("A3");
        QTest::newRow("not empty") << QStringLiteral("Species <> ''") << ids("A4");
    }

    void matching() {
        QFETCH(QString, filter);
        QFETCH(QStringList, ids);
        QCOMPARE(visibleIds(filter), ids);
    }

    // Values travel as bound parameters: the SQL text carries none of them.
    void valuesAreBound() {
        const FilterExpression f = FilterExpression::parse(
            QStringLiteral("Name = 'O''Brien' or Name = 'zz*'"), Catalogue::get(QStringLiteral("Master.db")),
            QStringLiteral("MM/dd/yyyy"));
        // The prefix value is bound without its star, and neither value appears in the SQL text.
        QVERIFY(!f.sql().contains(QStringLiteral("Brien")));
        QVERIFY(!f.sql().contains(QStringLiteral("zz")));
        QCOMPARE(f.params(), (QVariantList{QStringLiteral("O'Brien"), QStringLiteral("zz")}));
    }

    void malformed_data() {
        QTest::addColumn<QString>("filter");
        // position is the 1-based character index of the fault: in "Name = 'abc" the opening quote
        // is the 8th character; at the end of "Name = " it is 8, one past the last.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("why");
        QTest::addColumn<int>("kind");

        // Syntax faults carry Kind::Engine and value faults Kind::Conversion.
        const int syntax = int(StoreError::Kind::Engine);
        const int conv = int(StoreError::Kind::Conversion);
        QTest::newRow("unclosed quote")
            << QStringLiteral("Name = 'abc") << 8 << QStringLiteral("not closed") << syntax;
        QTest::newRow("missing operator")
            << QStringLiteral("Name 'abc'") << 6 << QStringLiteral("expected '='") << syntax;
        QTest::newRow("missing value")
            << QStringLiteral("Name = ") << 8 << QStringLiteral("expected a value") << syntax;
        QTest::newRow("bare word value")
            << QStringLiteral("Sold = True") << 8 << QStringLiteral("single quotes") << syntax;
        QTest::newRow("dangling and")
            << QStringLiteral("Name = 'a' and") << 15 << QStringLiteral("field name") << syntax;
        QTest::newRow("unclosed parenthesis")
            << QStringLiteral("(Name = 'a'") << 1 << QStringLiteral("not closed") << syntax;
        QTest::newRow("extra parenthesis")
            << QStringLiteral("Name = 'a')") << 11 << QStringLiteral("')'") << syntax;
        QTest::newRow("unknown keyword")
            << QStringLiteral("Name = 'a' xor Sex = 'M'") << 12 << QStringLiteral("'and', 'or'") << syntax;
        QTest::newRow("stray character")
            << QStringLiteral("Name = 'a' and #") << 16 << QStringLiteral("'#'") << syntax;
        QTest::newRow("value first") << QStringLiteral("'a' = Name") << 1 << QStringLiteral("field name")
                                     << syntax;
        // Nmae starts at character 15 and raises NotFound.
        QTest::newRow("unknown field") << QStringLiteral("Sex = 'M' and Nmae = 'a'") << 15
                                       << QStringLiteral("Nmae") << int(StoreError::Kind::NotFound);
        QTest::newRow("not a boolean")
            << QStringLiteral("Sold = 'maybe'") << 8 << QStringLiteral("maybe") << conv;
        QTest::newRow("not a date") << QStringLiteral("DOB = '31/31/2020'") << 7
                                    << QStringLiteral("31/31/2020") << conv;
        QTest::newRow("not a number")
            << QStringLiteral("Cost = 'cheap'") << 8 << QStringLiteral("cheap") << conv;
        // A prefix is allowed only on a text field.
        QTest::newRow("prefix on a boolean")
            << QStringLiteral("Sold = 'Tr*'") << 8 << QStringLiteral("text field") << syntax;
        QTest::newRow("empty parentheses")
            << QStringLiteral("()") << 2 << QStringLiteral("field name") << syntax;
    }

    void malformed() {
        QFETCH(QString, filter);
        QFETCH(int, position);
        QFETCH(QString, why);
        QFETCH(int, kind);
        try {
            FilterExpression::parse(filter, Catalogue::get(QStringLiteral("Master.db")),
                                    QStringLiteral("MM/dd/yyyy"));
            QFAIL("the filter was accepted");
        } catch (const StoreError& e) {
            // The message holds "position N:", the reason and the whole filter text.
            QVERIFY2(e.message().contains(QStringLiteral("position %1:").arg(position)),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(why), qPrintable(e.message()));
            QVERIFY2(e.message().contains(filter), qPrintable(e.message()));
            QCOMPARE(int(e.kind()), kind);
        }
    }

    // A refused filter leaves the table filtered as before.
    void badFilterKeepsTheOldOne() {
        Table t(*m_db, QStringLiteral("Master.db"));
        t.setFilter(QStringLiteral("Sex = 'F'"));
        // Only A2 and A4 have Sex F.
        QCOMPARE(t.recordCount(), 2);
        QVERIFY_THROWS_EXCEPTION(StoreError, t.setFilter(QStringLiteral("Sex = 'M' and")));
        QCOMPARE(t.filter(), QStringLiteral("Sex = 'F'"));
        QCOMPARE(t.recordCount(), 2);
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(FilterExpressionTest)
#include "FilterExpressionTest.moc"
