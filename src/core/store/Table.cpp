/*
 * Presents one store table as a cursor over its records in key order, with a current record, a
 * browse, edit or insert state, and an edit buffer. The row ids visible under the range and the
 * filter are read into m_rowids only when first needed. Field values come from a one-row fetch or
 * from the m_ahead block, which is read again when the database's change count moves or the block
 * grows old. post inserts the buffer, or updates only the fields that were written. It then puts
 * the row back into the list by binary search, using SQLite's own ordering. Moving, filtering and
 * ranging first post or cancel any pending change through checkBrowseMode.
 */
#include "Table.h"

#include "Database.h"
#include "FieldValue.h"
#include "Statement.h"
#include "StoreError.h"

#include <algorithm>

namespace tovan::store {

namespace {

// Text and Memo are the types where an empty string also counts as an empty field.
bool isTextual(const FieldDef& f) {
    return f.type == FieldType::Text || f.type == FieldType::Memo;
}

// Rows read in one statement when moving; a keeper's next press comes later than this and reads
// the file again.
constexpr int aheadRows = 64;
// Age in milliseconds after which a block read ahead is read again, even if no change count moved.
constexpr qint64 aheadMs = 250;

bool isAscii(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 128; });
}

// "field = value" as SQL, with an empty value meaning an empty field.
QString equalsSql(const FieldDef& f, const QVariant& stored, bool caseInsensitive, QVariantList& params) {
    const QString col = quoteIdentifier(f.name);
    // An invalid stored value is the empty case: for text both NULL and '' match, and other types
    // match only NULL. No parameter is added then, which keeps params aligned with the '?' marks.
    if (!stored.isValid())
        return isTextual(f) ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col)
                            : col + QLatin1String(" IS NULL");
    params << stored;
    if (!caseInsensitive || !isTextual(f))
        return col + QLatin1String(" = ?");
    // NOCASE can use the NOCASE indexes but folds ASCII only; other text needs the full folding.
    if (isAscii(stored.toString()))
        return col + QLatin1String(" = ? COLLATE NOCASE");
    // The same fold is applied to both sides, so the column and the value are compared in one
    // folded form.
    return QStringLiteral("tovan_fold(%1) = tovan_fold(?)").arg(col);
}

} // namespace

// Builds the column list, the ORDER BY clause and two prepared statements once per table. Fields
// are used in layout order everywhere, so rowValues and the insert's bindAll rely on positions
// matching m_layout.fields.
Table::Table(Database& db, const QString& fileName) : m_db(db), m_layout(db.layout(fileName)) {
    m_table = quoteIdentifier(m_layout.sqlName);
    QStringList cols, marks;
    for (const FieldDef& f : m_layout.fields) {
        cols << quoteIdentifier(f.name);
        marks << QStringLiteral("?");
    }
    m_columns = cols.join(QLatin1String(", "));
    QStringList order;
    for (const QString& k : m_layout.primaryKey)
        order << quoteIdentifier(k);
    // With no primary key the order is rowid alone, which lets sortsBefore compare ids as numbers.
    m_orderByRowid = order.isEmpty();
    // rowid last keeps rows with equal (or NULL) keys in one stable order
    order << QStringLiteral("rowid");
    m_orderBy = order.join(QLatin1String(", "));
    m_fetch.emplace(db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_columns, m_table)));
    m_insert.emplace(db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(m_table, m_columns, marks.join(QLatin1String(", ")))));
    // Starts with one invalid value per field and no rows read; reload runs only when a method
    // first needs the list.
    clearCurrent();
}

Table::~Table() = default;

int Table::fieldIndex(const QString& name) const {
    return m_layout.fieldIndex(name);
}

int Table::checkedIndex(const QString& field) const {
    const int i = m_layout.fieldIndex(field);
    if (i < 0)
        throw StoreError(StoreError::Kind::NotFound,
                         QStringLiteral("Field %1 not found in table %2").arg(field, m_layout.sqlName));
    return i;
}

int Table::checkedPos(int pos) const {
    if (pos < 0 || pos >= fieldCount())
        throw StoreError(
            StoreError::Kind::NotFound,
            QStringLiteral("Table %1 has no field at position %2").arg(m_layout.sqlName).arg(pos));
    return pos;
}

// ---- loading and position ----

void Table::clearCurrent() {
    m_current = QVariantList(fieldCount());
}

void Table::ensureLoaded() {
    if (m_loaded)
        return;
    const qint64 keep = m_currentRowid; // a record posted or found before the rows were read
    reload(keep, 0);
    // If the kept record is still visible, it stays current with neither end flag set. Otherwise
    // the walk begins at the top, and eof is set only for an empty list.
    if (keep >= 0 && m_currentRowid == keep) {
        m_bof = m_eof = false;
    } else {
        m_bof = true;
        m_eof = m_rowids.isEmpty();
    }
}

// A new filter or range starts again at the first record, read when first needed.
void Table::unload() {
    forgetAhead();
    m_loaded = false;
    m_rowids.clear();
    m_pos = -1;
    m_currentRowid = -1;
    clearCurrent();
}

// Reading a field needs a current record, not the whole row list.
void Table::ensureCurrent() {
    if (!m_loaded && m_currentRowid < 0)
        ensureLoaded();
}

QString Table::visibleWhere(QVariantList& params) const {
    QStringList parts;
    // Range conditions come first and then the filter, and params receive values in the same order
    // as the '?' marks appear.
    for (int i = 0; i < m_rangeFields.size(); ++i)
        parts << equalsSql(*m_layout.field(m_rangeFields.at(i)), m_rangeValues.at(i), m_rangeNoCase, params);
    if (!m_filter.isEmpty()) {
        parts << m_filter.sql();
        params << m_filter.params();
    }
    // TRUE keeps the WHERE clause valid when nothing restricts the rows.
    return parts.isEmpty() ? QStringLiteral("TRUE") : parts.join(QLatin1String(" AND "));
}

void Table::reload(qint64 keepRowid, int fallbackPos) {
    QVariantList params;
    const QString where = visibleWhere(params);
    // Any block read ahead is dropped, because the new list may hold other rows.
    forgetAhead();
    m_rowids.clear();
    m_maxRowid = 0;
    // A range (a detail record, an animal's activities) is read whole in the same statement; a
    // whole table or a filter only by row id.
    const bool wholeRows = !m_rangeFields.isEmpty();
    {
        const StatementLease st = m_db.prepare(
            QStringLiteral("SELECT rowid%1 FROM %2 WHERE %3 ORDER BY %4")
                .arg(wholeRows ? QString(QStringLiteral(", ") + m_columns) : QString(), m_table, where, m_orderBy));
        st->bindAll(params);
        // The change count and the age are taken before stepping, so rows a range puts into
        // m_ahead count as a fresh block.
        m_aheadChanges = m_db.totalChanges();
        m_aheadAge.start();
        while (st->next()) {
            const qint64 id = st->rowid(0);
            m_rowids << id;
            m_maxRowid = std::max(m_maxRowid, id);
            if (wholeRows)
                m_ahead.insert(id, rowValues(*st, 1));
        }
    }
    m_loaded = true;
    // The kept row's place is used if that row is still listed. Otherwise fallbackPos is clamped:
    // position 12 in a list now holding 5 rows becomes 4.
    int pos = keepRowid >= 0 ? int(m_rowids.indexOf(keepRowid)) : -1;
    if (pos < 0)
        pos = std::clamp(fallbackPos, 0, int(m_rowids.size()) - 1);
    m_pos = m_rowids.isEmpty() ? -1 : pos;
    // Both end flags are set only when the list is empty.
    m_bof = m_eof = m_rowids.isEmpty();
    readCurrent();
}

bool Table::fetch(qint64 rowid) {
    (*m_fetch)->bind(1, rowid);
    bool found = false;
    // Both paths reset the statement so the next fetch can bind again; an exception is rethrown
    // after its reset.
    try {
        found = (*m_fetch)->next();
        if (found) {
            // m_current is overwritten only when the row exists. On false it keeps its old values,
            // and the callers clear or skip it.
            for (int c = 0; c < fieldCount(); ++c)
                m_current[c] = (*m_fetch)->value(c);
        }
    } catch (...) {
        (*m_fetch)->reset();
        throw;
    }
    // reset at once: a statement left open holds a read lock against other workstations
    (*m_fetch)->reset();
    return found;
}

// firstColumn skips leading columns such as the row id: with firstColumn 1, field 0 is read from
// column 1.
QVariantList Table::rowValues(const Statement& st, int firstColumn) const {
    QVariantList row(fieldCount());
    for (int c = 0; c < fieldCount(); ++c)
        row[c] = st.value(c + firstColumn);
    return row;
}

// Reads the row at pos with the next rows in moving order (the previous ones moving back), all in
// one statement.
bool Table::fetchAhead(int pos) {
    // pos must be a valid index into m_rowids; callers pass m_pos only while it is not negative.
    const qint64 rowid = m_rowids.at(pos);
    // A write counted by the database since a block was read sets m_oneByOne. While it stays set,
    // reads go one row at a time through fetch and no block is kept.
    if (!m_ahead.isEmpty() && m_aheadChanges != m_db.totalChanges())
        m_oneByOne = true;
    if (m_oneByOne) {
        m_ahead.clear();
        return fetch(rowid);
    }
    // A new block is read when there is none, when it is older than 250 ms, or when it lacks the
    // wanted row.
    if (m_ahead.isEmpty() || m_aheadAge.elapsed() > aheadMs || !m_ahead.contains(rowid)) {
        // Moving forward, the block starts at pos; moving back, it ends at pos. For example, pos
        // 100 backwards gives rows 37 to 100, and pos 10 backwards gives 0 to 63. The end is
        // capped at the list's size.
        const int from = m_movingBack ? std::max(0, pos - aheadRows + 1) : pos;
        const int to = std::min(int(m_rowids.size()), from + aheadRows);
        m_ahead.clear();
        if (to - from == 1)
            return fetch(rowid); // one row (a detail record): no block
        // Prepared once, on first use, with the numbered marks ?1 to ?64, and kept for later
        // blocks.
        if (!m_fetchBlock) {
            QStringList marks;
            for (int i = 1; i <= aheadRows; ++i)
                marks << QStringLiteral("?%1").arg(i);
            m_fetchBlock.emplace(m_db.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                                                  .arg(m_columns, m_table, marks.join(QLatin1String(", ")))));
        }
        Statement& st = **m_fetchBlock;
        m_aheadChanges = m_db.totalChanges();
        m_aheadAge.start();
        try {
            for (int i = from; i < to; ++i)
                st.bind(i - from + 1, m_rowids.at(i));
            while (st.next())
                m_ahead.insert(st.rowid(0), rowValues(st, 1));
        } catch (...) {
            st.reset();
            m_ahead.clear();
            throw;
        }
        // reset at once: a statement left open holds a read lock against other workstations
        st.reset();
    }
    // A row absent from the block was not found by the IN query. False lets readCurrent drop it
    // from the list.
    const auto it = m_ahead.constFind(rowid);
    if (it == m_ahead.constEnd())
        return false;
    m_current = *it;
    return true;
}

void Table::readCurrent() {
    // Tries the row at m_pos. If that row is gone, it is dropped, and the row now at that place,
    // or the new last row, is tried, until one reads or the list is empty.
    while (m_pos >= 0) {
        if (fetchAhead(m_pos)) {
            m_currentRowid = m_rowids.at(m_pos);
            return;
        }
        // deleted by another workstation since the rows were read
        m_rowids.removeAt(m_pos);
        if (m_pos >= m_rowids.size())
            m_pos = int(m_rowids.size()) - 1;
    }
    m_currentRowid = -1;
    clearCurrent();
}

// Sets the current record by id without a place in the list, for use while the rows have not been
// read.
void Table::setCurrentUnplaced(qint64 rowid) {
    if (fetch(rowid)) {
        m_currentRowid = rowid;
    } else {
        m_currentRowid = -1;
        clearCurrent();
    }
}

bool Table::isVisible(qint64 rowid) {
    // With no range and no filter every row is visible, so no query is needed.
    if (m_rangeFields.isEmpty() && m_filter.isEmpty())
        return true;
    // The row id is the first parameter because 'rowid = ?' comes before the visible conditions in
    // the query.
    QVariantList params{rowid};
    const QString where = visibleWhere(params);
    return m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND %2").arg(m_table, where), params)
        .isValid();
}

// Lets SQLite's own ORDER BY decide, so collations and NULLs sort exactly as the row list does.
bool Table::sortsBefore(qint64 a, qint64 b) {
    // Equal ids never sort before each other, which keeps the binary search's lower bound exact
    // for the row itself.
    if (a == b)
        return false;
    if (m_orderByRowid)
        return a < b;
    if (!m_compare)
        m_compare.emplace(m_db.prepare(
            QStringLiteral("SELECT rowid FROM %1 WHERE rowid IN (?1, ?2) ORDER BY %2 LIMIT 1").arg(m_table, m_orderBy)));
    (*m_compare)->bind(1, a);
    (*m_compare)->bind(2, b);
    // If the query finds neither row, firstRow stays a, and a counts as sorting first.
    qint64 firstRow = a;
    try {
        if ((*m_compare)->next())
            firstRow = (*m_compare)->value(0).toLongLong();
    } catch (...) {
        (*m_compare)->reset();
        throw;
    }
    (*m_compare)->reset();
    return firstRow == a;
}

// Binary search over the row list: a few lookups by row id instead of re-reading a large table.
int Table::insertionPoint(qint64 rowid) {
    // Lower bound: the first place whose row does not sort before rowid. With rows sorting as A,
    // B, D and C written, the result is 2.
    int lo = 0;
    int hi = int(m_rowids.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (sortsBefore(m_rowids.at(mid), rowid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int Table::positionOf(qint64 rowid) {
    const int at = insertionPoint(rowid);
    if (at < m_rowids.size() && m_rowids.at(at) == rowid)
        return at;
    // another workstation changed keys since the rows were read
    return int(m_rowids.indexOf(rowid));
}

// Called by post with the written row id. A table whose rows were never read only refetches that
// row as current.
void Table::placeAfterWrite(qint64 rowid) {
    if (!m_loaded) {
        setCurrentUnplaced(rowid);
        return;
    }
    const int was = m_pos;
    int old = -1;
    // An edited row is looked for first at the current place, then anywhere in the list. An
    // inserted id at or below m_maxRowid may already be listed, so it is removed first to avoid
    // listing it twice.
    if (m_state == State::Edit)
        old = (was >= 0 && was < m_rowids.size() && m_rowids.at(was) == rowid) ? was
                                                                               : int(m_rowids.indexOf(rowid));
    else if (rowid <= m_maxRowid)
        old = int(m_rowids.indexOf(rowid)); // a row id freed by another workstation and used again
    if (old >= 0)
        m_rowids.removeAt(old);
    m_maxRowid = std::max(m_maxRowid, rowid);
    // A visible row goes to its sorted place and becomes current; readCurrent then reads its
    // values.
    if (isVisible(rowid)) {
        m_pos = insertionPoint(rowid);
        m_rowids.insert(m_pos, rowid);
    } else {
        // the record left the filter or range: stay where it was
        m_pos = m_rowids.isEmpty() ? -1 : std::clamp(was, 0, int(m_rowids.size()) - 1);
    }
    m_bof = m_eof = m_rowids.isEmpty();
    readCurrent();
}

// ---- moving ----

void Table::checkBrowseMode() {
    // A pending change is posted if any field was written, else dropped, before the position
    // moves.
    if (m_state == State::Browse)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void Table::first() {
    checkBrowseMode();
    if (m_loaded)
        forgetAhead(); // a new walk reads the file again
    ensureLoaded();
    m_movingBack = false;
    m_pos = m_rowids.isEmpty() ? -1 : 0;
    readCurrent();
    // bof is set after readCurrent, so first reports the beginning even while a row is current.
    m_bof = true;
    m_eof = m_rowids.isEmpty();
}

void Table::last() {
    checkBrowseMode();
    if (m_loaded)
        forgetAhead(); // a new walk reads the file again
    ensureLoaded();
    m_movingBack = true;
    // An empty list gives -1, and readCurrent then clears the current record.
    m_pos = int(m_rowids.size()) - 1;
    readCurrent();
    m_eof = true;
    m_bof = m_rowids.isEmpty();
}

void Table::next() {
    checkBrowseMode();
    ensureLoaded();
    m_movingBack = false;
    // At the last row, next keeps the record and the place as they are and only sets eof.
    if (m_pos + 1 < m_rowids.size()) {
        ++m_pos;
        readCurrent();
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void Table::prior() {
    checkBrowseMode();
    ensureLoaded();
    m_movingBack = true;
    if (m_pos > 0) {
        --m_pos;
        readCurrent();
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

// eof, bof, recordCount and recNo all read the row list first, so asking any of them loads the
// table.
bool Table::eof() {
    ensureLoaded();
    return m_eof;
}

bool Table::bof() {
    ensureLoaded();
    return m_bof;
}

int Table::recordCount() {
    ensureLoaded();
    return int(m_rowids.size());
}

int Table::recNo() {
    ensureLoaded();
    return m_pos;
}

// Without a row list, only the current record is read again. Otherwise the list is reread, keeping
// the current record, or failing that its position.
void Table::refresh() {
    checkBrowseMode();
    if (!m_loaded) {
        if (m_currentRowid >= 0)
            setCurrentUnplaced(m_currentRowid);
        return;
    }
    reload(m_currentRowid, m_pos);
}

// ---- reading ----

const QVariant& Table::stored(int pos) {
    // In edit or insert mode, reads come from the buffer, so values just set are seen before
    // posting.
    checkedPos(pos);
    if (m_state != State::Browse)
        return m_buffer.at(pos);
    ensureCurrent();
    return m_current.at(pos);
}

QString Table::asText(int pos) {
    return FieldValue::toText(m_layout.fields.at(checkedPos(pos)), stored(pos), m_db.dateTextFormat());
}
QString Table::asText(const QString& field) {
    return asText(checkedIndex(field));
}

QVariant Table::value(int pos) {
    return FieldValue::toValue(m_layout.fields.at(checkedPos(pos)), stored(pos));
}
QVariant Table::value(const QString& field) {
    return value(checkedIndex(field));
}

int Table::asInt(int pos) {
    return FieldValue::toInt(m_layout.sqlName, m_layout.fields.at(checkedPos(pos)), stored(pos),
                             m_db.dateTextFormat());
}
int Table::asInt(const QString& field) {
    return asInt(checkedIndex(field));
}

double Table::asDouble(int pos) {
    return FieldValue::toDouble(m_layout.sqlName, m_layout.fields.at(checkedPos(pos)), stored(pos),
                                m_db.dateTextFormat());
}
double Table::asDouble(const QString& field) {
    return asDouble(checkedIndex(field));
}

QDate Table::asDate(int pos) {
    return FieldValue::toDate(m_layout.sqlName, m_layout.fields.at(checkedPos(pos)), stored(pos),
                              m_db.dateTextFormat());
}
QDate Table::asDate(const QString& field) {
    return asDate(checkedIndex(field));
}

bool Table::asBool(int pos) {
    return FieldValue::toBool(m_layout.sqlName, m_layout.fields.at(checkedPos(pos)), stored(pos),
                              m_db.dateTextFormat());
}
bool Table::asBool(const QString& field) {
    return asBool(checkedIndex(field));
}

// An invalid value, a null value and an empty string all count as null.
bool Table::isNull(int pos) {
    const QVariant& v = stored(pos);
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}
bool Table::isNull(const QString& field) {
    return isNull(checkedIndex(field));
}

// ---- writing ----

void Table::requireWritable(int pos) const {
    // A bad position throws NotFound before the mode is checked.
    checkedPos(pos);
    if (m_state == State::Browse)
        throw StoreError(QStringLiteral("Table %1 is not in edit or insert mode").arg(m_layout.sqlName));
}

// Marking the field changed is what lets post update only the written fields.
void Table::store(int pos, const QVariant& storedValue) {
    m_buffer[pos] = storedValue;
    m_changed[pos] = true;
    m_modified = true;
}

void Table::setText(int pos, const QString& text) {
    requireWritable(pos);
    store(pos, FieldValue::fromText(m_layout.sqlName, m_layout.fields.at(pos), text, m_db.dateTextFormat()));
}
void Table::setText(const QString& field, const QString& text) {
    setText(checkedIndex(field), text);
}

void Table::setValue(int pos, const QVariant& value) {
    requireWritable(pos);
    store(pos,
          FieldValue::fromValue(m_layout.sqlName, m_layout.fields.at(pos), value, m_db.dateTextFormat()));
}
void Table::setValue(const QString& field, const QVariant& value) {
    setValue(checkedIndex(field), value);
}

// ---- changing ----

void Table::insert() {
    checkBrowseMode();
    // The buffer starts all invalid, with nothing marked changed. Range values are placed without
    // marking, so an insert where only they are filled is not modified, and moving away cancels
    // it.
    m_buffer = QVariantList(fieldCount());
    m_changed = QList<bool>(fieldCount(), false);
    // a new detail row belongs to the master record the range follows
    for (int i = 0; i < m_rangeFields.size(); ++i)
        m_buffer[fieldIndex(m_rangeFields.at(i))] = m_rangeValues.at(i);
    m_state = State::Insert;
    m_modified = false;
    // The hook runs after the state is Insert, so it may set fields through setValue or setText.
    if (m_afterInsert)
        m_afterInsert(*this);
}

void Table::edit() {
    if (m_state != State::Browse)
        return;
    ensureCurrent();
    // another workstation may have changed the row since it was read, or deleted it
    if (m_currentRowid >= 0 && !fetch(m_currentRowid)) {
        unload();
        throw StoreError(
            StoreError::Kind::NotFound,
            QStringLiteral("The record of table %1 was deleted by another user").arg(m_layout.sqlName));
    }
    // With no current record, edit starts an insert instead.
    if (m_currentRowid < 0) {
        insert();
        return;
    }
    m_editRowid = m_currentRowid;
    m_buffer = m_current;
    m_changed = QList<bool>(fieldCount(), false);
    m_state = State::Edit;
    m_modified = false;
}

void Table::post() {
    if (m_state == State::Browse)
        return;
    // The hook runs before the required-field check, so it may fill required fields.
    if (m_beforePost)
        m_beforePost(*this);
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDef& f = m_layout.fields.at(i);
        // A required field fails when invalid or when its text is empty: 0 passes, but '' does
        // not.
        if (f.required && (!m_buffer.at(i).isValid() || m_buffer.at(i).toString().isEmpty()))
            throw StoreError(
                QStringLiteral("Field value required: %1 of table %2").arg(f.name, m_layout.sqlName));
    }
    qint64 rowid = -1;
    if (m_state == State::Insert) {
        try {
            (*m_insert)->bindAll(m_buffer);
            (*m_insert)->next();
        } catch (...) {
            (*m_insert)->reset();
            throw;
        }
        (*m_insert)->reset();
        // The new row's id comes from the database's last insert on this connection.
        rowid = m_db.lastInsertRowId();
    } else {
        rowid = m_editRowid;
        QStringList sets;
        QVariantList params;
        for (int i = 0; i < fieldCount(); ++i) {
            // only what was written: other fields may have been changed by another workstation
            if (!m_changed.at(i))
                continue;
            sets << quoteIdentifier(m_layout.fields.at(i).name) + QLatin1String(" = ?");
            params << m_buffer.at(i);
        }
        // An edit that wrote no field issues no UPDATE, but the row is still placed again below.
        if (!sets.isEmpty()) {
            params << rowid;
            m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                          .arg(m_table, sets.join(QLatin1String(", "))),
                      params);
        }
    }
    // Runs while the state is still Edit or Insert, because placeAfterWrite uses that state to
    // find the row's old place.
    placeAfterWrite(rowid);
    m_state = State::Browse;
    m_modified = false;
    m_buffer.clear();
    m_changed.clear();
    if (m_afterPost)
        m_afterPost(*this);
}

void Table::cancel() {
    m_state = State::Browse;
    m_modified = false;
    m_buffer.clear();
    m_changed.clear();
}

void Table::remove() {
    // Removing during an insert only discards the unposted record; nothing is deleted from the
    // file.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is dropped, not posted, before the delete.
    cancel();
    ensureLoaded();
    if (m_pos < 0)
        throw StoreError(StoreError::Kind::NotFound,
                         QStringLiteral("Table %1 has no record to delete").arg(m_layout.sqlName));
    // Deletes by the row id at the current place. The same index then holds the next row, or the
    // new last row when the deleted row was last.
    m_db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_table), {m_rowids.at(m_pos)});
    m_rowids.removeAt(m_pos);
    if (m_pos >= m_rowids.size())
        m_pos = int(m_rowids.size()) - 1;
    m_bof = m_eof = m_rowids.isEmpty();
    readCurrent();
}

// Values fill fields from position 0, and fewer values than fields leave the rest unset. Any
// failure cancels the insert before the exception goes on.
void Table::appendRecord(const QVariantList& values) {
    if (values.size() > fieldCount())
        throw StoreError(QStringLiteral("Table %1 has %2 fields, %3 values given")
                             .arg(m_layout.sqlName)
                             .arg(fieldCount())
                             .arg(values.size()));
    insert();
    try {
        for (int i = 0; i < values.size(); ++i)
            setValue(i, values.at(i));
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

// After the DELETE the table counts as loaded with no rows, so no reload follows and both end
// flags are set.
void Table::emptyTable() {
    cancel();
    m_db.exec(QStringLiteral("DELETE FROM %1").arg(m_table));
    m_rowids.clear();
    m_loaded = true;
    m_pos = -1;
    m_currentRowid = -1;
    m_bof = m_eof = true;
    clearCurrent();
}

// ---- finding ----

bool Table::locate(const QString& fields, const QVariantList& values, bool caseInsensitive) {
    // Field names are split at ';', as in 'Species;Name' with two values; empty parts are skipped
    // and each name is trimmed.
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.isEmpty() || names.size() != values.size())
        throw StoreError(QStringLiteral("Locate on %1 in table %2: %3 fields but %4 values")
                             .arg(fields, m_layout.sqlName)
                             .arg(names.size())
                             .arg(values.size()));
    checkBrowseMode();
    QVariantList params;
    // The visible conditions come first, so only a row the table shows can match.
    QStringList conds{visibleWhere(params)};
    for (int i = 0; i < names.size(); ++i) {
        const FieldDef& f = m_layout.fields.at(checkedIndex(names.at(i).trimmed()));
        QVariant v;
        try {
            v = FieldValue::fromValue(m_layout.sqlName, f, values.at(i), m_db.dateTextFormat());
        } catch (const StoreError& e) {
            // A value too long for its field cannot match any row, so locate returns false rather
            // than throwing.
            if (e.kind() == StoreError::Kind::TooLong)
                return false; // wider than the field: no row can hold it
            throw;
        }
        conds << equalsSql(f, v, caseInsensitive, params);
    }
    // The record is read with its row id: one read of the file.
    qint64 rowid = -1;
    QVariantList row;
    {
        const StatementLease st =
            m_db.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                             .arg(m_columns, m_table, conds.join(QLatin1String(" AND ")), m_orderBy));
        st->bindAll(params);
        if (!st->next())
            return false;
        rowid = st->rowid(0);
        row = rowValues(*st, 1);
    }
    // When the list has not been read yet, the found row simply becomes current without a place.
    if (!m_loaded) {
        m_currentRowid = rowid;
        m_current = row;
        return true;
    }
    const int pos = positionOf(rowid);
    // A row not in the list gives false and leaves the current record as it was.
    if (pos < 0)
        return false;
    m_pos = pos;
    m_bof = m_eof = false;
    m_currentRowid = rowid;
    m_current = row;
    return true;
}

QStringList Table::keyFields() {
    if (m_keyFieldsKnown)
        return m_keyFields;
    // Worked out once per Table and cached; later calls return the same list.
    m_keyFields = m_layout.primaryKey;
    if (m_keyFields.isEmpty()) {
        // no primary key (Master2): the table's index, as the store has it
        for (const QString& column : m_db.firstIndexColumns(m_layout.sqlName)) {
            const FieldDef* f = m_layout.field(column);
            // A column not in the layout keeps the index's own name.
            m_keyFields << (f ? f->name : column);
        }
    }
    m_keyFieldsKnown = true;
    return m_keyFields;
}

bool Table::findKey(const QVariant& value) {
    const QStringList keys = keyFields();
    if (keys.size() != 1)
        throw StoreError(QStringLiteral("Table %1 has no single-field key").arg(m_layout.sqlName));
    // A key of two or more fields, or of none, cannot be searched with one value.
    return locate(keys.first(), {value});
}

void Table::setFilter(const QString& text) {
    // parse first: a malformed filter leaves the table as it was
    FilterExpression parsed = FilterExpression::parse(text, m_layout, m_db.dateTextFormat());
    checkBrowseMode();
    m_filter = parsed;
    // The rows are dropped, so the next read starts at the first record under the new filter.
    unload();
}

void Table::clearFilter() {
    setFilter(QString());
}

void Table::setRange(const QStringList& fields, const QVariantList& values, bool caseInsensitive) {
    if (fields.size() != values.size())
        throw StoreError(QStringLiteral("Range on table %1: %2 fields but %3 values")
                             .arg(m_layout.sqlName)
                             .arg(fields.size())
                             .arg(values.size()));
    QStringList names;
    QVariantList stored;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& f = m_layout.fields.at(checkedIndex(fields.at(i)));
        names << f.name;
        // Each value is converted before any state changes, so a conversion error leaves the old
        // range in place.
        stored << FieldValue::fromValue(m_layout.sqlName, f, values.at(i), m_db.dateTextFormat());
    }
    checkBrowseMode();
    m_rangeFields = names;
    m_rangeValues = stored;
    m_rangeNoCase = caseInsensitive;
    unload();
}

void Table::clearRange() {
    // Empty lists pass the count check and remove every range condition.
    setRange({}, {});
}

} // namespace tovan::store
