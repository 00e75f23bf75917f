#pragma once

#include <QString>
#include <QTextStream>

namespace tovan::store {
class Database;
}

// Today's pick list on the bench collection and on a copy of it with every animal's history
// doubled (kept in `folder`/double between runs), each beside plain SQL doing the same.
void benchPickLists(QTextStream& out, tovan::store::Database& db, const QString& folder);
