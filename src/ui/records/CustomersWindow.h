#pragma once

#include "AddressWindow.h"

#include <QPointer>

namespace tovan::app {
class Session;
}

namespace tovan::ui {

// "Customers": one customer at a time, the navigator, Save and New, and the File menu (New,
// Delete, Close). Closing saves a customer being edited. Exists at most once and is released when
// closed.
class CustomersWindow : public AddressWindow {
    Q_OBJECT

public:
    CustomersWindow(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    ~CustomersWindow() override;

    static CustomersWindow* showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    static CustomersWindow* current() { return s_open.data(); }

protected:
    void updateView() override;

private:
    static QPointer<CustomersWindow> s_open;
    QPushButton* m_save;
};

} // namespace tovan::ui
