/*
 * Wires the main window's report commands to the session's report runner. The constructor installs
 * the owned desktop outputs into the runner, and the destructor takes them back out. It also
 * connects each Reports menu action, the settings commands, the barcode command and the report
 * buttons. Each action builds a request through the report catalogue from the animal shown and
 * passes it to run(). updateCommands runs whenever the record moves or changes state, and when the
 * BarCodes menu opens. It enables a command only when its report file exists in the base folder
 * and, where the entry needs one, a stored animal is shown.
 */
#include "MainReports.h"

#include "CommandButton.h"

#include "MainMenus.h"
#include "RecordHeader.h"
#include "app/Session.h"
#include "records/AnimalRecord.h"
#include "reports/CustomReportViewer.h"
#include "reports/BarcodesMenu.h"
#include "reports/DesktopReportOutputs.h"
#include "reports/run/ReportCatalogue.h"
#include "reports/run/ReportJob.h"
#include "reports/run/ReportJobs.h"
#include "reports/run/ReportRunner.h"
#include "store/StoreError.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QWidget>

namespace tovan::ui {

namespace {

// Bars of a barcode for the button beside the animal's code.
QIcon barcodeIcon() {
    // Draws on a transparent 24×24 pixmap: even entries of widths become black bars 16 pixels
    // tall, and odd entries are gaps. Starting at x = 2, the twelve widths add up to 19, so x ends
    // at 21 and the x < 22 limit never cuts the pattern short.
    QPixmap pix(24, 24);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    const int widths[] = {2, 1, 1, 3, 1, 2, 1, 1, 2, 1, 3, 1};
    int x = 2;
    for (int i = 0; i < int(std::size(widths)) && x < 22; ++i) {
        if (i % 2 == 0)
            p.fillRect(x, 4, widths[i], 16, Qt::black);
        x += widths[i];
    }
    return QIcon(pix);
}

} // namespace

// The outputs receive the date format through a lambda rather than a fixed value, so it is read
// from the session's database whenever they ask for it. The outputs, the catalogue and the
// barcodes job are owned through unique_ptr members.
MainReports::MainReports(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                         MainMenus& menus, RecordHeader& header, QWidget& window)
    : QObject(&window), m_session(session), m_prompter(prompter), m_record(record), m_menus(menus),
      m_window(window),
      m_outputs(std::make_unique<DesktopReportOutputs>(
          prompter, [&session] { return session.db().dateTextFormat(); }, &window)),
      m_catalogue(std::make_unique<reports::ReportCatalogue>(session.reportJobs(), session.files())) {
    // The runner is handed a raw pointer to the owned outputs; the destructor resets it to null so
    // the runner never keeps a pointer past m_outputs.
    session.reportRunner().setOutputs(m_outputs.get());

    connectCatalogue();
    connect(menus.customReportViewer, &QAction::triggered, this,
            [this] { CustomReportViewer::showOnce(m_session, m_prompter, &m_window); });
    connect(menus.actRptSettings, &QAction::triggered, this,
            [this] { applySettings([](app::Session& s) { return s.reportRunner().actRptSettings(); }); });
    connect(menus.chartsSettings, &QAction::triggered, this,
            [this] { applySettings([](app::Session& s) { return s.reportRunner().chartsSettings(); }); });
    menus.printBarcode->setIcon(barcodeIcon());
    // runForAnimal does nothing while no stored animal is shown, so a barcode label is only ever
    // requested for a real ID.
    connect(menus.printBarcode, &QAction::triggered, this,
            [this] { runForAnimal([this](const QString& id) { return m_catalogue->barcodeLabel(id); }); });
    // The header's barcode button uses this same action, so it is enabled and disabled together
    // with the menu item.
    header.setBarcodeCommand(menus.printBarcode);

    // Buttons are looked up by object name among the window's children; findChild yields null when
    // no such button exists.
    follow(window.findChild<QAbstractButton*>(QStringLiteral("pickactbtn")), menus.pickCurrentDesc);
    follow(window.findChild<QAbstractButton*>(QStringLiteral("foodcstbtn")), menus.foodCostCurrent);
    // Kept as a member because updateCommands enables it directly; it has no menu action of its
    // own to follow.
    m_cageCardButton = window.findChild<QAbstractButton*>(QStringLiteral("cagecardbtn"));
    if (m_cageCardButton)
        connect(m_cageCardButton, &QAbstractButton::clicked, this, &MainReports::printCageCard);

    // The BarCodes menu hangs from Reports too (the scanning window carries its own), on a job of its own.
    m_barcodesJob = std::make_unique<reports::ReportJob>(QStringLiteral("Crpebarcodes"));
    // Requests from the BarCodes menu go through run() like every other report. The menu is
    // parented to its anchor menu.
    auto* barcodes = new BarcodesMenu(session.folders(), *m_barcodesJob,
                                      [this](const reports::ReportRequest& r) { run(r); }, menus.barcodesAnchor);
    menus.barcodesAnchor->addMenu(barcodes);
    // Refreshing on aboutToShow makes the enabled states current when the menu opens, since a
    // report file can appear or vanish on disk without any record signal.
    connect(menus.barcodesAnchor, &QMenu::aboutToShow, this, &MainReports::updateCommands);
    follow(window.findChild<QAbstractButton*>(QStringLiteral("actrptascbtn")), menus.lifetimeCurrentAsc);
    follow(window.findChild<QAbstractButton*>(QStringLiteral("actrptdescbtn")), menus.lifetimeCurrentDesc);

    connect(&record, &records::AnimalRecord::currentChanged, this, &MainReports::updateCommands);
    connect(&record, &records::AnimalRecord::stateChanged, this, &MainReports::updateCommands);
    updateCommands();
}

MainReports::~MainReports() {
    m_session.reportRunner().setOutputs(nullptr);
}

// Every report command of the Reports menu runs its catalogue row for the animal shown; the pick
// lists build their list first (PickListCommands).
void MainReports::connectCatalogue() {
    for (const auto& [action, entry] : m_menus.catalogue) {
        if (pickList(*entry))
            continue;
        // A command on the animal shown makes no request while none is stored.
        connect(action, &QAction::triggered, this, [this, entry = entry] {
            // Each trigger builds a fresh request from the animal shown at that moment; the entry
            // pointer is captured by value for the lambda's lifetime.
            if (const auto request = m_catalogue->request(*entry, shown(), m_session.db(), m_prompter))
                run(*request);
        });
    }
}

bool MainReports::pickList(const reports::ReportCatalogueEntry& entry) {
    // Matches a case-sensitive substring of the entry name: a name such as "DailyPickList" counts,
    // but "Picklist" does not.
    return entry.name.contains(QLatin1String("PickList"));
}

reports::AnimalShown MainReports::shown() const {
    // An empty or still-inserting record yields a default AnimalShown whose id is empty, which
    // callers treat as no animal.
    if (m_record.isEmpty() || m_record.inserting())
        return {};
    return {m_record.id(), m_record.text(QStringLiteral("Sex")), m_record.text(QStringLiteral("Species"))};
}

std::optional<reports::ReportRequest> MainReports::cageCardRequest() const {
    const reports::AnimalShown a = shown();
    // An empty id short-circuits to no request; otherwise the catalogue decides, and its answer
    // may itself be empty.
    return a.id.isEmpty() ? std::nullopt : m_catalogue->cageCardButton(a.id);
}

// A button runs the command it follows and is enabled exactly when that command is.
void MainReports::follow(QAbstractButton* button, QAction* command) {
    followCommand(button, command);
}

// A report command needs its file in Reports, and one on the current animal an animal that is
// stored.
void MainReports::updateCommands() {
    const bool animal = !m_record.isEmpty() && !m_record.inserting();
    for (const auto& [action, entry] : m_menus.catalogue) {
        if (pickList(*entry))
            continue;
        // fileNow gives the entry's current report file, and baseFile places it in the base
        // folder; a missing file disables the command.
        const bool file = QFileInfo::exists(m_session.folders().baseFile(m_catalogue->fileNow(*entry)));
        // Example: an entry with needsAnimal false whose file exists stays enabled even with an
        // empty record, while one with needsAnimal true also needs a stored animal.
        action->setEnabled(file && (animal || !entry->needsAnimal));
    }
    m_menus.printBarcode->setEnabled(animal);
    // The && chain stops at the first false term, so the request is only dereferenced after
    // has_value() showed that the request call produces one.
    if (m_cageCardButton)
        m_cageCardButton->setEnabled(animal && cageCardRequest().has_value() &&
                                     QFileInfo::exists(m_session.folders().baseFile(*cageCardRequest()->reportFile)));
}

void MainReports::printCageCard() {
    if (const auto request = cageCardRequest())
        run(*request);
}

reports::PrinterService& MainReports::printer() { return m_outputs->printer(); }

void MainReports::run(const reports::ReportRequest& request) { m_session.reportRunner().run(request); }

// Guards the same empty and inserting states as shown(), so make is only called with a stored
// animal's ID.
void MainReports::runForAnimal(const std::function<reports::ReportRequest(const QString&)>& make) {
    if (m_record.isEmpty() || m_record.inserting())
        return;
    run(make(m_record.id()));
}

void MainReports::applySettings(bool (*apply)(app::Session&)) {
    // An exception from the settings command becomes a warning instead of escaping the Qt slot.
    try {
        apply(m_session);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
}

} // namespace tovan::ui
