#pragma once

#include "AddressWindow.h"

#include <QPointer>
#include <functional>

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
    // Runs a report file (full path) through the report runner.
    using ReportRunner = std::function<void(const QString& reportFile)>;

    VendorsWindow(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    ~VendorsWindow() override;

    static VendorsWindow* showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    static VendorsWindow* current() { return s_open.data(); }
    static QString note() {
        return QStringLiteral(
            "Did you know: you can right click on any source field to see your list of animal vendor names?");
    }

    // "View Vendor List" is enabled once a runner is given.
    void setReportRunner(ReportRunner runner);

protected:
    void updateView() override;

private:
    void viewVendorList();

    static QPointer<VendorsWindow> s_open;
    QString m_reportFile;
    ReportRunner m_runReport;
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
