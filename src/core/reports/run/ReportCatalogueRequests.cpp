// The requests of the Reports and BarCodes menus' commands, one row of the catalogue each.
#include "ReportCatalogue.h"

#include "ReportJobs.h"
#include "Selection.h"
#include "app/SettingsFiles.h"
#include "reports/ReportGroups.h"

#include <QHash>
#include <functional>

namespace tovan::reports {

namespace {

using Make = std::function<ReportRequest(const ReportCatalogue&, ReportJobs&, const AnimalShown&, store::Database*)>;

// The bare request every builder below starts from: keepLoaded stays false, so the job is closed
// before this file is loaded, and settings stay None.
ReportRequest on(ReportJob& job, const QString& file) {
    ReportRequest r;
    r.job = &job;
    r.reportFile = file;
    return r;
}

// The builders take the request by value and return the changed copy, so calls nest inside out:
// grouped(selecting(on(job, f), lines), g) loads f, then sets the selection, then the group.
ReportRequest grouped(ReportRequest r, const QString& group) {
    r.setGroup(group);
    return r;
}

// Replaces whatever settings an inner grouped() chose; whichever builder is outermost decides the
// settings field.
ReportRequest settings(ReportRequest r, ReportRequest::Settings s) {
    r.settings = s;
    return r;
}

ReportRequest selecting(ReportRequest r, const QStringList& lines) {
    r.selection = lines;
    return r;
}

// "A12" gives "CageCard for A12".
QString exportFor(const QString& id) { return QStringLiteral("CageCard for ") + id; }

// The card of the animal shown, exported under its ID.
ReportRequest currentCard(ReportJob& job, const QString& file, const QString& group, const QString& id) {
    // The selection and the group come from the nested builders; the export name is set afterwards
    // so the preview offers the card under the animal's ID.
    ReportRequest r = grouped(selecting(on(job, file), Selection::currentAnimal(id)), group);
    r.exportName = exportFor(id);
    return r;
}

// Starts with " and " so it is appended to an Id or species clause; the pick chart writes its
// whole formula itself instead.
const QString measurements = QStringLiteral(" and {Activity.Activity} = \"Measurements\" and {Activity.Date} = {?DateRange}");
// A complete clause on its own: FoodCostAll uses it alone, and FoodCostCurrent appends the
// animal's Id clause to it.
const QString feedsBetween = QStringLiteral("{Activity.Activity} = \"Feed\" and {Activity.Date} in {?StartDate} to {?EndDate}");

// The commands whose request is not one of the Activity ones kept in ReportCatalogue.cpp.
const QHash<QString, Make>& makers() {
    using A = const AnimalShown&;
    using C = const ReportCatalogue&;
    using J = ReportJobs&;
    using D = store::Database*;
    // Built once, on the first call, and keyed by command name. Each maker receives the catalogue,
    // the jobs, the animal shown and the database, and most ignore some of these.
    static const QHash<QString, Make> all{
        {QStringLiteral("CageCard4x6Current1"),
         [](C, J jobs, A a, D) {
             return currentCard(jobs.general(), QStringLiteral("Reports/cagecards4x6.rpt"),
                                QStringLiteral("Cage Card 4x6"), a.id);
         }},
        {QStringLiteral("CageCards4x6All1"),
         [](C, J jobs, A, D) {
             // No report file and keepLoaded true: the cageCards job runs the report it was given
             // at start-up, with its last formula and prompts, under the "Cage Card 4x6 All"
             // group.
             ReportRequest r;
             r.job = &jobs.cageCards();
             r.keepLoaded = true;
             r.setGroup(QStringLiteral("Cage Card 4x6 All"));
             return r;
         }},
        {QStringLiteral("CageCard5x7Current1"),
         [](C, J jobs, A a, D) {
             return currentCard(jobs.singleCard(), QStringLiteral("Reports/cagecards5x7.rpt"),
                                QStringLiteral("Cage Card 5x7"), a.id);
         }},
        {QStringLiteral("CageCards5x7All1"),
         [](C, J jobs, A a, D) {
             // With no animal shown, no export name is set; the job's close has already cleared
             // the previous one.
             ReportRequest r = grouped(on(jobs.cageCards5x7(), QStringLiteral("Reports/cagecards5x7.rpt")),
                                       QStringLiteral("Cage Card 5x7 All"));
             if (!a.id.isEmpty())
                 r.exportName = exportFor(a.id);
             return r;
         }},
        {QStringLiteral("CageLabels51641"),
         [](C, J jobs, A, D) {
             return grouped(on(jobs.general(), QStringLiteral("Reports/cagecards_avery 5164.rpt")),
                            QStringLiteral("Cage Label 5164"));
         }},
        {QStringLiteral("CageLabelsBarcode51641"),
         [](C, J jobs, A, D) {
             return grouped(on(jobs.general(), QStringLiteral("Reports/barcodecagecards_avery 5164.rpt")),
                            QStringLiteral("Cage Label 5164"));
         }},
        {QStringLiteral("CageTypePopulation1"),
         [](C, J jobs, A, D) {
             return grouped(on(jobs.general(), QStringLiteral("Reports/cagetype_report.rpt")), activityGroup());
         }},
        {QStringLiteral("GrowthChartCurrent1"),
         [](C, J jobs, A a, D) {
             return settings(selecting(on(jobs.general(), QStringLiteral("Reports/growthchartsingle.rpt")),
                                       {QStringLiteral("{Activity.Id} = ") + Selection::literal(a.id) + measurements}),
                             ReportRequest::Settings::ChartsSettings);
         }},
        {QStringLiteral("GrowthChartSpecies1"),
         [](C, J jobs, A a, D) {
             return settings(
                 selecting(on(jobs.general(), QStringLiteral("Reports/growthchartspecies.rpt")),
                           {QStringLiteral("{Master.species} = ") + Selection::literal(a.species) + measurements}),
                 ReportRequest::Settings::ChartsSettings);
         }},
        {QStringLiteral("GrowthChartPick1"),
         [](C, J jobs, A, D db) {
             // Only this maker reads the database; makers reached through cageCardButton receive
             // nullptr and never touch it.
             ReportRequest r = settings(
                 selecting(on(jobs.general(), QStringLiteral("Reports/growthchartpick.rpt")),
                           {QStringLiteral("{Activity.Date} = {?DateRange} and {Activity.Activity} = \"Measurements\" "
                                           "and {Master.Id} = {?Animal}")}),
                 ReportRequest::Settings::ChartsSettings);
             // The active animal IDs become the choices offered for parameter index 1 when the
             // report's parameters are prompted.
             r.prompts[1] = Selection::activeAnimalIds(*db);
             return r;
         }},
        {QStringLiteral("FeederInventoryOnHand1"),
         [](C, J jobs, A, D) { return on(jobs.general(), QStringLiteral("Reports/invonhand.rpt")); }},
        {QStringLiteral("FoodCostCurrent1"),
         [](C, J jobs, A a, D) {
             return selecting(on(jobs.general(), QStringLiteral("Reports/foodcostdaterange.rpt")),
                              {feedsBetween + QStringLiteral(" and {Activity.Id} = ") + Selection::literal(a.id)});
         }},
        {QStringLiteral("FoodCostAll1"),
         [](C, J jobs, A, D) {
             return selecting(on(jobs.general(), QStringLiteral("Reports/foodcostdaterange.rpt")), {feedsBetween});
         }},
        {QStringLiteral("SuperModelReport1"),
         [](C, J jobs, A, D) { return on(jobs.general(), QStringLiteral("Reports/supermodel.rpt")); }},
        {QStringLiteral("PriceList1"),
         [](C, J jobs, A, D) {
             return settings(on(jobs.general(), QStringLiteral("Reports/pricelist.rpt")),
                             ReportRequest::Settings::ActRptSettings);
         }},
        {QStringLiteral("PLSoldAnimals1"),
         [](C, J jobs, A, D) {
             return settings(on(jobs.general(), QStringLiteral("Reports/plreport.rpt")),
                             ReportRequest::Settings::ActRptSettings);
         }},
        {QStringLiteral("PLAssociatedCost1"),
         [](C, J jobs, A, D) {
             return settings(on(jobs.general(), QStringLiteral("Reports/plreport2.rpt")),
                             ReportRequest::Settings::ActRptSettings);
         }},
        {QStringLiteral("BarcodePriceLabels1"),
         [](C c, J jobs, A a, D) {
             // freedomLabels() is read each time the request is built, so a change of that setting
             // applies to the next print.
             return grouped(selecting(on(jobs.general(), c.freedomLabels()
                                                             ? QStringLiteral("Reports/barcode_pricelabelfreedom.rpt")
                                                             : QStringLiteral("Reports/barcode_pricelabel.rpt")),
                                      Selection::currentAnimal(a.id)),
                            barcodeLabelGroup());
         }},
        {QStringLiteral("CollectionSummary1"),
         [](C, J jobs, A, D) {
             // Like the 4x6 all-cards command: the preloaded collection summary runs again with
             // the job's output settings left as its last run set them.
             ReportRequest r;
             r.job = &jobs.collectionSummary();
             r.keepLoaded = true;
             return r;
         }},
        {QStringLiteral("ExtendedCollectionSummary1"),
         [](C, J jobs, A, D) { return on(jobs.general(), QStringLiteral("Reports/extendedcollectionsummary.rpt")); }},
        {QStringLiteral("CofOFull1"),
         [](C, J jobs, A a, D) {
             return selecting(on(jobs.general(), QStringLiteral("Reports/cofo.rpt")),
                              {QStringLiteral("{Master.Id} = ") + Selection::literal(a.id) +
                               QStringLiteral(" and {Photos.cofo} = True")});
         }},
        {QStringLiteral("CofOCondensed1"),
         [](C, J jobs, A a, D) {
             return selecting(on(jobs.general(), QStringLiteral("Reports/cofosingle.rpt")),
                              Selection::currentAnimal(a.id));
         }},
        {QStringLiteral("PhotoID1"),
         [](C, J jobs, A a, D) {
             return selecting(on(jobs.general(), QStringLiteral("Reports/cofophoto.rpt")),
                              Selection::currentAnimal(a.id));
         }},
        {QStringLiteral("FamilyTree1"),
         [](C, J jobs, A a, D) {
             return grouped(selecting(on(jobs.general(), QStringLiteral("Reports/familytree.rpt")),
                                      Selection::currentAnimal(a.id)),
                            QStringLiteral("Cage Card 4x6 All"));
         }},
        {QStringLiteral("ProductionByClutch1"),
         [](C, J jobs, A, D) {
             return grouped(on(jobs.general(), QStringLiteral("Reports/productionbyclutch.rpt")), activityGroup());
         }},
        {QStringLiteral("ProductionDetail1"),
         [](C, J jobs, A, D) {
             return grouped(on(jobs.general(), QStringLiteral("Reports/productiondetail.rpt")), activityGroup());
         }},
    };
    return all;
}

} // namespace

// Yields nothing when the command needs an animal and none is shown, or when its name matches no
// case below; the special names are tested before the makers table.
std::optional<ReportRequest> ReportCatalogue::request(const ReportCatalogueEntry& command, const AnimalShown& animal,
                                                      store::Database& db, app::Prompter& prompter) const {
    if (command.needsAnimal && animal.id.isEmpty())
        return std::nullopt;
    const QString& n = command.name;
    if (n == QLatin1String("MaleBreedingReport1"))
        return maleBreeding(animal.id, animal.sex, prompter);
    // Worked out for every command, used only by the activity families: "PickActivityAllAsc1"
    // gives Ascending, while "LifetimeActivityCurrent1" gives Descending.
    const Order order = n.endsWith(QLatin1String("Asc1")) ? Order::Ascending : Order::Descending;
    if (n.startsWith(QLatin1String("LifetimeActivityCurrent")))
        return lifetimeActivity(order, animal.id);
    if (n.startsWith(QLatin1String("LifetimeActivityAll")))
        return lifetimeActivityAll(order);
    if (n.startsWith(QLatin1String("PickActivityCurrent")))
        return pickActivity(order, animal.id);
    if (n.startsWith(QLatin1String("PickActivityAll")))
        return pickActivityAll(order);
    // The specimen reports share one shape: the animal shown, the activity group.
    if (n.startsWith(QLatin1String("Specimen")))
        return grouped(selecting(on(m_jobs.general(), command.files.first()), Selection::currentAnimal(animal.id)),
                       activityGroup());
    // A name that is neither special nor in the table gives no request, so nothing runs.
    const auto make = makers().constFind(n);
    if (make == makers().constEnd())
        return std::nullopt;
    return (*make)(*this, m_jobs, animal, &db);
}

// The caller chooses the job; the file is always the entry's first one and the group is taken from
// the entry.
ReportRequest ReportCatalogue::barcodeRequest(const ReportCatalogueEntry& command, ReportJob& job) {
    return grouped(on(job, command.files.first()), command.group);
}

// With files {a, b} and freedomLabels() true the result is b; an entry with a single file always
// gives its first file.
QString ReportCatalogue::fileNow(const ReportCatalogueEntry& command) const {
    return command.files.size() > 1 && freedomLabels() ? command.files.at(1) : command.files.first();
}

// The setup window shows "4x6 Card" chosen while neither file is there, so that is what prints.
std::optional<ReportRequest> ReportCatalogue::cageCardButton(const QString& animalId) const {
    // With no animal there is no card to print.
    if (animalId.isEmpty())
        return std::nullopt;
    // The 5x7 card is chosen while 5x7.ini is flagged in the program folder; otherwise the 4x6
    // card is used.
    const bool fiveBySeven = m_files.flag(app::SettingsFiles::Where::Program, QStringLiteral("5x7.ini"));
    // Both keys exist in the table, and both makers ignore the database, so passing nullptr is
    // what they expect; only the ID of the animal is filled in.
    return makers().value(fiveBySeven ? QStringLiteral("CageCard5x7Current1") : QStringLiteral("CageCard4x6Current1"))(
        *this, m_jobs, AnimalShown{animalId, {}, {}}, nullptr);
}

} // namespace tovan::reports
