#pragma once

#include <QHash>
#include <QString>

namespace tovan::store::engine {

// The store's SQL as PostgreSQL must read it. Our SQL is written as SQLite reads it; what the two
// read differently is rewritten here:
//  - parameters `?` and `?N` become `$N`;
//  - identifiers are kept in lower case on the server (tables are made so), quoted ones included,
//    so `Id`, `ID` and `"Id"` name one column as they do in SQLite;
//  - `x COLLATE NOCASE` becomes `tovan_nocase(x) COLLATE "C"`: SQLite's NOCASE folds ASCII letters
//    only and then compares bytes, and so does that;
//  - `a LIKE b` compares as SQLite's LIKE does (ASCII letters in either case, no escape character);
//  - a lone INSERT reports the row key of what it wrote (SQLite's last insert rowid).
struct PgStatementText {
    QString text;
    int parameters = 0;
    bool returnsRowKey = false;   // RETURNING rowid was added
    bool mentionsRowKey = false;  // the query names rowid itself (else a server's row key stays out of *)
    bool readOnly = false;        // a query that cannot write, as far as its words tell
    QString trailing;             // text after the first statement
    QHash<QString, QString> spellings; // lower-case identifier -> as the query spelled it
};

PgStatementText translateForPostgres(const QString& sql);

} // namespace tovan::store::engine
