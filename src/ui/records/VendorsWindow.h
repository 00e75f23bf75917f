#pragma once

#include "AddressWindow.h"
#include "reports/run/ReportJob.h"

#include <QPointer>

namespace tovan::app {
class Session;
}

namespace tovan::ui {

// "Vendors": one vendor at a time with its kinds, the navigator, New, Edit, Save, Cancel, the
// File menu (with Delete) and "View Vendor List". While it is open its parent (the main window)
// takes no input. Exists at most once and is released when closed.
class VendorsWindow : public AddressWindow {
    Q_OBJECT

public:
    VendorsWindow(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    ~VendorsWindow() override;

    static VendorsWindow* showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    static VendorsWindow* current() { return s_open.data(); }
    static QString note() {
        return QStringLiteral(
            "Did you know: you can right click on any source field to see your list of animal vendor names?");
    }

protected:
    void updateView() override;

private:
    void viewVendorList();

    static QPointer<VendorsWindow> s_open;
    app::Session& m_session;
    reports::ReportJob m_job{QStringLiteral("vendors")}; // its own: previews at normal size
    QPushButton* m_new;
    QPushButton* m_edit;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_viewList;
    QAction* m_menuEdit;
    QAction* m_menuSave;
    QAction* m_menuCancel;
};

} // namespace tovan::ui
