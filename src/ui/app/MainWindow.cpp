#include "MainWindow.h"

#include "app/Session.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tovan::ui {

MainWindow::MainWindow(app::Session& session, app::Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Tovan Husbandry Database"));
    setMinimumSize(800, 575);
    resize(910, 611);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("Exit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("Exit1"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_summary = new QLabel(central);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setAlignment(Qt::AlignCenter);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_summary);
    setCentralWidget(central);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->hide();
    statusBar()->addPermanentWidget(m_gauge);
    refreshSummary();
}

void MainWindow::refreshSummary() {
    store::Database& db = m_session.db();
    const int animals = db.scalar(QStringLiteral("SELECT count(*) FROM master")).toInt();
    const int active =
        db.scalar(QStringLiteral("SELECT count(*) FROM master WHERE ifnull(Inactive, 0) = 0")).toInt();
    m_summary->setText(QStringLiteral("Data folder: %1\n%2 animals (%3 active)")
                           .arg(QDir::toNativeSeparators(m_session.folders().data))
                           .arg(animals)
                           .arg(active));
}

void MainWindow::runShowSteps() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_session.runShowSteps(m_prompter, [this](int done, int total) {
        m_gauge->setMaximum(total);
        m_gauge->setValue(done);
        m_gauge->setVisible(done < total);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_gauge->hide();
    QApplication::restoreOverrideCursor();
    refreshSummary();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_shutDown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            m_session.shutDown();
        } catch (const std::exception& e) {
            QApplication::restoreOverrideCursor();
            m_prompter.warning(QString::fromUtf8(e.what()));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        QApplication::restoreOverrideCursor();
        m_shutDown = true;
    }
    event->accept();
}

} // namespace tovan::ui
