/*
 * Shows a folder tree rooted at the custom reports folder, the report files of the folder chosen
 * in it, and an Execute button that runs the chosen file. The static s_open holds the single open
 * viewer; showOnce hands it back instead of making another. Every tree item keeps its full path in
 * Qt::UserRole. A change of current item passes that path to showFolder, which stores it in
 * m_folder for execute to join with the chosen file name. Execute builds a request on the viewer's
 * own job and prompter and hands it to the session's report runner only when one comes back.
 */
#include "CustomReportViewer.h"

#include "app/CommandButton.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"
#include "reports/run/CustomReports.h"
#include "reports/run/ReportRunner.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {
// Deep enough for any folder a keeper makes; a loop of links cannot run away.
constexpr int MaxDepth = 8;
} // namespace

QPointer<CustomReportViewer> CustomReportViewer::s_open;

// An open viewer is returned as it is, neither raised nor moved.
CustomReportViewer* CustomReportViewer::showOnce(app::Session& session, app::Prompter& prompter, QWidget* parent) {
    if (s_open)
        return s_open.data();
    auto* w = new CustomReportViewer(session, prompter, parent);
    SecondaryWindow::showOver(w, parent);
    return w;
}

CustomReportViewer::CustomReportViewer(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : QWidget(parent, SecondaryWindow::windowFlags), m_session(session), m_prompter(prompter),
      m_job(QStringLiteral("Trptv"), true) {
    // QPointer clears itself when the window is deleted on close (WA_DeleteOnClose), so a later
    // showOnce makes a fresh viewer.
    s_open = this;
    setObjectName(QStringLiteral("Trptv"));
    setWindowTitle(QStringLiteral("Tovan Custom Report Viewer."));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 420);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    QPushButton* execute = commandButton(this, QStringLiteral("executeBtn"), QStringLiteral("Execute Report"));
    execute->setMinimumHeight(32);
    auto* label = new QLabel(QStringLiteral("Viewer for Crystal 8.5 Reports."), this);
    label->setObjectName(QStringLiteral("viewerLabel"));
    label->setWordWrap(true);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("viewerPicture"));
    image->setPixmap(picture());
    image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    left->addWidget(execute);
    left->addWidget(label);
    left->addWidget(image);
    left->addStretch(1);
    layout->addLayout(left);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setHeaderLabel(QStringLiteral("Folders"));
    m_tree->setMinimumWidth(220);
    layout->addWidget(m_tree, 1);

    auto* right = new QVBoxLayout;
    auto* listCaption = new QLabel(QStringLiteral("Reports:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("reportList"));
    m_list->setMinimumWidth(240);
    listCaption->setBuddy(m_list);
    right->addWidget(listCaption);
    right->addWidget(m_list, 1);
    layout->addLayout(right, 1);

    // The folder is made when missing, so the keeper sees where report files go.
    const QString root = reports::CustomReports::folder(session.folders().base);
    // A failed mkpath is not reported; the tree is then just the top item.
    QDir().mkpath(root);
    auto* top = new QTreeWidgetItem(m_tree, {QStringLiteral("customreports")});
    top->setData(0, Qt::UserRole, root);
    fillTree(top, root, 0);
    m_tree->expandItem(top);
    // Done before the currentItemChanged connection below, so this selection does not reach
    // showFolder through the signal; the root is shown explicitly on the next line instead.
    m_tree->setCurrentItem(top);
    showFolder(root);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            showFolder(item->data(0, Qt::UserRole).toString());
    });
    connect(execute, &QPushButton::clicked, this, &CustomReportViewer::execute);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CustomReportViewer::execute);
}

// Depth starts at 0 for the root and stops at MaxDepth, so at most eight levels of subfolders
// appear. Linked folders are skipped and names are sorted without regard to case.
void CustomReportViewer::fillTree(QTreeWidgetItem* item, const QString& path, int depth) {
    if (depth >= MaxDepth)
        return;
    const QDir dir(path);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                             QDir::Name | QDir::IgnoreCase)) {
        // Subfolder paths carry a trailing slash while the root's does not; QDir::filePath in
        // execute joins either form the same way.
        const QString sub = dir.filePath(name) + QLatin1Char('/');
        auto* child = new QTreeWidgetItem(item, {name});
        child->setData(0, Qt::UserRole, sub);
        fillTree(child, sub, depth + 1);
    }
}

// Replaces the whole list, so any earlier choice is lost when the folder changes.
void CustomReportViewer::showFolder(const QString& folder) {
    m_folder = folder;
    m_list->clear();
    m_list->addItems(reports::CustomReports::reportFiles(folder));
}

// A file name is passed only when the current item is also selected; otherwise the name is empty
// and CustomReports::request decides what that means. A null request runs nothing.
void CustomReportViewer::execute() {
    const QListWidgetItem* chosen = m_list->currentItem();
    const QString file = chosen && chosen->isSelected() ? QDir(m_folder).filePath(chosen->text()) : QString();
    const auto request = reports::CustomReports::request(m_job, file, m_prompter);
    if (request)
        m_session.reportRunner().run(*request);
}

// A report sheet with a heading, rows and a small chart.
QPixmap CustomReportViewer::picture() {
    // Draws a 120 by 140 transparent sheet icon: an offset translucent rectangle as a shadow, a
    // white page, a blue gradient heading band, five grey text rows and five green bars standing
    // on a base line.
    QPixmap pix(120, 140);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
    p.setBrush(QColor(0x40, 0x40, 0x40, 60));
    p.drawRoundedRect(QRectF(10, 10, 104, 126), 3, 3); // shadow
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 4, 104, 126), 3, 3);
    QLinearGradient band(0, 0, 104, 0);
    band.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    band.setColorAt(1, QColor(0x4f, 0x8a, 0xc0));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRectF(12, 14, 88, 12));
    p.setBrush(QColor(0xb0, 0xb0, 0xb0));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(12, 34 + i * 9, i % 2 ? 64 : 84, 4));
    const int heights[] = {22, 34, 16, 40, 28};
    const QColor bars[] = {QColor(0x2e, 0x7d, 0x32), QColor(0x43, 0xa0, 0x47), QColor(0x66, 0xbb, 0x6a)};
    for (int i = 0; i < 5; ++i) {
        p.setBrush(bars[i % 3]);
        // Bars stand on y 122, so the fourth (height 40) spans y 82 to 122 at x 67. The three
        // colours repeat by i % 3.
        p.drawRect(QRectF(16 + i * 17, 122 - heights[i], 12, heights[i]));
    }
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    // The half-pixel y puts the 1-pixel antialiased base line on one row of pixels instead of
    // smearing it across two.
    p.drawLine(QPointF(12, 122.5), QPointF(100, 122.5));
    return pix;
}

} // namespace tovan::ui
