#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::store {
class Database;
}

namespace tovan::setup {

// The per-computer printer settings of the report groups (reports.db). Rows with an empty Pc are
// the templates, one per group; each computer works on its own copy of every template.
class ReportSettings {
public:
    enum class Choice { Printer, Orientation, Preview };

    struct Row {
        qint64 rowid = 0;
        QString report;
        QString printer;
        QString orientation;
        QString preview;
    };

    explicit ReportSettings(store::Database& db) : m_db(db) {}

    // Adds, for each template whose group this computer has no row for yet, a copy with Pc set to
    // the computer's name. One transaction; returns the number of rows added.
    int copyTemplates(const QString& computer);
    // This computer's rows, in the order they were added.
    QList<Row> rowsFor(const QString& computer);
    // Writes one choice of one row at once.
    void set(qint64 rowid, Choice choice, const QString& text);

    static QString fieldOf(Choice choice);
    static QStringList orientations(); // "orPortrait", "orLandscape"
    static QStringList previews();     // "Yes", "No"

private:
    store::Database& m_db;
};

} // namespace tovan::setup
