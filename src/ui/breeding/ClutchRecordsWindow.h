#pragma once

#include "breeding/ClutchList.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QRadioButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::reports {
class ReportJob;
}

namespace tovan::ui {

class MainReports;

// "Clutch Records" (F8): every clutch over a date range, optionally of one species or common
// name, the animals generated from the selected one, jumps into the main window, labels for a
// clutch's animals, and deleting a clutch record that lost its activity record. At most one.
class ClutchRecordsWindow : public QMainWindow {
    Q_OBJECT

public:
    // What the main window does for the window: make the clutch (or the animal) current there;
    // false when the animal is not among the main window's animals.
    struct MainWindowHooks {
        std::function<bool(const QString& femaleId, const QString& clutchId)> openClutch;
        std::function<bool(const QString& id)> openAnimal;
        std::function<void()> clutchesChanged;
    };

    static QString clutchGridLayoutFile();     // "clutchGLDBSortGrid1.ini"
    static QString hatchlingGridLayoutFile();  // "clutchDBGrid1.ini"

    static ClutchRecordsWindow* showOnce(app::Session& session, app::Prompter& prompter, MainReports& reports,
                                         MainWindowHooks hooks, QWidget* parent);
    ~ClutchRecordsWindow() override;

    void refresh();
    void deleteRecord();
    void printLabels(bool freedom);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ClutchRecordsWindow(app::Session& session, app::Prompter& prompter, MainReports& reports,
                        MainWindowHooks hooks, QWidget* parent);
    void buildMenus();
    void loadFilterValues();
    void fillHatchlings();
    // The grid's columns fit what it holds; from then on its widths are the keeper's to keep.
    void sizeToContents(QTableView* grid);
    QStringList hatchlingIds() const;
    int selectedRow() const; // in the model's rows, -1 when none
    void clutchDoubleClicked();
    void hatchlingDoubleClicked();
    breeding::ClutchList::FilterType filterType() const;

    app::Session& m_session;
    app::Prompter& m_prompter;
    MainReports& m_reports;
    MainWindowHooks m_hooks;
    std::unique_ptr<reports::ReportJob> m_job;
    breeding::ClutchList::Grid m_grid;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QRadioButton* m_bySpecies = nullptr;
    QRadioButton* m_byCommonName = nullptr;
    QComboBox* m_filter = nullptr;
    QStandardItemModel* m_clutchModel = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QTableView* m_clutches = nullptr;
    QStandardItemModel* m_hatchModel = nullptr;
    QTableView* m_hatchlings = nullptr;
    bool m_loading = false;
    QSet<QTableView*> m_sized; // grids whose widths were restored or fitted to rows: saved at close

    static QPointer<ClutchRecordsWindow> s_open;
};

} // namespace tovan::ui
