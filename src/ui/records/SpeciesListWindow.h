#pragma once

#include "records/SpeciesLists.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

// "Edit Species List": a navigator over the species rows with their fields, and the morphs of the
// current common name with Add and Delete. Opened from the morph look-up it is in record mode:
// limited to the record's common name, and double-clicking a morph hands it to the record and
// closes. Exists at most once and is released when closed.
class SpeciesListWindow : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Browse, Edit, Insert };

    // recordCommonName: the record's common name for record mode, nothing otherwise.
    SpeciesListWindow(app::Session& session, app::Prompter& prompter,
                      std::optional<QString> recordCommonName = std::nullopt, QWidget* parent = nullptr);
    ~SpeciesListWindow() override;

    // Shows the open one (raised, switched to the mode asked for) or a new one.
    static SpeciesListWindow* showOnce(app::Session& session, app::Prompter& prompter,
                                       std::optional<QString> recordCommonName = std::nullopt,
                                       QWidget* parent = nullptr);
    static SpeciesListWindow* current() { return s_open.data(); }

    bool recordMode() const { return m_recordCommonName.has_value(); }
    Mode mode() const { return m_mode; }

public slots:
    void first();
    void prior();
    void next();
    void last();
    void insertRow();
    void deleteRow();
    void editRow();
    bool postRow();
    void cancelRow();
    void refresh();
    void addMorph();
    void deleteMorph();
    // "Genes...": the selected morph's genes in their dialog.
    void editGenes();

signals:
    void morphChosen(const QString& morph);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setRecordMode(std::optional<QString> recordCommonName);
    void reload(qint64 keepRowid);
    void moveTo(int row);
    void showCurrent();
    void showMorphs();
    void updateButtons();
    void fieldEdited();
    void chooseMorph();
    const records::SpeciesLists::Species* currentRow() const;
    records::SpeciesLists::Species fieldValues() const;
    void report(const std::exception& e);

    static QPointer<SpeciesListWindow> s_open;
    app::Session& m_session;
    app::Prompter& m_prompter;
    records::SpeciesLists m_lists;
    std::optional<QString> m_recordCommonName;
    QList<records::SpeciesLists::Species> m_rows;
    int m_current = -1;
    Mode m_mode = Mode::Browse;
    bool m_quiet = false;

    QTableWidget* m_grid = nullptr;
    QList<QPair<QString, QLineEdit*>> m_fields;
    QList<QPushButton*> m_moveButtons;
    QPushButton* m_postButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QListWidget* m_morphs = nullptr;
    QLineEdit* m_morphBox = nullptr;
    QPushButton* m_addMorphButton = nullptr;
    QPushButton* m_deleteMorphButton = nullptr;
    QPushButton* m_genesButton = nullptr;
};

} // namespace tovan::ui
