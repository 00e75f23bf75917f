#pragma once

#include "RenderedReport.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace tovan::store {
class Database;
}

namespace tovan::reports {

// A named parameter of a report file ({?Activity}, {?Animal}, {?DateRange}, {?StartDate},
// {?EndDate}), addressed by its index in the file (0 = first).
struct ParameterDefinition {
    enum class Kind { Text, Date, DateRange };
    int index = 0;
    QString name;          // without "{?" and "}"
    Kind kind = Kind::Text;
    QString prompt;        // the question shown to the keeper
    bool multiple = false; // several values may be chosen (an "in" list)
    QStringList defaultValues; // choices saved in the file
};

// The answer to one parameter prompt.
struct ParameterValue {
    QStringList values; // Text: one or several chosen values
    QDate from;         // Date: the date; DateRange: first day
    QDate to;           // DateRange: last day (inclusive)
};

// What one run hands to a loaded report.
struct RunInput {
    store::Database* db = nullptr;  // the data folder's store the tables are read from
    QString dataFolder;             // base folder + "Data/": pictures and other files beside the store
    bool ownSelection = true;       // true: the selection saved in the file applies
    QStringList formulaLines;       // joined into one selection formula when !ownSelection
    QMap<int, ParameterValue> parameters; // answered prompts by parameter index
    QString title;                  // the run's report title
    int orientation = 0;            // 0 default (the file's), 1 portrait, 2 landscape
    QDateTime printedAt;            // when the report is made ({PrintDate}, Today); empty: now
};

// A report file loaded by the engine. Throws ReportError (naming the file and, for syntax
// faults, the line and column) on any fault; a render never changes data.
class LoadedReport {
public:
    virtual ~LoadedReport() = default;
    virtual QString path() const = 0;
    virtual QList<ParameterDefinition> parameters() const = 0;
    virtual int subreportCount() const = 0;
    virtual RenderedReport render(const RunInput& input) const = 0;
};

// Loads report files. The runner holds one; tests may hand it a recording double.
class ReportEngine {
public:
    virtual ~ReportEngine() = default;
    virtual std::unique_ptr<LoadedReport> load(const QString& fullPath) const = 0;
};

} // namespace tovan::reports
