#pragma once

#include "records/CageTypes.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

// "Cage Types": the list of cage and tub types, a text box to add one, Remove and Close. Closing
// writes Data/cages.ini (staying open when it cannot) and releases the window. Exists at most once.
class CageTypesWindow : public QWidget {
    Q_OBJECT

public:
    CageTypesWindow(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    ~CageTypesWindow() override;

    static CageTypesWindow* showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    static CageTypesWindow* current() { return s_open.data(); }

public slots:
    void addType();
    void removeSelected();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fill();

    static QPointer<CageTypesWindow> s_open;
    app::Prompter& m_prompter;
    records::CageTypes m_types;
    QListWidget* m_view;
    QLineEdit* m_box;
};

} // namespace tovan::ui
