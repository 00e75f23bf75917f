/*
 * Builds and runs the scanning-station window. A scanner types its lines into the collection area,
 * and Process Data hands them to a StationRun, which parses them and posts them under the station
 * held by m_station. On the first showing the window disables the main window, selects the first
 * station and tries to take it. Only a taken station enables processing, and a batch that an
 * earlier run left uncommitted may then be offered back into the collection area. Long work
 * reports through the gauge and pumps events without user input so the window repaints. Closing
 * asks about unprocessed text, releases the station and enables the main window again.
 */
#include "ScanningWindow.h"

#include "app/MainReports.h"
#include "app/Prompter.h"
#include "app/SecondaryWindow.h"
#include "app/Session.h"
#include "app/WaitCursor.h"
#include "ids/ScanCodes.h"
#include "reports/BarcodesMenu.h"
#include "reports/run/ReportJobs.h"
#include "reports/run/ReportRequest.h"
#include "scanning/ScanVocabulary.h"
#include "scanning/ScanWords.h"
#include "scanning/StationParser.h"
#include "scanning/StationRun.h"
#include "store/StoreError.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tovan::ui {

using scanning::StationSession;

namespace {

// The gauge box's plain title. While work runs, a phase is appended after " - ", and the plain
// title is set back when the work ends or fails.
const QString gaugeTitle = QStringLiteral("Data Process Gauge");

// A form caption whose mnemonic moves focus to its buddy widget.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

QString ScanningWindow::breedingSheetReport() {
    return QStringLiteral("Reports/VQB_BreedingScanSheet.rpt");
}

// build() creates m_date before the date is set here. m_processAction exists only after
// buildMenus(), and takeStation() uses it, so both must run before any station can be taken.
ScanningWindow::ScanningWindow(app::Session& session, app::Prompter& prompter, MainReports& reports,
                               const QDate& processingDate, QWidget* mainWindow)
    : QMainWindow(mainWindow), m_session(session), m_prompter(prompter), m_reports(reports),
      m_mainWindow(mainWindow), m_station(session.files(), prompter) {
    setObjectName(QStringLiteral("Tscan"));
    setWindowTitle(QStringLiteral("Workstation is in scanning mode.  Please wait."));
    // An accepted close destroys the window, so closeEvent is the last point at which the station
    // can be released.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    buildMenus();
    m_date->setDate(processingDate);
    resize(760, 620);
}

ScanningWindow::~ScanningWindow() = default;

void ScanningWindow::build() {
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);
    top->setSpacing(8);

    auto* banner = new QLabel(QStringLiteral("Remote Data Collection in Progress.  DO NOT Interrupt."), central);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(34);
    banner->setStyleSheet(QStringLiteral("QLabel { background: #d32f2f; color: white; font-weight: bold;"
                                         " font-size: 12pt; border-radius: 2px; padding: 4px; }"));
    top->addWidget(banner);

    // The run's settings beside the button that starts it.
    auto* settings = new QHBoxLayout;
    auto* form = new QFormLayout;
    m_stations = new QComboBox(central);
    m_stations->setObjectName(QStringLiteral("stations"));
    m_stations->addItems(StationSession::stationNames());
    // Nothing is selected until the first showing picks index 0. takeStation() ignores the empty
    // name that index -1 gives.
    m_stations->setCurrentIndex(-1);
    m_date = new QDateEdit(central);
    m_date->setObjectName(QStringLiteral("processingDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(m_session.hhIni().dateFormat());
    m_feederState = new QComboBox(central);
    m_feederState->setObjectName(QStringLiteral("feederState"));
    m_feederState->addItems(scanning::ScanWords::feederStateNames());
    form->addRow(caption(QStringLiteral("Select Your Scanning Station:"), m_stations, central), m_stations);
    form->addRow(caption(QStringLiteral("Records will be dated:"), m_date, central), m_date);
    form->addRow(caption(QStringLiteral("Default Feeder State: "), m_feederState, central), m_feederState);
    settings->addLayout(form);
    settings->addStretch();
    m_process = new QPushButton(QStringLiteral("Process Data"), central);
    m_process->setObjectName(QStringLiteral("processData"));
    m_process->setAutoDefault(false);
    // Enabled only by takeStation() once a station is held, and enabled again after a failed or
    // partly refused run.
    m_process->setEnabled(false);
    m_process->setMinimumSize(140, 44);
    settings->addWidget(m_process, 0, Qt::AlignBottom);
    top->addLayout(settings);

    m_gaugeBox = new QGroupBox(gaugeTitle, central);
    m_gaugeBox->setObjectName(QStringLiteral("gaugeBox"));
    auto* gaugeLayout = new QVBoxLayout(m_gaugeBox);
    m_gauge = new QProgressBar(m_gaugeBox);
    m_gauge->setObjectName(QStringLiteral("gauge"));
    m_gauge->setValue(0);
    gaugeLayout->addWidget(m_gauge);
    top->addWidget(m_gaugeBox);

    m_parsedLine = new QLineEdit(central);
    m_parsedLine->setObjectName(QStringLiteral("parsedLine"));
    m_parsedLine->setReadOnly(true);
    // Shows the line being parsed. It takes no focus, so scanner input keeps going into the
    // collection area.
    m_parsedLine->setFocusPolicy(Qt::NoFocus);
    m_collection = new QPlainTextEdit(central);
    m_collection->setObjectName(QStringLiteral("collection"));
    m_collection->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A Tab key moves focus instead of entering a tab character into the scanned text.
    m_collection->setTabChangesFocus(true);
    // Codes line up in a fixed-width face, so a short or run-together scan stands out.
    const QFont codes = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_collection->setFont(codes);
    m_parsedLine->setFont(codes);
    top->addWidget(caption(QStringLiteral("Data Collection:"), m_collection, central));
    // What the lines must look like, before a batch of the wrong shape is refused line by line.
    auto* hint = new QLabel(
        scanning::StationParser::formatHint(scanning::ScanVocabulary(m_session.scanKeys())), central);
    hint->setObjectName(QStringLiteral("formatHint"));
    hint->setWordWrap(true);
    top->addWidget(hint);
    top->addWidget(m_parsedLine);
    top->addWidget(m_collection, 3);

    m_errorLog = new QPlainTextEdit(central);
    m_errorLog->setObjectName(QStringLiteral("errorLog"));
    m_errorLog->setReadOnly(true);
    m_errorLog->setTabChangesFocus(true);
    m_errorLog->setFont(codes);
    top->addWidget(caption(QStringLiteral("Error Log:"), m_errorLog, central));
    top->addWidget(m_errorLog, 1);

    auto* bottom = new QHBoxLayout;
    m_cancelLast = new QPushButton(QStringLiteral("Cancel Last Animal Scan"), central);
    m_cancelLast->setObjectName(QStringLiteral("cancelLastScan"));
    m_cancelLast->setAutoDefault(false);
    m_cancelLast->setFocusPolicy(Qt::NoFocus); // the scanner keeps typing into the collection area
    bottom->addWidget(m_cancelLast);
    bottom->addStretch();
    // The breeding sheet's button has no caption; its hint says what it prints.
    m_sheet = new QPushButton(central);
    m_sheet->setObjectName(QStringLiteral("breedingSheet"));
    m_sheet->setAutoDefault(false);
    // Like the cancel button, this takes no focus, so scanner keystrokes keep landing in the
    // collection area.
    m_sheet->setFocusPolicy(Qt::NoFocus);
    m_sheet->setFixedSize(26, 26);
    m_sheet->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_sheet->setToolTip(QStringLiteral("Breeding sheet of the scanned animals"));
    bottom->addWidget(m_sheet);
    top->addLayout(bottom);
    setCentralWidget(central);

    // activated fires only on a user's choice, not on setCurrentIndex(). This is why showEvent
    // calls takeStation() itself.
    connect(m_stations, &QComboBox::activated, this, &ScanningWindow::takeStation);
    connect(m_feederState, &QComboBox::activated, this, &ScanningWindow::feederStateChosen);
    connect(m_process, &QPushButton::clicked, this, &ScanningWindow::processData);
    connect(m_cancelLast, &QPushButton::clicked, this, &ScanningWindow::cancelLastScan);
    connect(m_sheet, &QPushButton::clicked, this, &ScanningWindow::breedingSheet);
}

void ScanningWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    // close() goes through closeEvent, which may refuse while unprocessed text remains.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // Labels and scan sheets, printed from where the scanner is used.
    auto* barcodes = new BarcodesMenu(m_session.folders(), m_reports.barcodesJob(),
                                      [this](const reports::ReportRequest& r) { m_reports.run(r); }, this);
    barcodes->setObjectName(QStringLiteral("BarCodes"));
    menuBar()->addMenu(barcodes);

    // Edit: not shown; its keys still work.
    auto hidden = [this](const char* name, const QString& text, const QKeySequence& key) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        addAction(a);
        return a;
    };
    connect(hidden("ReCodeAllAnimals1", QStringLiteral("Re Code All Animals"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A)),
            &QAction::triggered, this, [this] { recode(true); });
    connect(hidden("ReCodeAllRacks1", QStringLiteral("Re Code All Racks"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R)),
            &QAction::triggered, this, [this] { recode(false); });
    // Has no key of its own. Every path that enables or disables m_process does the same to this
    // action.
    m_processAction = hidden("ProcessData1", QStringLiteral("Process Data"), QKeySequence());
    m_processAction->setEnabled(false);
    connect(m_processAction, &QAction::triggered, this, &ScanningWindow::processData);
}

// A window may be explicitly enabled while its parent is disabled. Without the setEnabled(true),
// this child window would follow the main window into the disabled state.
void ScanningWindow::showEvent(QShowEvent* event) {
    // The main window waits while the station is worked.
    if (m_mainWindow) {
        m_mainWindow->setEnabled(false);
        setEnabled(true);
    }
    QMainWindow::showEvent(event);
    // Each showing disables the main window, but the feeder state and the station are set up only
    // on the first showing.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The station's stored default is shown. setCurrentIndex() does not emit activated, so
    // feederStateChosen() does not write the value back.
    m_feederState->setCurrentIndex(m_station.defaultFeederState());
    m_stations->setCurrentIndex(0);
    // Calls takeStation() directly, because the programmatic selection on the line above emits no
    // activated signal.
    takeStation(0);
}

void ScanningWindow::focusCollection() {
    activateWindow();
    m_collection->setFocus();
}

// Tries to hold the chosen station. The result decides whether processing is possible and whether
// the station box stays open for another choice.
void ScanningWindow::takeStation(int index) {
    const QString name = m_stations->itemText(index);
    if (name.isEmpty())
        return;
    const bool taken = m_station.take(name) == StationSession::Take::Taken;
    m_process->setEnabled(taken);
    m_processAction->setEnabled(taken);
    // Held until the window closes; another choice stays open while none is held.
    m_stations->setEnabled(!taken);
    if (taken)
        offerPendingBatch();
    focusCollection();
}

// The lines of a run on this station that never committed (the program stopped in between).
void ScanningWindow::offerPendingBatch() {
    // Asks a fresh StationRun for the batch it kept. If that throws, the station's own pending
    // batch is offered instead.
    std::optional<QStringList> kept;
    try {
        kept = scanning::StationRun(m_session, m_station, m_prompter).keptBatch();
    } catch (const std::exception&) {
        // Unknown whether it was posted: offered, the keeper decides.
        kept = m_station.pendingBatch(m_station.station());
    }
    // Does nothing when there is no kept batch, or the kept batch has no lines.
    if (!kept || kept->isEmpty())
        return;
    if (!m_prompter.confirm(StationSession::pendingQuestion(m_station.station(), int(kept->size())),
                            app::Prompter::Default::Yes))
        return;
    // Kept lines go first and any typed text follows as one block. For example, kept {"x","y"}
    // with "z\n" typed gives "x\ny\nz\n\n"; collected() later drops the trailing blank line.
    QStringList lines = *kept;
    const QString typed = m_collection->toPlainText();
    if (!typed.trimmed().isEmpty())
        lines << typed;
    m_collection->setPlainText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    m_collection->moveCursor(QTextCursor::End);
}

// Stores the chosen index as the station's default. On failure a warning is shown and the box
// keeps the new choice.
void ScanningWindow::feederStateChosen(int index) {
    try {
        m_station.setDefaultFeederState(index);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
    focusCollection();
}

// Splits the text on newlines and drops only trailing empty entries. For example, "A\n\nB\n\n"
// gives {"A","","B"}: the blank line inside is kept.
QStringList ScanningWindow::collected() const {
    QStringList lines = m_collection->toPlainText().split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Total is raised to at least 1, because a progress bar with a maximum of 0 shows as busy. For
// example, done 5 with total 0 sets the maximum to 1 and the value to 1. Excluding user input lets
// the window repaint without letting clicks or scanner keys act mid-run.
void ScanningWindow::showPhase(const QString& phase, int done, int total) {
    m_gaugeBox->setTitle(gaugeTitle + QStringLiteral(" - ") + phase);
    m_gauge->setMaximum(std::max(total, 1));
    m_gauge->setValue(std::min(done, std::max(total, 1)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The lines are read once before the run, so typing during the event pumping does not change what
// is processed. The WaitCursor is scoped to the inner block, so the normal cursor is back before
// any message appears.
void ScanningWindow::processData() {
    if (!m_station.holds()) {
        m_prompter.information(StationSession::noStationMessage());
        return;
    }
    const QStringList lines = collected();
    m_process->setEnabled(false);
    m_processAction->setEnabled(false);
    scanning::StationRun::Outcome outcome;
    {
        WaitCursor wait;
        scanning::StationRun run(m_session, m_station, m_prompter);
        outcome = run.process(lines, m_date->date(), m_feederState->currentIndex(),
                              [this, &lines](const QString& phase, int done, int total) {
                                  if (phase == scanning::StationRun::parsingPhase())
                                      m_parsedLine->setText(lines.value(done));
                                  showPhase(phase, done, total);
                              });
    }
    m_gaugeBox->setTitle(gaugeTitle);
    m_parsedLine->clear();
    if (!outcome.committed) {
        // Nothing was posted; the lines stay for another try and are kept beside the lock.
        m_prompter.warning(outcome.failure);
        m_process->setEnabled(true);
        m_processAction->setEnabled(true);
        return;
    }
    // The log is this run's: lines scanned again after a refusal are not blamed twice.
    m_errorLog->clear();
    for (const QString& line : std::as_const(outcome.log))
        m_errorLog->appendPlainText(line);
    m_collection->clear();
    // Listeners hear of the posting before the completion message blocks.
    emit posted();
    m_prompter.information(StationSession::completeMessage());
    // Refused lines leave the window open on the same station. With an empty log the run is
    // finished.
    if (!m_errorLog->toPlainText().isEmpty()) {
        // The keeper may scan the refused lines again and process them on this station.
        m_process->setEnabled(true);
        m_processAction->setEnabled(true);
        m_prompter.information(StationSession::checkLogMessage());
        focusCollection();
        return;
    }
    // The collection area was cleared above, so closeEvent asks no question.
    close();
}

// Drops the last non-empty line. For example, "A\nB\n" becomes "A\n", and a single line leaves the
// area empty with no newline.
void ScanningWindow::cancelLastScan() {
    QStringList lines = collected();
    if (!lines.isEmpty())
        lines.removeLast();
    // The next scan starts its own line.
    m_collection->setPlainText(lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    m_collection->moveCursor(QTextCursor::End);
    focusCollection();
}

// Fills the breeding sheet from the collected lines and then prints it through the general report
// job. If the fill throws, the lines stay in place and a warning is shown.
void ScanningWindow::breedingSheet() {
    if (!m_station.holds()) {
        m_prompter.information(StationSession::noStationMessage());
        return;
    }
    // Processing stays disabled once the sheet has been printed, because nothing below enables it
    // again.
    m_process->setEnabled(false);
    m_processAction->setEnabled(false);
    m_gaugeBox->setTitle(gaugeTitle + QStringLiteral(" - ") + scanning::StationRun::parsingPhase());
    try {
        scanning::StationRun(m_session, m_station, m_prompter).fillBreedingSheet(collected());
    } catch (const std::exception& e) {
        m_gaugeBox->setTitle(gaugeTitle);
        m_prompter.warning(store::errorText(e));
        return;
    }
    m_gaugeBox->setTitle(gaugeTitle);
    reports::ReportRequest sheet;
    sheet.job = &m_session.reportJobs().general();
    sheet.reportFile = breedingSheetReport();
    m_reports.run(sheet);
    // Cleared only after the fill succeeded and the report was run.
    m_collection->clear();
}

// true recodes all animals and false recodes all racks. The gauge is reset to 0 afterwards,
// whether the recode succeeded or threw.
void ScanningWindow::recode(bool animals) {
    ids::ScanCodes codes(m_session.db());
    // Unlike showPhase(), done is not clamped to the maximum here.
    const auto progress = [this](int done, int total) {
        m_gauge->setMaximum(std::max(total, 1));
        m_gauge->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    try {
        if (animals)
            codes.recodeAllAnimals(m_prompter, progress);
        else
            codes.recodeAllRacks(m_prompter, progress);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
    m_gauge->setValue(0);
}

void ScanningWindow::closeEvent(QCloseEvent* event) {
    // Any scan not yet processed is asked about: a portable scanner is usually emptied after it types.
    // Enter keeps them.
    if (!m_collection->toPlainText().trimmed().isEmpty() &&
        !m_prompter.okCancel(StationSession::closeQuestion(), app::Prompter::Default::No)) {
        event->ignore();
        return;
    }
    // Reached only when the close is accepted. A refused close keeps the station held and the main
    // window disabled.
    m_station.release();
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    event->accept();
}

} // namespace tovan::ui
