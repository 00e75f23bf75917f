#pragma once

#include "ActivityRowStyle.h"
#include "store/Table.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace tovan::store {
class Database;
}

namespace tovan::activity {

// What the main window's activity list shows: the current animal's Activity.db records in key
// order (Id, Stamp), all of them or only the breeding kinds, with each row's colours and the
// details of a selected record.
//
// An animal can have thousands of records, so only the row ids are read when the animal changes;
// a row's fields are read when it is first asked for, stepping the cursor from the nearest of
// the current record, the first and the last, and kept until the list is read again.
class ActivityList {
public:
    struct Column {
        QString field;
        QString title;
        Qt::Alignment alignment;
    };
    // The list's columns, in order.
    static const QList<Column>& columns();

    struct Details {
        QString notes;
        bool regurge = false;
        bool forceFeed = false;
        bool overNight = false;
        bool foodRefused = false;
        bool scented = false;
        QString length;
        QString weight;
    };
    struct Key {
        QString id;
        QString stamp;
        QString clutchId; // the clutch a clutch record created, "" for none
        QString pairedWith; // the mate of a breeding record
        QString maleMorph;  // User2: the male's morph on a breeding record
    };

    explicit ActivityList(store::Database& db);

    // Shows the records of an animal ("" shows none). Reads the list again, also for the same animal.
    void show(const QString& animalId);
    void reread() { show(m_animalId); }
    QString animalId() const { return m_animalId; }

    // Only the breeding kinds. A view of this list only; reading it again keeps it.
    void setBreedingOnly(bool on);
    bool breedingOnly() const { return m_breedingOnly; }
    // The filter text that restricts the list to the breeding kinds.
    static QString breedingFilter();

    int count() const { return int(m_rows.size()); }
    // The text of a column (an index into columns()) of a row, as the table's text form gives it.
    QString text(int row, int column);
    ActivityRowStyle style(int row);
    Details details(int row);
    Key key(int row);

private:
    struct Row {
        QStringList values; // in m_fields order
    };
    const Row& row(int i);
    Row readCurrent();
    QString field(const Row& r, int f) const { return f >= 0 ? r.values.at(f) : QString(); }
    bool flag(const Row& r, int f) const { return field(r, f) == QLatin1String("True"); }

    store::Table m_table;
    QStringList m_fields; // what a row keeps: the columns, then the rest below
    QList<int> m_positions;  // of m_fields in the table, -1 when the file lacks the field
    int m_id, m_stamp, m_clutchId, m_pairedWith, m_maleMorph, m_notes, m_kind, m_regurge, m_forceFeed,
        m_overNight, m_refused, m_scented, m_length, m_weight;
    QString m_animalId;
    bool m_breedingOnly = false;
    QList<std::optional<Row>> m_rows;
};

} // namespace tovan::activity
