#pragma once

#include "Database.h"
#include "FilterExpression.h"
#include "Statement.h"
#include "TableDef.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace tovan::store {

// A cursor over one table, opened by file name ("Master.db" -> table master): moves over the
// visible rows in key order (primary key order, else table order), reads and writes fields, and
// inserts, edits, posts and deletes one record at a time.
//
// Only the row ids of the visible rows are held (loaded on first use, so a range or filter set
// right after opening costs nothing extra); the current record is read by row id. Field positions
// are 0-based in the table's field order: the data model's field 1 is position 0.
class Table {
public:
    enum class State { Browse, Edit, Insert };
    using Hook = std::function<void(Table&)>;

    Table(Database& db, const QString& fileName);
    ~Table(); // a record still in Edit/Insert is cancelled
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    Database& database() const { return m_db; }
    QString fileName() const { return m_layout.fileName; }
    QString sqlName() const { return m_layout.sqlName; }
    const TableDef& layout() const { return m_layout; }
    int fieldCount() const { return int(m_layout.fields.size()); }
    int fieldIndex(const QString& name) const; // -1 when unknown
    State state() const { return m_state; }
    bool isModified() const { return m_modified; }

    // Moving. Each first posts a changed record (or drops an unchanged new one).
    void first();
    void last();
    void next();
    void prior();
    bool eof();
    bool bof();
    bool isEmpty() { return recordCount() == 0; }
    int recordCount();
    int recNo(); // 0-based position among the visible rows, -1 when there are none
    // Re-reads the visible rows, staying on the current record when it is still visible.
    void refresh();

    // Reading the current record (the edit buffer in Edit/Insert). No record reads as empty.
    QString asText(const QString& field);
    QString asText(int pos);
    QVariant value(const QString& field);
    QVariant value(int pos);
    int asInt(const QString& field);
    int asInt(int pos);
    double asDouble(const QString& field);
    double asDouble(int pos);
    QDate asDate(const QString& field);
    QDate asDate(int pos);
    bool asBool(const QString& field);
    bool asBool(int pos);
    bool isNull(const QString& field);
    bool isNull(int pos);

    // Writing needs Edit or Insert state. Refused values leave the buffer unchanged.
    void setText(const QString& field, const QString& text);
    void setText(int pos, const QString& text);
    void setValue(const QString& field, const QVariant& value);
    void setValue(int pos, const QVariant& value);

    // Changing.
    void insert(); // new record (range fields filled in), then the after-insert hook
    void edit();   // with no current record this starts a new one
    void post();   // before-post hook, write, after-post hook; duplicate key -> isDuplicateKey()
    void cancel();
    void remove();                                 // deletes the current record
    // Values in field order; missing ones stay empty. A refused record is dropped, not left in Insert.
    void appendRecord(const QVariantList& values);
    void emptyTable();                             // every row of the table, whatever the filter or range

    // Finds the first visible record whose fields ("Id", "report;pc") equal the values.
    bool locate(const QString& fields, const QVariantList& values, bool caseInsensitive = false);
    // Locate on the table's single-field key: the primary key, else its index (Master2's Id).
    bool findKey(const QVariant& value);

    // Records outside the filter are invisible to moving, counting and locating.
    void setFilter(const QString& text);
    void clearFilter();
    QString filter() const { return m_filter.text(); }

    // Only rows whose fields equal the values are visible: a detail following its master's record.
    // caseInsensitive compares as the NOCASE index on activity Id does.
    void setRange(const QStringList& fields, const QVariantList& values, bool caseInsensitive = false);
    void clearRange();

    void setBeforePost(Hook hook) { m_beforePost = std::move(hook); }
    void setAfterPost(Hook hook) { m_afterPost = std::move(hook); }
    void setAfterInsert(Hook hook) { m_afterInsert = std::move(hook); }

private:
    int checkedIndex(const QString& field) const;
    int checkedPos(int pos) const;
    const QVariant& stored(int pos);
    void requireWritable(int pos) const;
    void store(int pos, const QVariant& storedValue);

    void ensureLoaded();
    void ensureCurrent();
    void unload();
    void reload(qint64 keepRowid, int fallbackPos);
    bool fetch(qint64 rowid);
    bool fetchAhead(int pos);
    QVariantList rowValues(const Statement& st, int firstColumn) const;
    void forgetAhead() {
        m_ahead.clear();
        m_oneByOne = false;
    }
    void readCurrent();
    void setCurrentUnplaced(qint64 rowid);
    void clearCurrent();
    void checkBrowseMode(); // posts a changed record, drops an unchanged one
    QString visibleWhere(QVariantList& params) const;
    bool isVisible(qint64 rowid);
    bool sortsBefore(qint64 a, qint64 b);
    int insertionPoint(qint64 rowid);
    int positionOf(qint64 rowid);
    void placeAfterWrite(qint64 rowid);
    QStringList keyFields();

    Database& m_db;
    TableDef m_layout;
    QString m_table;   // quoted SQL name
    QString m_columns; // quoted field list, field order
    QString m_orderBy;

    FilterExpression m_filter;
    QStringList m_rangeFields;
    QVariantList m_rangeValues; // stored form
    bool m_rangeNoCase = false;

    // The row list is read only when moving or counting needs it: appending to, or finding a key
    // in, a large table then never reads every row id. Until then the current record is known by
    // row id alone and its place in the list is found when the list is read.
    bool m_loaded = false;
    QList<qint64> m_rowids; // visible rows in key order
    qint64 m_maxRowid = 0;
    int m_pos = -1; // in m_rowids, when loaded
    qint64 m_currentRowid = -1;
    bool m_eof = true;
    bool m_bof = true;
    QVariantList m_current; // stored values of the current row, all NULL when there is none
    QVariantList m_buffer;  // Edit/Insert
    qint64 m_editRowid = -1;
    QList<bool> m_changed; // fields written since edit()/insert()
    State m_state = State::Browse;
    bool m_modified = false;
    bool m_orderByRowid = true;
    QStringList m_keyFields;
    bool m_keyFieldsKnown = false;

    std::optional<StatementLease> m_fetch;
    std::optional<StatementLease> m_compare;
    std::optional<StatementLease> m_insert;
    std::optional<StatementLease> m_fetchBlock;

    // Rows read with their neighbours in one statement, by row id: a run of moves then reads the
    // file once per block instead of once per row. They stand only while this connection wrote
    // nothing and for a moment; a later move reads the file again, seeing other workstations'
    // changes as a row-by-row read does.
    QHash<qint64, QVariantList> m_ahead;
    qint64 m_aheadChanges = -1;
    QElapsedTimer m_aheadAge;
    bool m_movingBack = false;
    // A walk that writes between its moves (a list built while read) reads row by row: each write
    // would throw a block away unread.
    bool m_oneByOne = false;

    Hook m_beforePost;
    Hook m_afterPost;
    Hook m_afterInsert;
};

} // namespace tovan::store
