#pragma once

#include "store/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tovan::app {
class Prompter;
}

namespace tovan::csv {

struct CsvImportSummary {
    int tables = 0;
    qint64 rows = 0;
    int files = 0;
    QStringList ignored; // .csv files that name no table of ours
};

// The inverse of CsvExport: every "<table>.csv" in the folder replaces that table's rows, all in
// one transaction, so a refused file leaves the store as it was. Only a store without animals or
// activity records is filled. Throws std::runtime_error naming the file and line of a fault. A file
// that is not UTF-8 is read as Windows-1252 only after the prompter's Yes.
class CsvImport {
public:
    static CsvImportSummary importAll(store::Database& db, const QString& folder, app::Prompter& prompter,
                                      const std::function<void(int done, int total)>& progress = {});
};

} // namespace tovan::csv
