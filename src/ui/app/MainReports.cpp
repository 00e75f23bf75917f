#include "MainReports.h"

#include "CommandButton.h"

#include "MainMenus.h"
#include "RecordHeader.h"
#include "app/Session.h"
#include "records/AnimalRecord.h"
#include "reports/CustomReportViewer.h"
#include "reports/DesktopReportOutputs.h"
#include "reports/run/ReportCatalogue.h"
#include "reports/run/ReportJobs.h"
#include "reports/run/ReportRunner.h"
#include "store/StoreError.h"

#include <QAbstractButton>
#include <QAction>
#include <QPainter>
#include <QWidget>

namespace tovan::ui {

namespace {

using Order = reports::ReportCatalogue::Order;

// Bars of a barcode for the button beside the animal's code.
QIcon barcodeIcon() {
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

MainReports::MainReports(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                         MainMenus& menus, RecordHeader& header, QWidget& window)
    : QObject(&window), m_session(session), m_prompter(prompter), m_record(record), m_menus(menus),
      m_window(window),
      m_outputs(std::make_unique<DesktopReportOutputs>(
          prompter, [&session] { return session.db().dateTextFormat(); }, &window)),
      m_catalogue(std::make_unique<reports::ReportCatalogue>(session.reportJobs(), session.files())) {
    session.reportRunner().setOutputs(m_outputs.get());

    connectActivity();
    connect(menus.maleBreedingReport, &QAction::triggered, this, &MainReports::maleBreeding);
    connect(menus.customReportViewer, &QAction::triggered, this,
            [this] { CustomReportViewer::showOnce(m_session, m_prompter, &m_window); });
    connect(menus.actRptSettings, &QAction::triggered, this,
            [this] { applySettings([](app::Session& s) { return s.reportRunner().actRptSettings(); }); });
    connect(menus.chartsSettings, &QAction::triggered, this,
            [this] { applySettings([](app::Session& s) { return s.reportRunner().chartsSettings(); }); });
    menus.printBarcode->setIcon(barcodeIcon());
    connect(menus.printBarcode, &QAction::triggered, this,
            [this] { runForAnimal([this](const QString& id) { return m_catalogue->barcodeLabel(id); }); });
    header.setBarcodeCommand(menus.printBarcode);

    follow(window.findChild<QAbstractButton*>(QStringLiteral("pickactbtn")), menus.pickCurrentDesc);
    follow(window.findChild<QAbstractButton*>(QStringLiteral("actrptascbtn")), menus.lifetimeCurrentAsc);
    follow(window.findChild<QAbstractButton*>(QStringLiteral("actrptdescbtn")), menus.lifetimeCurrentDesc);

    connect(&record, &records::AnimalRecord::currentChanged, this, &MainReports::updateCommands);
    connect(&record, &records::AnimalRecord::stateChanged, this, &MainReports::updateCommands);
    updateCommands();
}

MainReports::~MainReports() {
    m_session.reportRunner().setOutputs(nullptr);
}

void MainReports::connectActivity() {
    const MainMenus& m = m_menus;
    const std::tuple<QAction*, Order, bool> current[] = {
        {m.lifetimeCurrentAsc, Order::Ascending, false}, {m.lifetimeCurrentDesc, Order::Descending, false},
        {m.pickCurrentAsc, Order::Ascending, true},      {m.pickCurrentDesc, Order::Descending, true}};
    for (const auto& [action, order, pick] : current)
        connect(action, &QAction::triggered, this, [this, order, pick] {
            runForAnimal([this, order, pick](const QString& id) {
                return pick ? m_catalogue->pickActivity(order, id) : m_catalogue->lifetimeActivity(order, id);
            });
        });
    const std::tuple<QAction*, Order, bool> all[] = {
        {m.lifetimeAllAsc, Order::Ascending, false}, {m.lifetimeAllDesc, Order::Descending, false},
        {m.pickAllAsc, Order::Ascending, true},      {m.pickAllDesc, Order::Descending, true}};
    for (const auto& [action, order, pick] : all)
        connect(action, &QAction::triggered, this, [this, order, pick] {
            run(pick ? m_catalogue->pickActivityAll(order) : m_catalogue->lifetimeActivityAll(order));
        });
}

// A button runs the command it follows and is enabled exactly when that command is.
void MainReports::follow(QAbstractButton* button, QAction* command) {
    followCommand(button, command);
}

// Commands on the current animal need one that is stored.
void MainReports::updateCommands() {
    const bool animal = !m_record.isEmpty() && !m_record.inserting();
    for (QAction* a : {m_menus.lifetimeCurrentAsc, m_menus.lifetimeCurrentDesc, m_menus.pickCurrentAsc,
                       m_menus.pickCurrentDesc, m_menus.maleBreedingReport, m_menus.printBarcode})
        a->setEnabled(animal);
}

reports::PrinterService& MainReports::printer() { return m_outputs->printer(); }

void MainReports::run(const reports::ReportRequest& request) { m_session.reportRunner().run(request); }

void MainReports::runForAnimal(const std::function<reports::ReportRequest(const QString&)>& make) {
    if (m_record.isEmpty() || m_record.inserting())
        return;
    run(make(m_record.id()));
}

void MainReports::maleBreeding() {
    if (m_record.isEmpty() || m_record.inserting())
        return;
    if (const auto request = m_catalogue->maleBreeding(m_record.id(), m_record.text(QStringLiteral("Sex")), m_prompter))
        run(*request);
}

void MainReports::applySettings(bool (*apply)(app::Session&)) {
    try {
        apply(m_session);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
}

} // namespace tovan::ui
