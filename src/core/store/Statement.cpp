/*
 * Wraps one cursor that the database's connection prepares for the SQL text. The Statement alone
 * owns that cursor for its lifetime, and every call is forwarded to it. Values reach the SQL only
 * through bind, which takes a 1-based index.
 */
#include "Statement.h"

#include "Database.h"
#include "engine/Connection.h"

namespace tovan::store {

Statement::Statement(Database& db, const QString& sql) : m_cursor(db.connection().prepare(sql)) {}
Statement::~Statement() = default;

void Statement::bind(int index, const QVariant& value) { m_cursor->bind(index, value); }

// Binds the list in order: value 0 goes to placeholder 1, value 1 to placeholder 2, and so on.
void Statement::bindAll(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool Statement::next() { return m_cursor->next(); }
void Statement::reset() { m_cursor->reset(); }
int Statement::columnCount() const { return m_cursor->columnCount(); }
QString Statement::columnName(int column) const { return m_cursor->columnName(column); }
QVariant Statement::value(int column) const { return m_cursor->value(column); }
bool Statement::isNull(int column) const { return m_cursor->isNull(column); }
qint64 Statement::rowid(int column) const { return m_cursor->integer(column); }
bool Statement::isReadOnly() const { return m_cursor->isReadOnly(); }
QString Statement::trailingText() const { return m_cursor->trailingText(); }

} // namespace tovan::store
