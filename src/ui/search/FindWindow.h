#pragma once

#include "search/AnimalSearch.h"

#include <QMainWindow>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableView;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

class AnimalSearchModel;

// The Find window: animals narrowed by name, sex and year of birth, searched by typing the start of
// an ID or a name. Created once and shown again; choosing a row emits animalChosen and closes.
class FindWindow : public QMainWindow {
    Q_OBJECT

public:
    FindWindow(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    ~FindWindow() override;

    // Layout files in the workstation folder.
    static QString gridLayoutFile();   // "V47GLDBSortGrid1.ini"
    static QString layoutSection();    // "Find" in WIN.INI

public slots:
    // What showing does: reload the name list, run the search, empty the search box and focus it.
    // Showing calls it; the main window may call it to take in changed data while the window is open.
    void refresh();
    // The animal of the current row, then close (an empty grid just closes).
    void selectAnimal();

signals:
    void animalChosen(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void restoreLayout();
    void saveLayout();
    void reloadFilterList(bool keepText);
    void runSearch();
    void searchEdited(const QString& text);
    void moveTo(int row);
    search::SearchCriteria criteria() const;
    search::FindChoices choices() const;
    QString settingsPath(const QString& name) const;

    app::Session& m_session;
    app::Prompter& m_prompter;
    search::AnimalSearch m_search;
    AnimalSearchModel* m_model = nullptr;

    QTableView* m_grid = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QComboBox* m_filterList = nullptr;
    QButtonGroup* m_sort = nullptr;
    QButtonGroup* m_sex = nullptr;
    QButtonGroup* m_filterType = nullptr;
    QCheckBox* m_yearCheck = nullptr;
    QSpinBox* m_yearBox = nullptr;

    QString m_searchText; // the search box's last accepted text
    bool m_quiet = false; // set while controls are filled in code, so they do not search
};

} // namespace tovan::ui
