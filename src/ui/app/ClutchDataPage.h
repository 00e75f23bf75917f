#pragma once

#include "breeding/ShownClutch.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

class ClutchFieldBinder;

// The "Clutch Data" tab: the clutch record of the activity record current on the Activity tab
// (shown, edited with "Edit Clutch" ... "Save Clutch"), the animals generated from it, and the
// current animal's past reproductive history.
class ClutchDataPage : public QWidget {
    Q_OBJECT

public:
    // Column layouts, in the workstation folder.
    static QString hatchlingLayoutFile(); // "DBGrid3.ini"
    static QString historyLayoutFile();   // "DBGrid4.ini"

    ClutchDataPage(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                   QWidget* parent = nullptr);
    ~ClutchDataPage() override;

    // Refills the history grid (emptied for an animal whose sex selects no clutches);
    // a clutch of another animal gives way to the current animal's panel.
    void refreshHistory();
    // Written when the page goes; callable at shut-down too.
    void saveLayouts() const;

    const breeding::ShownClutch& clutch() const { return m_clutch; }

public slots:
    // The clutch of the activity record (femaleId, clutchId); an empty clutch ID shows the panel.
    // A clutch being edited is saved first.
    void showClutchOf(const QString& femaleId, const QString& clutchId);
    void editClutch();
    // True when stored (or nothing was being edited).
    bool saveClutch();
    // "SaveClutchInfo" (Ctrl+-): Save Clutch, then the Activity tab with the scanning box.
    void saveClutchInfo();
    // A scanned clutch label on hatch day: "Edit Clutch", the first pipping on this day, and the
    // focus on "Final Number Hatchlings" for the count scanned next.
    void startHatchDay(const QDate& day);
    // The shown clutch, its hatchlings and the history read again (after a generation).
    void rereadClutch();

signals:
    // Make this animal the main window's current one (only among its animals).
    void animalRequested(QString id);
    void activityTabRequested();
    void clutchTabRequested();
    // Make the activity record (Id, ClutchID) the current one on the Activity tab.
    void clutchActivityRequested(QString femaleId, QString clutchId);
    void scanningBoxRequested();
    void generateRequested();
    void printLabelRequested();
    // "Plan Pairing": the Pairing Planner on the clutch's parents (a sire not in the collection by
    // its morph), counted in the clutch's young.
    void planPairingRequested(QString sireId, QString sireMorph, QString damId, int young);

private:
    void build();
    QWidget* buildClutchFields(QWidget* parent);
    QTableView* makeGrid(const char* name, QStandardItemModel* model, QWidget* parent);
    void showShownClutch();
    void fillHatchlings();
    void showProjectedYoung();
    bool makeCurrent(const QString& id);
    void historyDoubleClicked(const QModelIndex& index);
    void hatchlingDoubleClicked(const QModelIndex& index);
    void restoreLayouts();
    bool eventFilter(QObject* watched, QEvent* event) override;

    app::Session* m_session = nullptr;
    app::Prompter& m_prompter;
    records::AnimalRecord& m_record;
    breeding::ShownClutch m_clutch;
    ClutchFieldBinder* m_binder = nullptr;

    QWidget* m_clutchArea = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_panelHeading = nullptr;
    QLabel* m_panelLine = nullptr;
    QGroupBox* m_eggGroup = nullptr;
    QGroupBox* m_liveGroup = nullptr;
    QWidget* m_sires = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_printLabel = nullptr;
    QPushButton* m_planPairing = nullptr;
    QLineEdit* m_projectedEggs = nullptr;
    QLineEdit* m_projectedLive = nullptr;
    QStandardItemModel* m_hatchModel = nullptr;
    QTableView* m_hatchGrid = nullptr;
    QStandardItemModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    bool m_hatchSized = false;
    bool m_historySized = false;
};

} // namespace tovan::ui
