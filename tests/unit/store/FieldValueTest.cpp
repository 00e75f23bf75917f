// Text forms of field values: what a write stores, how it reads back, and what is refused.
#include "store/FieldValue.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "TestStore.h"
#include "store/StoreError.h"
#include "store/Table.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tovan::store;

// Each test gets a fresh store holding only the Master.db table; writes go through Table::setText
// or setValue and post, then the raw column is read with plain SQL and the row is read back
// through a second Table.
class FieldValueTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;

    // The raw stored value, read past the table cursor.
    QVariant storedValue(const QString& field, const QString& id) {
        // The field name is quoted and the Id bound; a NULL column comes back as an invalid
        // QVariant, which the tests use to tell NULL apart from empty text.
        return m_db->scalar(QStringLiteral("SELECT %1 FROM master WHERE Id = ?").arg(quoteIdentifier(field)),
                            {id});
    }

    // Posts a record with only Id set, leaving every other field NULL.
    void addAnimal(const QString& id) {
        Table t(*m_db, QStringLiteral("Master.db"));
        t.insert();
        t.setText(QStringLiteral("Id"), id);
        t.post();
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        m_db = tovan::test::openEmptyStore(m_dir.filePath(QStringLiteral("hh.sqlite3")));
        m_db->createTable(Catalogue::get(QStringLiteral("Master.db")));
    }
    void cleanup() { m_db.reset(); }

    // Columns: the field, the date text format in force, the text written, the expected raw column
    // value (invalid meaning NULL), the text read back and the typed value read back.
    void textRoundTrip_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("readText");
        QTest::addColumn<QVariant>("typed");

        const QString us = QStringLiteral("MM/dd/yyyy");
        const QString intl = QStringLiteral("dd/MM/yyyy");
        const QString sold = QStringLiteral("Sold");
        const QString dob = QStringLiteral("DOB");
        const QString tub = QStringLiteral("tubid");
        const QString cost = QStringLiteral("Cost");
        const QString name = QStringLiteral("Name");
        const QString notes = QStringLiteral("Notes");

        // Boolean words are accepted in any letter case, stored as 1 or 0 and read back as "True"
        // or "False".
        QTest::newRow("boolean lower") << sold << us << QStringLiteral("true") << QVariant(1)
                                       << QStringLiteral("True") << QVariant(true);
        QTest::newRow("boolean upper") << sold << us << QStringLiteral("TRUE") << QVariant(1)
                                       << QStringLiteral("True") << QVariant(true);
        QTest::newRow("boolean mixed false") << sold << us << QStringLiteral("fALSe") << QVariant(0)
                                             << QStringLiteral("False") << QVariant(false);
        // Empty text stores NULL, never 0 or ''.
        QTest::newRow("boolean empty") << sold << us << QString() << QVariant() << QString() << QVariant();
        // Dates are stored as yyyy-MM-dd whatever the entry format, and read back in the current
        // format.
        QTest::newRow("date US") << dob << us << QStringLiteral("03/07/2024")
                                 << QVariant(QStringLiteral("2024-03-07")) << QStringLiteral("03/07/2024")
                                 << QVariant(QDate(2024, 3, 7));
        QTest::newRow("date day first")
            << dob << intl << QStringLiteral("07/03/2024") << QVariant(QStringLiteral("2024-03-07"))
            << QStringLiteral("07/03/2024") << QVariant(QDate(2024, 3, 7));
        // ISO text is accepted under the US format as well, and reads back as 12/31/2024.
        QTest::newRow("date ISO accepted")
            << dob << us << QStringLiteral("2024-12-31") << QVariant(QStringLiteral("2024-12-31"))
            << QStringLiteral("12/31/2024") << QVariant(QDate(2024, 12, 31));
        // One-digit month and day are accepted and come back zero-padded.
        QTest::newRow("date without leading zeros")
            << dob << us << QStringLiteral("3/7/2024") << QVariant(QStringLiteral("2024-03-07"))
            << QStringLiteral("03/07/2024") << QVariant(QDate(2024, 3, 7));
        QTest::newRow("date empty") << dob << us << QString() << QVariant() << QString() << QVariant();
        QTest::newRow("integer") << tub << us << QStringLiteral("12") << QVariant(12) << QStringLiteral("12")
                                 << QVariant(12);
        // Surrounding spaces are trimmed before the number is read.
        QTest::newRow("integer negative, spaces")
            << tub << us << QStringLiteral(" -4 ") << QVariant(-4) << QStringLiteral("-4") << QVariant(-4);
        QTest::newRow("number") << cost << us << QStringLiteral("3.5") << QVariant(3.5)
                                << QStringLiteral("3.5") << QVariant(3.5);
        // A whole number is stored as 12.0 but shown as "12", without ".0".
        QTest::newRow("number whole")
            << cost << us << QStringLiteral("12") << QVariant(12.0) << QStringLiteral("12") << QVariant(12.0);
        QTest::newRow("number tenth")
            << cost << us << QStringLiteral("0.1") << QVariant(0.1) << QStringLiteral("0.1") << QVariant(0.1);
        // The text form keeps all digits; QString::number's default 'g' form with six digits would
        // give 1.25e+06.
        QTest::newRow("number large, no exponent")
            << cost << us << QStringLiteral("1250000") << QVariant(1250000.0) << QStringLiteral("1250000")
            << QVariant(1250000.0);
        QTest::newRow("number empty") << cost << us << QString() << QVariant() << QString() << QVariant();
        QTest::newRow("text empty is NULL")
            << name << us << QString() << QVariant() << QString() << QVariant();
        const QString fifty(50, QChar(0xE9)); // é: 50 characters, 100 bytes
        // Width counts characters, not UTF-8 bytes: fifty é fill the 50-wide Name though they take
        // 100 bytes.
        QTest::newRow("text at width, non-ASCII")
            << name << us << fifty << QVariant(fifty) << fifty << QVariant(fifty);
        QString snakes;
        for (int i = 0; i < 50; ++i)
            snakes += QString::fromUtf8("\xF0\x9F\x90\x8D"); // outside the BMP: two UTF-16 units each
        // Fifty characters outside the BMP are 100 UTF-16 units yet still fit width 50, so width
        // counts code points, not QString length.
        QTest::newRow("text at width, surrogate pairs")
            << name << us << snakes << QVariant(snakes) << snakes << QVariant(snakes);
        const QString memo(5000, QLatin1Char('m'));
        // Notes takes 5000 characters without a TooLong error.
        QTest::newRow("memo has no width") << notes << us << memo << QVariant(memo) << memo << QVariant(memo);
    }

    void textRoundTrip() {
        QFETCH(QString, field);
        QFETCH(QString, dateFormat);
        QFETCH(QString, written);
        QFETCH(QVariant, stored);
        QFETCH(QString, readText);
        QFETCH(QVariant, typed);

        // The format is set before the write, so both setText and the read back use it.
        m_db->setDateTextFormat(dateFormat);
        Table t(*m_db, QStringLiteral("Master.db"));
        t.insert();
        t.setText(QStringLiteral("Id"), QStringLiteral("A1"));
        t.setText(field, written);
        t.post();

        // An invalid expected value means the column must be NULL; otherwise both sides are
        // compared as text.
        const QVariant raw = storedValue(field, QStringLiteral("A1"));
        if (stored.isValid()) {
            QVERIFY2(raw.isValid(), "expected a stored value, found NULL");
            QCOMPARE(raw.toString(), stored.toString());
        } else {
            QVERIFY2(!raw.isValid(), qPrintable(QStringLiteral("expected NULL, found ") + raw.toString()));
        }

        Table again(*m_db, QStringLiteral("Master.db"));
        // A second Table finds the row again, so the read back comes from what was posted, not
        // from the writing cursor's buffer.
        QVERIFY(again.locate(QStringLiteral("Id"), {QStringLiteral("A1")}));
        QCOMPARE(again.asText(field), readText);
        QCOMPARE(again.value(field), typed);
        // isNull is true exactly when the column holds NULL.
        QCOMPARE(again.isNull(field), !stored.isValid());
    }

    void refusedText_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // kind holds StoreError::Kind as an int; mentions lists text that each error message must
        // contain.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("mentions");

        const int conv = int(StoreError::Kind::Conversion);
        const int tooLong = int(StoreError::Kind::TooLong);
        QTest::newRow("boolean yes") << QStringLiteral("Sold") << QStringLiteral("yes") << conv
                                     << QStringList{QStringLiteral("Sold"), QStringLiteral("'yes'")};
        // "1" is refused although booleans are stored as 1: setText takes only the true/false
        // words.
        QTest::newRow("boolean 1") << QStringLiteral("Sold") << QStringLiteral("1") << conv
                                   << QStringList{QStringLiteral("Sold")};
        QTest::newRow("integer with letters")
            << QStringLiteral("tubid") << QStringLiteral("12abc") << conv
            << QStringList{QStringLiteral("tubid"), QStringLiteral("12abc")};
        QTest::newRow("integer with fraction") << QStringLiteral("tubid") << QStringLiteral("3.5") << conv
                                               << QStringList{QStringLiteral("tubid")};
        // 4294967296 is 2^32, beyond a 32-bit integer.
        QTest::newRow("integer beyond 32 bits") << QStringLiteral("tubid") << QStringLiteral("4294967296")
                                                << conv << QStringList{QStringLiteral("tubid")};
        // A comma as decimal separator is refused.
        QTest::newRow("number with comma")
            << QStringLiteral("Cost") << QStringLiteral("3,5") << conv << QStringList{QStringLiteral("Cost")};
        // 13 is not a month under MM/dd/yyyy; the message names the expected format.
        QTest::newRow("date month 13") << QStringLiteral("DOB") << QStringLiteral("13/01/2024") << conv
                                       << QStringList{QStringLiteral("DOB"), QStringLiteral("MM/dd/yyyy")};
        QTest::newRow("date words") << QStringLiteral("DOB") << QStringLiteral("yesterday") << conv
                                    << QStringList{QStringLiteral("DOB")};
        // TooLong messages name the table, the field and its width.
        QTest::newRow("text 51 of 50")
            << QStringLiteral("Name") << QString(51, QLatin1Char('n')) << tooLong
            << QStringList{QStringLiteral("master"), QStringLiteral("Name"), QStringLiteral("50")};
        QTest::newRow("ID 51 of 50") << QStringLiteral("Id") << QString(51, QLatin1Char('x')) << tooLong
                                     << QStringList{QStringLiteral("master"), QStringLiteral("Id"),
                                                    QStringLiteral("50")};
        // Sex is one character wide, so two letters are refused.
        QTest::newRow("sex 2 of 1") << QStringLiteral("Sex") << QStringLiteral("MF") << tooLong
                                    << QStringList{QStringLiteral("Sex"), QStringLiteral("1")};
    }

    // A refused write leaves the record as it was: nothing cut, nothing half-stored.
    void refusedText() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QStringList, mentions);

        // The record is posted first and then reopened for edit, so a refused write has an
        // existing value to leave alone.
        addAnimal(QStringLiteral("A1"));
        Table t(*m_db, QStringLiteral("Master.db"));
        QVERIFY(t.findKey(QStringLiteral("A1")));
        const QString before = t.asText(field);
        t.edit();
        try {
            t.setText(field, text);
            QFAIL("the text was accepted");
        } catch (const StoreError& e) {
            QCOMPARE(int(e.kind()), kind);
            for (const QString& m : mentions)
                QVERIFY2(e.message().contains(m), qPrintable(e.message() + QStringLiteral(" lacks ") + m));
        }
        // The edit buffer still holds the earlier value after the refusal, and posting it stores
        // that value on the one existing record.
        QCOMPARE(t.asText(field), before);
        t.post();
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM master")).toInt(), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Id FROM master")).toString(), QStringLiteral("A1"));
        // Converting the raw column with the same date format gives back the text read before the
        // refused write.
        QCOMPARE(FieldValue::toText(*t.layout().field(field), storedValue(field, QStringLiteral("A1")),
                                    m_db->dateTextFormat()),
                 before);
    }

    // setValue takes typed QVariants; columns are the field, the value given and the expected raw
    // column (invalid meaning NULL).
    void setValueByType_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");

        QTest::newRow("QDate to date") << QStringLiteral("DOB") << QVariant(QDate(2023, 11, 2))
                                       << QVariant(QStringLiteral("2023-11-02"));
        // An invalid QDate stores NULL.
        QTest::newRow("invalid QDate is empty") << QStringLiteral("DOB") << QVariant(QDate()) << QVariant();
        QTest::newRow("bool to boolean") << QStringLiteral("Dead") << QVariant(true) << QVariant(1);
        // A QString holding "False" is accepted by a boolean field and stored as 0.
        QTest::newRow("word to boolean")
            << QStringLiteral("Dead") << QVariant(QStringLiteral("False")) << QVariant(0);
        QTest::newRow("int to number") << QStringLiteral("Cost") << QVariant(7) << QVariant(7.0);
        // A whole double goes into an integer field as 3; a fraction is refused, see
        // fractionRefusedByIntegerField.
        QTest::newRow("whole double to integer") << QStringLiteral("tubid") << QVariant(3.0) << QVariant(3);
        QTest::newRow("null") << QStringLiteral("Name") << QVariant() << QVariant();
        // An empty QString stores NULL, the same as a null QVariant.
        QTest::newRow("empty string") << QStringLiteral("Name") << QVariant(QString()) << QVariant();
    }

    void setValueByType() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);

        Table t(*m_db, QStringLiteral("Master.db"));
        t.insert();
        t.setText(QStringLiteral("Id"), QStringLiteral("A1"));
        // Name starts as "before", so the Name rows show setValue replacing a value with NULL.
        t.setText(QStringLiteral("Name"), QStringLiteral("before"));
        t.setValue(field, value);
        t.post();
        const QVariant raw = storedValue(field, QStringLiteral("A1"));
        QCOMPARE(raw.isValid(), stored.isValid());
        if (stored.isValid())
            QCOMPARE(raw.toString(), stored.toString());
    }

    void fractionRefusedByIntegerField() {
        Table t(*m_db, QStringLiteral("Master.db"));
        t.insert();
        QVERIFY_THROWS_EXCEPTION(StoreError, t.setValue(QStringLiteral("tubid"), QVariant(3.5)));
        // An integer is not taken as a date either.
        QVERIFY_THROWS_EXCEPTION(StoreError, t.setValue(QStringLiteral("DOB"), QVariant(12)));
    }

    // The date format is read at each conversion: switching the US option changes the reading at once.
    void dateFormatFollowsTheSetting() {
        // The store opens with the US format.
        QCOMPARE(m_db->dateTextFormat(), QStringLiteral("MM/dd/yyyy"));
        Table t(*m_db, QStringLiteral("Master.db"));
        t.insert();
        t.setText(QStringLiteral("Id"), QStringLiteral("A1"));
        t.setText(QStringLiteral("DOB"), QStringLiteral("02/01/2022"));
        t.post();
        // Under MM/dd/yyyy, 02/01/2022 is 1 February.
        QCOMPARE(t.asDate(QStringLiteral("DOB")), QDate(2022, 2, 1));
        m_db->setDateTextFormat(QStringLiteral("dd/MM/yyyy"));
        // The same stored date is shown day first right after the switch, with no reload.
        QCOMPARE(t.asText(QStringLiteral("DOB")), QStringLiteral("01/02/2022"));
        t.edit();
        // The same text is now read day first, giving 2 January.
        t.setText(QStringLiteral("DOB"), QStringLiteral("02/01/2022"));
        t.post();
        QCOMPARE(t.asDate(QStringLiteral("DOB")), QDate(2022, 1, 2));
    }

    // Values left by other tools: an integer column holding a real, a boolean column holding text.
    void readsForeignStoredForms_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");

        QTest::newRow("integer held as real")
            << int(FieldType::Integer) << QVariant(4.0) << QStringLiteral("4");
        // A stored word "true" reads as "True".
        QTest::newRow("boolean held as word")
            << int(FieldType::Boolean) << QVariant(QStringLiteral("true")) << QStringLiteral("True");
        QTest::newRow("empty text held as ''") << int(FieldType::Text) << QVariant(QString()) << QString();
        // Date text that is not ISO comes back unchanged instead of raising an error.
        QTest::newRow("date not ISO kept as is")
            << int(FieldType::Date) << QVariant(QStringLiteral("soon")) << QStringLiteral("soon");
        QTest::newRow("number negative")
            << int(FieldType::Number) << QVariant(-0.25) << QStringLiteral("-0.25");
    }

    void readsForeignStoredForms() {
        QFETCH(int, type);
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        // The FieldDef is built here, so toText runs without a Table or database.
        FieldDef f{QStringLiteral("F"), FieldType(type), 10, false, {}};
        QCOMPARE(FieldValue::toText(f, stored, QStringLiteral("MM/dd/yyyy")), text);
    }

    void typedReads() {
        Table t(*m_db, QStringLiteral("Master.db"));
        t.insert();
        t.setText(QStringLiteral("Id"), QStringLiteral("A1"));
        t.setText(QStringLiteral("Name"), QStringLiteral("42"));
        t.setText(QStringLiteral("Cost"), QStringLiteral("2.5"));
        t.setText(QStringLiteral("Sold"), QStringLiteral("true"));
        t.post();
        // Name holds text, yet asInt converts "42".
        QCOMPARE(t.asInt(QStringLiteral("Name")), 42);
        QCOMPARE(t.asDouble(QStringLiteral("Cost")), 2.5);
        QCOMPARE(t.asInt(QStringLiteral("Cost")), 3); // rounds, never truncates a price
        QCOMPARE(t.asBool(QStringLiteral("Sold")), true);
        // Empty fields read as false, 0 and an invalid date rather than throwing.
        QCOMPARE(t.asBool(QStringLiteral("Dead")), false); // empty
        QCOMPARE(t.asInt(QStringLiteral("tubid")), 0);     // empty
        QVERIFY(!t.asDate(QStringLiteral("DOB")).isValid());
        // Id holds "A1", which is neither a number nor a date, so both reads throw instead of
        // returning 0.
        QVERIFY_THROWS_EXCEPTION(StoreError, t.asInt(QStringLiteral("Id")));
        QVERIFY_THROWS_EXCEPTION(StoreError, t.asDate(QStringLiteral("Id")));
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(FieldValueTest)
#include "FieldValueTest.moc"
