#pragma once

#include "app/SettingsFiles.h"
#include "records/CollectionFilter.h"
#include "store/TableDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace tovan::store {
class Database;
class Statement;
} // namespace tovan::store

namespace tovan::search {

// Item numbers as fs.ini keeps them.
enum class SortOrder { ById = 0, ByName = 1 };
enum class FilterType { SpeciesName = 0, CommonName = 1 };
enum class SexFilter { ShowAll = 0, Male = 1, Female = 2, Unsexed = 3 };

// The two choices the Find window keeps between runs.
struct FindChoices {
    SortOrder sort = SortOrder::ById;
    FilterType filterType = FilterType::SpeciesName;
    bool operator==(const FindChoices&) const = default;
};

struct SearchCriteria {
    SortOrder sort = SortOrder::ById;
    FilterType filterType = FilterType::SpeciesName;
    QString listText; // species or common name; AnimalSearch::showAll() for none
    SexFilter sex = SexFilter::ShowAll;
    bool yearOn = false;
    int year = 0; // 1000 to 9999 when yearOn
};

// What the search box does with an edit: the text it keeps and the row to move to (-1: stay).
struct IncrementalStep {
    QString text;
    int row = -1;
    bool operator==(const IncrementalStep&) const = default;
};

// The Find window's query: animals narrowed by name, sex and year of birth, in ID or name order,
// under the main window's collection filter. Only the row ids and the two search keys are read at
// once; whole rows are read when asked for, so a large collection costs one narrow query.
class AnimalSearch {
public:
    explicit AnimalSearch(store::Database& db);
    ~AnimalSearch();
    AnimalSearch(const AnimalSearch&) = delete;
    AnimalSearch& operator=(const AnimalSearch&) = delete;

    static QString showAll(); // "Show All"

    // "Show All", then the first column of the distinct name pairs in that column's order.
    QStringList filterList(FilterType type);

    // Replaces the result. Throws std::invalid_argument for a year outside 1000..9999.
    void run(const SearchCriteria& criteria, const records::CollectionFilter& collection);
    // Drops the result and the open statement.
    void close();

    int rowCount() const { return int(m_rows.size()); }
    SortOrder sortOrder() const { return m_sort; }
    QString id(int row) const;
    QString name(int row) const;
    // Master's fields in their order, then Master2's; a name Master already has gets "_1".
    QStringList columnNames() const { return m_columnNames; }
    // The row's fields as text in columnNames() order; empty texts when the animal has gone since.
    QStringList rowTexts(int row);

    // First row whose Id (by ID) or Name (by name) starts with text, ignoring case; -1 when none.
    int firstMatch(const QString& text) const;
    // The search box after an edit from `before` to `after`: an empty box goes to the first row; a
    // text no row starts with is taken back to `before` when characters were added, and the grid
    // stays where it was.
    IncrementalStep incremental(const QString& before, const QString& after) const;

    // fs.ini in the program folder; written as "0" and "0" when missing. A line that is not 0 or 1
    // reads as 0.
    static FindChoices readChoices(const app::SettingsFiles& files);
    // Throws std::runtime_error when the file cannot be written.
    static void writeChoices(const app::SettingsFiles& files, const FindChoices& choices);

private:
    struct Row {
        qint64 master = 0;
        qint64 master2 = 0;
        bool hasMaster2 = false;
        QString id;
        QString name;
    };
    void prepareRowReader();

    store::Database& m_db;
    SortOrder m_sort = SortOrder::ById;
    QList<Row> m_rows;
    QList<store::FieldDef> m_fields; // Master's then Master2's
    int m_masterFieldCount = 0;
    QStringList m_columnNames;
    std::unique_ptr<store::Statement> m_rowReader;
};

} // namespace tovan::search
