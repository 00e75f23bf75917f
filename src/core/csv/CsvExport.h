#pragma once

#include "store/Database.h"

#include <QString>
#include <functional>

namespace tovan::csv {

struct CsvExportSummary {
    int tables = 0;
    qint64 rows = 0;
    int files = 0; // pictures and other stored bytes written beside the tables
};

// Writes every table of the store as "<table>.csv" (UTF-8, a header row of the field names, values
// as stored: dates yyyy-mm-dd, logicals 0/1) into a new or empty folder; stored bytes (photos)
// go to "files/" beside them, the cell naming the file. Throws std::runtime_error.
class CsvExport {
public:
    static constexpr const char* FilesFolder = "files";
    static CsvExportSummary exportAll(store::Database& db, const QString& folder,
                                      const std::function<void(int done, int total)>& progress = {});
};

} // namespace tovan::csv
