#pragma once

#include "genetics/PairingPlanner.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

class MainReports;

// "Pairing Planner" (Breeding menu): a sire and a dam of one common name, each an animal of the
// collection or a typed morph, and the young they should give, worked out as they are chosen;
// with a clutch size, the number of each to expect. Print runs the "Pairing Plan" report on the
// pairing shown. At most one.
class PairingPlannerWindow : public QWidget {
    Q_OBJECT

public:
    static PairingPlannerWindow* showOnce(app::Session& session, app::Prompter& prompter,
                                          MainReports& reports, QWidget* parent);
    static PairingPlannerWindow* current() { return s_open.data(); }
    ~PairingPlannerWindow() override;

    // Opens on a pair: the dam by ID, the sire by ID or (a male not in the collection) by morph.
    void showPair(const QString& sireId, const QString& sireMorph, const QString& damId, int goodEggs);
    const std::optional<genetics::PairingPlanner::Plan>& plan() const { return m_plan; }

public slots:
    void workOut();
    void print();

private:
    PairingPlannerWindow(app::Session& session, app::Prompter& prompter, MainReports& reports,
                         QWidget* parent);
    void fillSpecies();
    void fillParents();
    void parentChosen(QComboBox* box, QLineEdit* morph);
    void selectParent(QComboBox* box, QLineEdit* morph, const QString& id, const QString& typed);

    static QPointer<PairingPlannerWindow> s_open;
    app::Session& m_session;
    app::Prompter& m_prompter;
    MainReports& m_reports;
    genetics::PairingPlanner m_planner;
    std::optional<genetics::PairingPlanner::Plan> m_plan;
    bool m_quiet = false;
    QComboBox* m_species = nullptr;
    QComboBox* m_sire = nullptr;
    QLineEdit* m_sireMorph = nullptr;
    QComboBox* m_dam = nullptr;
    QLineEdit* m_damMorph = nullptr;
    QSpinBox* m_eggs = nullptr;
    QTableWidget* m_outcomes = nullptr;
    QLabel* m_notes = nullptr;
    QPushButton* m_print = nullptr;
};

} // namespace tovan::ui
