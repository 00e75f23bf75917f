// The store's one SQL dialect gives the same answers on either engine: letter case, LIKE, ordering,
// parameters, row keys, value types, errors, and a failed statement inside a transaction.
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "store/engine/PgDialect.h"
#include "TestStore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tovan::store;

// Each test slot gets a fresh store from init, seeded with eight Master.db rows whose Ids mix
// letter case, an accented capital and small letter, and the LIKE characters %, _ and a backslash,
// so the collation and pattern rows have close neighbours to tell apart; cleanup drops the
// connection before the next init opens the same path again.
class EngineDialectTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;

    // Collects the first column of every row as text, in the order rows() returns them, so each
    // expected list also checks the ordering; a row with no columns would add an empty string
    // through value(0).
    QStringList column(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        for (const QVariantList& r : m_db->rows(sql, params))
            out << r.value(0).toString();
        return out;
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        // Every test uses this one file path; secondConnectionSeesCommits opens a second
        // connection to it.
        m_db = tovan::test::openEmptyStore(m_dir.filePath(QStringLiteral("hh.sqlite3")));
        const TableDef& master = Catalogue::get(QStringLiteral("Master.db"));
        m_db->createTable(master);
        m_db->createIndexes(master);
        for (const QString& id : QStringList{"b-2", "B_1", "a%1", "A1", "\u00c9clair", "\u00e9clair", "Z9", "a\\1"})
            m_db->exec("INSERT INTO master (Id, Name) VALUES (?, ?)", {id, QString("n " + id)});
    }
    void cleanup() { m_db.reset(); }

    void letterCaseAndPatterns_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QStringList>("expected");
        // Bytes order, as SQLite's BINARY: capitals before small letters, accents after both.
        QTest::newRow("binary order") << "SELECT Id FROM master ORDER BY Id" << QVariantList{}
                                      << QStringList{"A1", "B_1", "Z9", "a%1", "a\\1", "b-2", "\u00c9clair", "\u00e9clair"};
        // NOCASE folds ASCII letters only.
        QTest::newRow("nocase equality") << "SELECT Id FROM master WHERE Id = ? COLLATE NOCASE ORDER BY Id"
                                         << QVariantList{"a1"} << QStringList{"A1"};
        QTest::newRow("nocase leaves accents") << "SELECT Id FROM master WHERE Id COLLATE NOCASE = ? COLLATE NOCASE"
                                               << QVariantList{"\u00e9CLAIR"} << QStringList{"\u00e9clair"};
        // Trace: after ASCII folding, "a%1", "A1" and "a\\1" compare on their second byte, '%'
        // (0x25) before '1' (0x31) before '\\' (0x5C); "b-2" precedes "B_1" because '-' is 0x2D
        // and '_' is 0x5F; the accented pair stays last in byte order, and the trailing Id only
        // breaks ties.
        QTest::newRow("nocase order") << "SELECT Id FROM master ORDER BY Id COLLATE NOCASE, Id"
                                      << QVariantList{}
                                      << QStringList{"a%1", "A1", "a\\1", "b-2", "B_1", "Z9", "\u00c9clair", "\u00e9clair"};
        // LIKE folds ASCII case, so "b%" finds both b-2 and B_1, which then come back in binary
        // order.
        QTest::newRow("like ignores ascii case") << "SELECT Id FROM master WHERE Id LIKE ? ORDER BY Id"
                                                 << QVariantList{"b%"} << QStringList{"B_1", "b-2"};
        // The C++ literal puts a\% into the SQL; with no escape character the backslash is literal
        // and % a wildcard, so only "a\\1" matches and "a%1" does not.
        QTest::newRow("like has no escape character") << "SELECT Id FROM master WHERE Id LIKE 'a\\%' ORDER BY Id"
                                                      << QVariantList{} << QStringList{"a\\1"};
        // In "_!%%" the _ takes any one character, !% a literal percent and the final % any rest,
        // so only an Id with % as its second character, "a%1", matches.
        QTest::newRow("like with escape") << "SELECT Id FROM master WHERE Id LIKE ? ESCAPE '!' ORDER BY Id"
                                          << QVariantList{"_!%%"} << QStringList{"a%1"};
        // The double negation keeps Ids ending in 1: A1, B_1, a%1 and a\1, in binary order.
        QTest::newRow("not like") << "SELECT Id FROM master WHERE NOT (Id NOT LIKE '%1') ORDER BY Id"
                                  << QVariantList{} << QStringList{"A1", "B_1", "a%1", "a\\1"};
        // ?2 binds the second list item "A1" and ?1 the first, "Z9"; the result order comes from
        // ORDER BY, not from the parameter order.
        QTest::newRow("numbered parameters") << "SELECT Id FROM master WHERE Id IN (?2, ?1) ORDER BY Id"
                                             << QVariantList{"Z9", "A1"} << QStringList{"A1", "Z9"};
        // Quoted names in other letter cases still reach table master and its columns; the
        // translation rows below show quoted names lowercased for the server.
        QTest::newRow("quoted names in any case") << "SELECT \"ID\" FROM \"Master\" WHERE \"name\" = ?"
                                                  << QVariantList{"n Z9"} << QStringList{"Z9"};
        QTest::newRow("unicode fold") << "SELECT Id FROM master WHERE tovan_fold(Id) = tovan_fold(?) ORDER BY Id"
                                      << QVariantList{"\u00c9CLAIR"} << QStringList{"\u00c9clair", "\u00e9clair"};
        // tovan_prefix gives 1 when Id starts with the parameter, here without regard to case: b-2
        // and B_1.
        QTest::newRow("prefix") << "SELECT Id FROM master WHERE tovan_prefix(Id, ?) = 1 ORDER BY Id"
                                << QVariantList{"b"} << QStringList{"B_1", "b-2"};
    }
    void letterCaseAndPatterns() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QStringList, expected);
        QCOMPARE(column(sql, params), expected);
    }

    // Emptying the table first makes the changes() counts and rowids below predictable.
    void rowKeysTypesAndNames() {
        m_db->exec("DELETE FROM master");
        m_db->exec("INSERT INTO master (Id, Cost, DOB, Sold) VALUES ('K1', 12, '2024-05-01', 1)");
        // Later inserts must report a larger key; for the server the translation appends RETURNING
        // rowid to supply it.
        const qint64 first = m_db->lastInsertRowId();
        m_db->exec("INSERT INTO master (Id) VALUES ('K2')");
        QVERIFY(m_db->lastInsertRowId() > first);
        // changes() counts rows touched by the last statement: one for the insert, two for the
        // unqualified UPDATE over K1 and K2.
        QCOMPARE(m_db->changes(), 1);
        QCOMPARE(m_db->scalar("SELECT Id FROM master WHERE rowid = ?", {first}).toString(), "K1");
        // Grouping must not change value types: Cost, written as the integer literal 12, reads
        // back as a Double, and DOB as the text "2024-05-01".
        const QVariantList row = m_db->rows("SELECT Cost, DOB, Sold, count(*) FROM master WHERE Id = 'K1' "
                                            "GROUP BY Cost, DOB, Sold").value(0);
        QCOMPARE(row.value(0).typeId(), QMetaType::Double);
        QCOMPARE(row.value(0).toDouble(), 12.0);
        QCOMPARE(row.value(1).toString(), "2024-05-01");
        QCOMPARE(row.value(2).toLongLong(), 1);
        QCOMPARE(row.value(3).toLongLong(), 1);
        m_db->exec("UPDATE master SET Name = 'x'");
        QCOMPARE(m_db->changes(), 2);
        // Column names as our tables spell them, whatever the query's case; no row key unless asked.
        Statement all(*m_db, "SELECT * FROM MASTER");
        // The name comes back spelled as the catalogue has it although the query said MASTER, and
        // the column count equals the field count, so SELECT * adds no row-key column.
        QCOMPARE(all.columnName(0), "Id");
        QCOMPARE(all.columnCount(), Catalogue::get("Master.db").fields.size());
        QVERIFY(all.isReadOnly());
        QVERIFY(!Statement(*m_db, "DELETE FROM master").isReadOnly());
        // The layout reads back as it was made.
        m_db->forgetLayouts();
        const TableDef& read = m_db->layout("master");
        const TableDef& made = Catalogue::get("Master.db");
        QCOMPARE(read.fields.size(), made.fields.size());
        for (int i = 0; i < made.fields.size(); ++i) {
            QCOMPARE(read.fields.at(i).name, made.fields.at(i).name);
            QCOMPARE(int(read.fields.at(i).type), int(made.fields.at(i).type));
            QCOMPARE(read.fields.at(i).width, made.fields.at(i).width);
        }
        QCOMPARE(read.primaryKey, made.primaryKey);
        // hasColumn and hasTable accept names in any case and the catalogue's "Master.db" form.
        QVERIFY(m_db->hasColumn("MASTER", "cost"));
        QVERIFY(!m_db->hasColumn("master", "nothing"));
        QVERIFY(m_db->hasTable("Master.db"));
        QVERIFY(m_db->tableNames().contains("master"));
    }

    // Both failed inserts throw StoreError of a distinct kind while the transaction stays usable,
    // so the first T1 and the later T2 both commit; PostgreSQL by itself would abort the whole
    // transaction after the first error.
    void errorsKeepTheTransaction() {
        Transaction tx(*m_db);
        m_db->exec("INSERT INTO master (Id) VALUES ('T1')");
        try {
            m_db->exec("INSERT INTO master (Id) VALUES ('T1')");
            QFAIL("a second T1 was stored");
        } catch (const StoreError& e) {
            QCOMPARE(e.kind(), StoreError::Kind::DuplicateKey);
        }
        try {
            // 51 characters, one more than the Id field's width of 50.
            m_db->exec("INSERT INTO master (Id) VALUES (?)", {QString(51, 'x')});
            QFAIL("an Id longer than its field was stored");
        } catch (const StoreError& e) {
            QCOMPARE(e.kind(), StoreError::Kind::TooLong);
        }
        // The failed statements alone were undone.
        m_db->exec("INSERT INTO master (Id) VALUES ('T2')");
        tx.commit();
        QCOMPARE(column("SELECT Id FROM master WHERE Id LIKE 'T%' ORDER BY Id"), (QStringList{"T1", "T2"}));
        // After commit no transaction remains open.
        QVERIFY(!m_db->inTransaction());
    }

    // DO NOTHING keeps the seeded Name "n A1"; DO UPDATE copies the rejected row's Name through
    // excluded.
    void upsertsBothEnginesSpeak() {
        m_db->exec("INSERT INTO master (Id, Name) VALUES ('A1', 'again') ON CONFLICT DO NOTHING");
        QCOMPARE(m_db->scalar("SELECT Name FROM master WHERE Id = 'A1'").toString(), "n A1");
        m_db->exec("INSERT INTO master (Id, Name) VALUES ('A1', 'new') ON CONFLICT (Id) DO UPDATE SET Name = excluded.Name");
        QCOMPARE(m_db->scalar("SELECT Name FROM master WHERE Id = 'A1'").toString(), "new");
    }

    // The insert runs outside any Transaction and the other connection sees it at once, so exec
    // commits on its own.
    void secondConnectionSeesCommits() {
        auto other = tovan::test::openSameStore(m_dir.filePath(QStringLiteral("hh.sqlite3")));
        m_db->exec("INSERT INTO master (Id) VALUES ('W1')");
        QCOMPARE(other->scalar("SELECT count(*) FROM master WHERE Id = 'W1'").toInt(), 1);
    }

    // What the server is sent (no server needed).
    void translation_data() {
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("server");
        // A bare ? becomes $1 and ?2 becomes $2; keywords and names are lowercased.
        QTest::newRow("parameters") << "SELECT a FROM t WHERE b = ? AND c = ?2" << "select a from t where b = $1 and c = $2";
        // Text inside string literals, including a question mark, capitals and a doubled quote, is
        // left as written.
        QTest::newRow("strings untouched") << "SELECT 'It''s ?' FROM T" << "select 'It''s ?' from t";
        QTest::newRow("nocase") << "SELECT x FROM t WHERE \"Id\" = ? COLLATE NOCASE"
                                << "select x from t where tovan_nocase(\"id\") = tovan_nocase($1) collate \"C\"";
        // NOCASE wraps the whole expression before it, a function call included.
        QTest::newRow("nocase on a call") << "ORDER BY lower(a.\"B\") COLLATE NOCASE"
                                          << "order by tovan_nocase(lower(a.\"b\")) collate \"C\"";
        // ESCAPE '' gives the server the same no-escape LIKE that the "like has no escape
        // character" row checks.
        QTest::newRow("like") << "WHERE t.Id LIKE ? || '%'"
                              << "where tovan_nocase(t.id) like tovan_nocase($1 || '%') ESCAPE ''";
        QTest::newRow("insert reports its key") << "INSERT INTO t (a) VALUES (?)"
                                                << "insert into t (a) values ($1) RETURNING rowid";
        // The quoted collation name keeps its capital while the rest is lowercased.
        QTest::newRow("collation name kept") << "CREATE TABLE t (a varchar(3) COLLATE \"C\")"
                                             << "create table t (a varchar(3) collate \"C\")";
    }
    void translation() {
        QFETCH(QString, sqlite);
        QFETCH(QString, server);
        // Only text translation runs here; no connection is opened.
        QCOMPARE(tovan::store::engine::translateForPostgres(sqlite).text, server);
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(EngineDialectTest)
#include "EngineDialectTest.moc"
