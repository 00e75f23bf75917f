#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace tovan::app {
class SettingsFiles;
}
namespace tovan::store {
class Database;
}

namespace tovan::breeding {

// The clutch records window's list: every Clutch.DB record joined with its female's Master.db
// record, ordered by the clutch date, over a date range (both ends included) and optionally only
// the females of one species or one common name. Values are bound, never written into the query.
class ClutchList {
public:
    enum class FilterType { SpeciesName, CommonName };

    struct Query {
        QDate from; // invalid: no lower end
        QDate to;   // invalid: no upper end
        FilterType type = FilterType::SpeciesName;
        QString value; // empty or "Show All": no filter
    };
    struct Grid {
        QStringList columns; // the clutch's fields, then the female's ("Master." before a name both have)
        QList<QStringList> rows;
        int femaleIdColumn = 0;
        int clutchIdColumn = 0;
    };

    static QString showAll(); // "Show All"
    static QString rangeFile(); // "cdate1.ini" in the program folder

    // The window's dates when it opens: a year up to today (28 February a year before a 29th),
    // replaced by the two lines of cdate1.ini when they hold dates in the date form.
    static std::pair<QDate, QDate> openingRange(const app::SettingsFiles& files, const QString& dateFormat,
                                                const QDate& today);
    static void saveRange(const app::SettingsFiles& files, const QString& dateFormat, const QDate& from,
                          const QDate& to);

    explicit ClutchList(store::Database& db) : m_db(db) {}

    Grid read(const Query& query);
    // "Show All" and the values of the type found among the animals, in the order of the two
    // static queries the window uses.
    QStringList filterValues(FilterType type);

private:
    store::Database& m_db;
};

} // namespace tovan::breeding
