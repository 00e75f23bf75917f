#pragma once

#include <QMenu>
#include <functional>

namespace tovan::app {
class Folders;
}

namespace tovan::reports {
class ReportJob;
struct ReportRequest;
} // namespace tovan::reports

namespace tovan::ui {

// The "BarCodes" menu: every label and scan sheet file, each run on the job of the window the menu
// hangs from. An item is enabled while its report file is in the base folder's Reports.
class BarcodesMenu : public QMenu {
    Q_OBJECT

public:
    using Run = std::function<void(const reports::ReportRequest&)>;

    BarcodesMenu(const app::Folders& folders, reports::ReportJob& job, Run run, QWidget* parent);

    // Enables the items whose file is there; also done each time the menu opens.
    void updateItems();

private:
    const app::Folders& m_folders;
    QList<std::pair<QAction*, QString>> m_files;
};

} // namespace tovan::ui
