#pragma once

#include "ScanRows.h"
#include "ScanVocabulary.h"
#include "racks/RackMaintenance.h"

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
// parsing goes on. Only reads: the rows and the racks' chores are returned for the run to write.
class StationParser {
public:
    using Progress = std::function<void(int done, int total)>;
    struct Chore {
        QString rackId;
        racks::RackMaintenance::Chore chore;
        bool operator==(const Chore&) const = default;
    };
    struct Result {
        QList<ScanRow> rows; // Num from 2, in the order they were made
        QStringList log;
        QList<Chore> chores; // done today on a rack line
    };

    // The scanner's text as lines: CR LF, CR alone and LF each end one.
    static QStringList splitLines(const QString& text);
    static QStringList splitLines(const QStringList& lines);

    StationParser(store::Database& db, ScanVocabulary vocabulary, QString station);

    Result parse(const QStringList& lines, const Progress& progress = {});

    // The breeding sheet: one row per non-empty line with its first nine characters, Qty 1.
    static QList<ScanRow> sheetRows(const QStringList& lines, const ScanVocabulary& vocabulary,
                                    const QString& station);

    // The line format in a sentence or two, with this data folder's delimiter.
    static QString formatHint(const ScanVocabulary& vocabulary);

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
    QStringList m_lines;
    QSet<int> m_consumed; // lines taken as a male
    QList<ScanRow> m_rows;
    QHash<QString, QList<int>> m_rowsOf; // animal code -> its rows in order
    QStringList m_log;
    QList<Chore> m_chores;
};

} // namespace tovan::scanning
