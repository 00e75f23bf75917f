#pragma once

#include "activity/ActivityEntry.h"
#include "activity/EntryFlags.h"

#include <QDialog>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tovan::activity {
class DefaultActivityDate;
}
namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

// "Record Activity" (TEnteractivity): enters, corrects or deletes one activity record of the
// animal shown on the main window. One window for the run, shown and hidden again; while it is
// shown the main window is disabled. Every decision is activity::ActivityEntry's.
class RecordActivityDialog : public QDialog {
    Q_OBJECT

public:
    RecordActivityDialog(app::Session& session, records::AnimalRecord& animal, app::Prompter& prompter,
                         QWidget* parent = nullptr);
    ~RecordActivityDialog() override;

    // The flags the session shares with the main window (until set, the window keeps its own).
    void shareFlags(activity::EntryFlags& flags);
    activity::EntryFlags& entryFlags() { return *m_flags; }
    // The date new records start with (today while none is set).
    void setDefaultDate(const activity::DefaultActivityDate* date) { m_defaultDate = date; }
    // The kinds and food lists read again (their windows closed).
    void reloadLists();

    void openNew();
    void openEdit(const QString& id, const QString& stamp);
    // A command setting the kind, as the keeper's choice would.
    void setKind(const QString& kind);
    // Live scanning: the scan entry box shown and focused.
    void showScanEntry();
    // Live scanning: OK pressed, as the keeper's click would; the follicle size to be scanned next.
    void pressOk();
    // A new record of the current animal with this kind, stored at once as OK would (a scanned
    // command or food label) without the window coming up. False when it was not stored.
    bool storeNow(const QString& kind);
    void focusFollicleSize();

    const activity::ActivityEntry& entry() const { return *m_entry; }

signals:
    // A record was stored, edited or deleted: the activity list reads the animal's records again.
    void stored();
    // OK made a clutch record: the main window may show it on the Clutch Data tab.
    void clutchCreated(const QString& femaleId, const QString& clutchId);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildFeeding();
    QWidget* buildMeasurements();
    QWidget* buildBreeding();
    QWidget* buildNumberKeys();
    void buildShortcuts();
    void connectBoxes();
    void dropScanDelimiter();

    QDate defaultDate() const;
    void showDateStyle();
    // Shows the entry's texts and switches; typed text flows back through the handlers.
    void sync();
    void finish(activity::ActivityEntry::Outcome outcome);
    activity::ActivityEntry::Box focusedBox() const;

    app::Session& m_session;
    records::AnimalRecord& m_animal;
    app::Prompter& m_prompter;
    activity::EntryFlags m_ownFlags;
    activity::EntryFlags* m_flags = &m_ownFlags;
    std::unique_ptr<activity::ActivityEntry> m_entry;
    const activity::DefaultActivityDate* m_defaultDate = nullptr;
    bool m_syncing = false;

    QLineEdit* m_id = nullptr;
    QDateEdit* m_date = nullptr;
    QComboBox* m_kind = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLineEdit* m_cost = nullptr;
    QGroupBox* m_feeding = nullptr;
    QComboBox* m_foodType = nullptr;
    QComboBox* m_foodState = nullptr;
    QLineEdit* m_foodQty = nullptr;
    QToolButton* m_qtyUp = nullptr;
    QToolButton* m_qtyDown = nullptr;
    QCheckBox* m_foodRefused = nullptr;
    QCheckBox* m_overNight = nullptr;
    QCheckBox* m_forceFeed = nullptr;
    QCheckBox* m_regurge = nullptr;
    QCheckBox* m_scented = nullptr;
    QGroupBox* m_measurements = nullptr;
    QLabel* m_weightLabel = nullptr;
    QLineEdit* m_weight = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLineEdit* m_length = nullptr;
    QLineEdit* m_pounds = nullptr;
    QLineEdit* m_oz = nullptr;
    QLabel* m_feetLabel = nullptr;
    QLineEdit* m_feet = nullptr;
    QLabel* m_inchesLabel = nullptr;
    QLineEdit* m_inches = nullptr;
    QPushButton* m_convert = nullptr;
    QWidget* m_follicle = nullptr;
    QLineEdit* m_follicleSize = nullptr;
    QGroupBox* m_breeding = nullptr;
    QWidget* m_maleArea = nullptr;
    QTableWidget* m_males = nullptr;
    QLabel* m_chosenMale = nullptr;
    QComboBox* m_maleMorph = nullptr;
    QCheckBox* m_sameSpecies = nullptr;
    QWidget* m_counts = nullptr;
    QLineEdit* m_eggsLaid = nullptr;
    QLineEdit* m_good = nullptr;
    QLineEdit* m_bad = nullptr;
    QLineEdit* m_questionable = nullptr;
    QLineEdit* m_clutchId = nullptr;
    QGroupBox* m_numberKeys = nullptr;
    QLineEdit* m_scan = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_postEdit = nullptr;
    QPushButton* m_delete = nullptr;
    QAction* m_postEditAction = nullptr;
};

} // namespace tovan::ui
