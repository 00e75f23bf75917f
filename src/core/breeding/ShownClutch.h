#pragma once

#include "ClutchRecord.h"

#include <QString>
#include <optional>

namespace tovan::store {
class Database;
}

namespace tovan::breeding {

// The clutch on the main window's "Clutch Data" tab: the clutch record of the current activity
// record, which explanatory panel covers the tab when there is none, and its edit ("Edit Clutch"
// ... "Save Clutch"). Fields are read and written by their Clutch.DB names, as text; they change
// only while the clutch is being edited.
class ShownClutch {
public:
    enum class Panel {
        None,             // a clutch (or at least a clutch ID) to show
        NoClutchActivity, // the current activity record has no ClutchID
        FemaleRecords,    // a male's or an unsexed animal's tab
    };
    struct Saved {
        bool stored = false;
        QString refusal; // shown to the keeper; the edit was abandoned and the record read again
    };

    static QString panelHeading(Panel panel);
    static QString panelLine(Panel panel);
    static QString notEditingMessage();

    explicit ShownClutch(store::Database& db) : m_db(db) {}

    // Shows the clutch of the activity record (femaleId, clutchId); animalSex is the current
    // animal's Sex. An edit in progress is dropped: the caller saves it first.
    void show(const QString& femaleId, const QString& clutchId, const QString& animalSex);
    // Reads the shown clutch again from the store.
    void reread();

    QString femaleId() const { return m_femaleId; }
    QString clutchId() const { return m_clutchId; }
    const std::optional<ClutchRecord>& record() const { return m_record; }
    Panel panel() const { return m_panel; }
    bool eggGroupEnabled() const;
    bool liveGroupEnabled() const;
    bool editing() const { return m_editing; }

    // The field's text: dates in the store's date text format, "True"/"False", "" when empty.
    QString text(const QString& field) const;
    bool isEditable(const QString& field) const;
    // Width of a text field (0: no limit).
    int widthOf(const QString& field);

    // Starts the edit; false when no clutch record is shown.
    bool edit();
    // Writes typed text into the edited clutch. Returns why it was refused (nothing changed):
    // not editing, a field the tab does not edit, not a whole number >= 0, not a date, too long.
    std::optional<QString> setText(const QString& field, const QString& text);
    // A date field's date (invalid when empty or not a date field) and the date picker's write.
    QDate date(const QString& field) const;
    std::optional<QString> setDate(const QString& field, const QDate& date);
    // Stores the edited fields. A clutch without ClutchID is refused unless a record rewrite is in
    // progress. Engine errors throw StoreError and keep the edit as it was.
    Saved save(bool rewrite = false);
    void cancel();

private:
    store::Database& m_db;
    QString m_femaleId;
    QString m_clutchId;
    QString m_sex;
    std::optional<ClutchRecord> m_record;
    Panel m_panel = Panel::NoClutchActivity;
    bool m_editing = false;
};

} // namespace tovan::breeding
