#pragma once

#include "activity/ActivityList.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

class ActivityTableModel;
class FieldBinder;

// The main window's "Activity" tab: the current animal's activity records, the details of the
// selected one, the breeding-only box and the animal's feed interval.
class ActivityPage : public QWidget {
    Q_OBJECT

public:
    static QString layoutFile(); // "ACTgridv47DBGrid1.ini" in the workstation folder

    ActivityPage(app::Session& session, app::Prompter& prompter, FieldBinder& binder, QWidget* parent = nullptr);

    // Reads the animal's records ("" shows none) and moves to the last one.
    void showAnimal(const QString& animalId);
    // Reads the same animal's records again and moves to the last one.
    void reread() { showAnimal(m_list.animalId()); }
    void moveToLast();
    // Makes the record that created this clutch current; false when the list has none.
    bool selectClutch(const QString& clutchId);
    // The column layout is written here at shut-down and read when the page is made.
    void saveLayout() const;
    // Opening a record for editing needs the Record Activity window; until one listens the
    // raw-edit button stays disabled.
    void setEditAvailable(bool available);
    // "Use Colors In Activity Grid" switched in the setup window.
    void setColours(bool on);

    QTableView* grid() const { return m_grid; }

signals:
    void editRequested(QString id, QString stamp);
    // A quick-post button: the Record Activity window opens on the current animal with this kind.
    void quickPostRequested(QString kind);
    // The record the list stands on ("" when none): the clutch tab shows its clutch.
    void currentRecordChanged(QString id, QString clutchId);
    // "Plan Pairing": the Pairing Planner on the animal and the mate of its breeding record.
    void planPairingRequested(QString id, QString mateId, QString mateMorph);

private:
    void breedingOnlyClicked(bool on);
    bool changeList(const std::function<void()>& change);
    void showDetails();
    void requestEdit();
    void restoreLayout();
    QWidget* buildQuickPost(QWidget* parent);

    app::Session& m_session;
    app::Prompter& m_prompter;
    activity::ActivityList m_list;
    ActivityTableModel* m_model;
    QTableView* m_grid;
    QCheckBox* m_breedingOnly;
    QPushButton* m_rawEdit;
    QPushButton* m_planPairing = nullptr;
    activity::ActivityList::Key m_pair; // the current record's
    QWidget* m_quickPost = nullptr;
    QPlainTextEdit* m_notes;
    QCheckBox* m_regurge;
    QCheckBox* m_forceFeed;
    QCheckBox* m_overNight;
    QCheckBox* m_foodRefused;
    QCheckBox* m_scented;
    QLineEdit* m_length;
    QLineEdit* m_weight;
};

} // namespace tovan::ui
