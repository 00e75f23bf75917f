#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace tovan::store {

namespace engine {
class Cursor;
}

class Database;

// One prepared SQL statement; values are always bound, never pasted into the text.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QVariant& value); // 1-based
    void bindAll(const QVariantList& values);
    bool next(); // steps; true while a row is available
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    bool isNull(int column) const;
    qint64 rowid(int column) const; // an integer column read without a QVariant
    // A query that changes nothing (the engine's own judgement of the compiled statement).
    bool isReadOnly() const;
    // Text after the first statement, other than blanks and semicolons.
    QString trailingText() const;

private:
    std::unique_ptr<engine::Cursor> m_cursor;
};

} // namespace tovan::store
