#pragma once

#include "records/SpeciesLists.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace tovan::app {
class Session;
}

namespace tovan::ui {

// "Species and Common Name Reference": the species list filtered by the start of a common name;
// double-clicking a row, or Enter on the current one, hands its species and common name to the
// animal record and closes.
// Modal over the window that opened it; released when closed, emitting closed() (the main window
// re-enables itself and runs Edit).
class SpeciesReferenceWindow : public QDialog {
    Q_OBJECT

public:
    explicit SpeciesReferenceWindow(app::Session& session, QWidget* parent = nullptr);
    ~SpeciesReferenceWindow() override;

public slots:
    void filter(const QString& commonNameStart);
    void choose(int row);

signals:
    void speciesChosen(const QString& species, const QString& commonName);
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    records::SpeciesLists m_lists;
    QList<records::SpeciesLists::Species> m_rows;
    QLineEdit* m_search;
    QTableWidget* m_grid;
};

} // namespace tovan::ui
