/*
 * Shows one progress bar per table during an import of older data. step() is the import's progress
 * hook. barFor adds a row the first time a table is named. step scales the counts, sets the status
 * line and, on its first call, centres and shows the window. repaintNow then lets Qt paint without
 * user input, no more than once every 40 ms unless a table has just finished.
 */
#include "LegacyImportProgress.h"

#include "SecondaryWindow.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace tovan::ui {

namespace {
// 40 ms allows at most about 25 paints a second.
constexpr int PaintEveryMs = 40;
} // namespace

LegacyImportProgress::LegacyImportProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("legacyImportProgress"));
    setWindowTitle(QStringLiteral("Importing Older Data"));
    // Application modality keeps the keeper out of every other window while the import runs on
    // this thread.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("The tables of the older data folder are being read into a new data "
                                            "folder. This takes about a minute for a large collection."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_tables = new QGridLayout;
    m_tables->setColumnStretch(1, 1);
    m_tables->setHorizontalSpacing(12);
    layout->addLayout(m_tables);
    m_status = new QLabel(QStringLiteral("Opening the tables..."), this);
    m_status->setObjectName(QStringLiteral("importStatus"));
    layout->addWidget(m_status);
    setMinimumWidth(460);
    m_sincePaint.start();
}

QProgressBar* LegacyImportProgress::barFor(const QString& table) {
    // A table seen for the first time has no bar yet, so a new row is added.
    if (QProgressBar* bar = m_bars.value(table))
        return bar;
    const int row = m_tables->rowCount();
    m_tables->addWidget(new QLabel(table, this), row, 0);
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("progress_") + table);
    bar->setFormat(QStringLiteral("%v of %m rows"));
    m_tables->addWidget(bar, row, 1);
    m_bars.insert(table, bar);
    adjustSize();
    // Grown downwards by a bar: the bottom stays on the screen, the title bar above all.
    if (isVisible())
        SecondaryWindow::keepOnScreen(this);
    return bar;
}

void LegacyImportProgress::step(const QString& table, qint64 done, qint64 total) {
    QProgressBar* bar = barFor(table);
    // Rows counted in an int: a table over two thousand million rows shows in thousands.
    const qint64 scale = total > std::numeric_limits<int>::max() ? 1000 : 1;
    // The maximum is at least 1. An empty table shows a full bar reading "no rows" rather than a
    // bar of 0 of 0.
    bar->setMaximum(int(qMax<qint64>(total / scale, 1)));
    bar->setValue(int(total == 0 ? 1 : done / scale));
    if (total == 0)
        bar->setFormat(QStringLiteral("no rows"));
    // Only the bars seen so far are checked, so the closing message shows once every table named
    // up to now is full.
    const bool allRead = std::all_of(m_bars.cbegin(), m_bars.cend(),
                                     [](const QProgressBar* b) { return b->value() >= b->maximum(); });
    if (allRead)
        m_status->setText(QStringLiteral("Bringing the records up to the present layout..."));
    else if (done > 0 || total == 0)
        m_status->setText(QStringLiteral("Reading %1...").arg(table));
    if (!isVisible()) {
        SecondaryWindow::centreOver(this, parentWidget());
        show();
    }
    // A table's final step (done equal to total) is always painted.
    repaintNow(done == total);
}

void LegacyImportProgress::repaintNow(bool force) {
    if (!force && m_sincePaint.elapsed() < PaintEveryMs)
        return;
    m_sincePaint.restart();
    // User input is left out so the keeper cannot start other work while the import is still
    // running.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace tovan::ui
