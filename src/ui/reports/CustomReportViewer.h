#pragma once

#include "reports/run/ReportJob.h"

#include <QPointer>
#include <QWidget>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

// "Tovan Custom Report Viewer." (Trptv): the keeper's own report files under customreports/,
// run as they are saved on the viewer's own job. At most one is open.
class CustomReportViewer : public QWidget {
    Q_OBJECT

public:
    // Opens the viewer unless one is open (then nothing happens); returns the one on screen.
    static CustomReportViewer* showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent = nullptr);
    static CustomReportViewer* current() { return s_open.data(); }

    QString folder() const { return m_folder; }
    // Shows the report files of a folder (a full path).
    void showFolder(const QString& folder);
    // "Execute Report": runs the chosen file.
    void execute();

    static QPixmap picture();

private:
    CustomReportViewer(app::Session& session, app::Prompter& prompter, QWidget* parent);
    void fillTree(QTreeWidgetItem* item, const QString& path, int depth);

    static QPointer<CustomReportViewer> s_open;
    app::Session& m_session;
    app::Prompter& m_prompter;
    reports::ReportJob m_job;
    QString m_folder;
    QTreeWidget* m_tree;
    QListWidget* m_list;
};

} // namespace tovan::ui
