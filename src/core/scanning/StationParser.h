#pragma once

#include "ScanRows.h"
#include "ScanVocabulary.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>

namespace tovan::store {
class Database;
}

namespace tovan::scanning {

// Turns a station's collected lines into scan rows: refusal batches, rack lines over every coded
// tub (with the racks' water, substrate and spot-clean dates), animal lines with their state
// words, morph key, weights, counts and the male on the next line. Problems go to the log and
// parsing goes on. Runs in the caller's transaction; the rows are returned, not stored.
class StationParser {
public:
    using Progress = std::function<void(int done, int total)>;
    struct Result {
        QList<ScanRow> rows; // Num from 2, in the order they were made
        QStringList log;
    };

    StationParser(store::Database& db, ScanVocabulary vocabulary, QString station, QDate today);

    Result parse(const QStringList& lines, const Progress& progress = {});

    // The breeding sheet: one row per non-empty line with its first nine characters, Qty 1.
    static QList<ScanRow> sheetRows(const QStringList& lines, const ScanVocabulary& vocabulary,
                                    const QString& station);

    static QString noActivityMessage(const QString& code);
    static QString noGramsMessage(const QString& code);
    static QString noRackMessage(const QString& rackCode);
    static QString uncodedAnimalMessage(const QString& animalId, const QString& rackId);
    static QString unreadableMessage(const QString& code, const QString& text);

private:
    struct Line {
        QString code;
        QString fstate;
        QString refu;
        QString mmorph;
        QString male;
        bool rack = false;
        int index = 0; // in the lines after the refusal batches, for the male on the next one
    };

    QStringList withRefusalBatches(const QStringList& lines, const Progress& progress, int total);
    void animalLine(const QString& text, int index);
    void rackLine(const QString& text, int index);
    QString takeStateWords(QString& text, QString& fstate) const;
    // Handles the commands of `text` one by one; false when the rest of the line was used.
    void commands(QString text, Line& line);
    void command(const QString& word, QString& rest, Line& line);
    void findMale(Line& line);
    int addRow(const Line& line, const QString& act, int qty);
    static int wholeNumber(const QString& text, bool* ok = nullptr);

    store::Database& m_db;
    ScanVocabulary m_vocabulary;
    QString m_station;
    QDate m_today;
    QStringList m_lines;
    QSet<int> m_consumed; // lines taken as a male
    QList<ScanRow> m_rows;
    QHash<QString, QList<int>> m_rowsOf; // animal code -> its rows in order
    QStringList m_log;
};

} // namespace tovan::scanning
