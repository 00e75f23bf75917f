/*
 * Holds the fixed command tables of the Reports and BarCodes menus and looks commands up by text
 * or path. makeReports and makeBarcodes build each list through entry(), which prefixes every file
 * with "Reports/". BarCodes items are then tagged with a printer group by sheet() or roll().
 * reports() and barcodes() keep the lists in function statics, so the pointers that find() returns
 * stay valid for the program's life, and each list keeps the order it is written in.
 */
#include "ReportCatalogueMenus.h"

namespace tovan::reports::ReportCatalogueMenus {

namespace {

// The arguments run menu, name, text, while the struct stores menu, text, name. Swapping the two
// strings would give items their object names as captions.
ReportCatalogueEntry entry(const char* menu, const char* name, const char* text,
                           std::initializer_list<const char*> files, bool animal, bool separator = false) {
    ReportCatalogueEntry e;
    e.menu = QString::fromUtf8(menu);
    e.text = QString::fromUtf8(text);
    e.name = QString::fromUtf8(name);
    for (const char* f : files)
        e.files << QStringLiteral("Reports/") + QString::fromUtf8(f);
    e.needsAnimal = animal;
    e.separatorAfter = separator;
    return e;
}

// Names for the needsAnimal argument, so each row reads as Animal or Own instead of a bare true or
// false.
constexpr bool Animal = true;
constexpr bool Own = false; // the report selects its own rows
// Passed as the last argument to set separatorAfter on the row it ends.
constexpr bool Separator = true;

// Menu names are shared as locals so that every row of one submenu spells its menu identically;
// path() and find() compare these strings exactly.
QList<ReportCatalogueEntry> makeReports() {
    const char* activity = "Activity";
    const char* cards = "Cage Cards";
    const char* feeding = "Feeding";
    const char* financial = "Financial";
    const char* quick = "Quick Info";
    const char* specimen = "Specimen Reports";
    const char* production = "Production Reports";
    // The current-record and all-animals variants share one file and differ here only in
    // needsAnimal. Only "Barcode Price Labels" lists two files, the standard one first and the
    // rack style second. The Male Breeding Report has an empty menu and so sits at the top level.
    return {
        entry(activity, "LifetimeActivityCurrentAsc1", "Lifetime Activity (current record) ASC",
              {"lifetimeactivityallasc.rpt"}, Animal),
        entry(activity, "LifetimeActivityAllAsc1", "Lifetime Activity (all) ASC", {"lifetimeactivityallasc.rpt"}, Own),
        entry(activity, "LifetimeActivityCurrentDesc1", "Lifetime Activity (current record) DESC",
              {"lifetimeactivityall.rpt"}, Animal),
        entry(activity, "LifetimeActivityAllDesc1", "Lifetime Activity (all) DESC", {"lifetimeactivityall.rpt"}, Own,
              Separator),
        entry(activity, "PickActivityCurrentAsc1", "Pick Activity (current record) ASC",
              {"singlelifetimeactivityallasc.rpt"}, Animal),
        entry(activity, "PickActivityAllAsc1", "Pick Activity (all) ASC", {"singlelifetimeactivityallasc.rpt"}, Own),
        entry(activity, "PickActivityCurrentDesc1", "Pick Activity (current record) DESC",
              {"singlelifetimeactivityalldesc.rpt"}, Animal),
        entry(activity, "PickActivityAllDesc1", "Pick Activity (all) DESC", {"singlelifetimeactivityalldesc.rpt"}, Own),
        entry(cards, "CageCard4x6Current1", "4x6 Index for Current Animal", {"cagecards4x6.rpt"}, Animal),
        entry(cards, "CageCards4x6All1", "4x6 Index Cards (all animals)", {"cagecards4x6.rpt"}, Own),
        entry(cards, "CageCard5x7Current1", "5x7 for Current Animal", {"cagecards5x7.rpt"}, Animal),
        entry(cards, "CageCards5x7All1", "5x7 (all animals)", {"cagecards5x7.rpt"}, Own, Separator),
        entry(cards, "CageLabels51641", "Cage Labels (5164)", {"cagecards_avery 5164.rpt"}, Own),
        entry(cards, "CageLabelsBarcode51641", "Cage Labels (5164 with barcodes)",
              {"barcodecagecards_avery 5164.rpt"}, Own),
        entry("Cage Types", "CageTypePopulation1", "Cage Type Population", {"cagetype_report.rpt"}, Own),
        entry("Charts", "GrowthChartCurrent1", "Growth Chart (current animal)", {"growthchartsingle.rpt"}, Animal),
        entry("Charts", "GrowthChartSpecies1", "Growth Chart (species)", {"growthchartspecies.rpt"}, Animal),
        entry("Charts", "GrowthChartPick1", "Growth Chart Pick Animals", {"growthchartpick.rpt"}, Own),
        entry(feeding, "FeederInventoryOnHand1", "Feeder Inventory On Hand", {"invonhand.rpt"}, Own),
        entry(feeding, "FoodCostCurrent1", "Food Cost for Date Range (current record)", {"foodcostdaterange.rpt"},
              Animal),
        entry(feeding, "FoodCostAll1", "Food Cost for Date Range (all animals including inactives)",
              {"foodcostdaterange.rpt"}, Own),
        entry(feeding, "SuperModelReport1", "Super Model Report (30+ days no food)", {"supermodel.rpt"}, Own,
              Separator),
        entry(feeding, "FeederPickList1", "Feeder Pick List (for today)", {"picklistnew.rpt"}, Own),
        entry(feeding, "FutureDatePickList1", "Future Date Pick List", {"picklistnew.rpt"}, Own),
        entry(feeding, "ProblemFeederPickList1", "Problem Feeder Info Pick List", {"picklist2.rpt"}, Own),
        entry(financial, "PriceList1", "Price List", {"pricelist.rpt"}, Own),
        entry(financial, "PLSoldAnimals1", "P/L on Sold Animals", {"plreport.rpt"}, Own),
        entry(financial, "PLAssociatedCost1", "P/L Including Associated Cost", {"plreport2.rpt"}, Own, Separator),
        entry(financial, "BarcodePriceLabels1", "Barcode Price Labels",
              {"barcode_pricelabel.rpt", "barcode_pricelabelfreedom.rpt"}, Animal),
        entry(quick, "CollectionSummary1", "Collection Summary", {"collectionsummary.rpt"}, Own),
        entry(quick, "ExtendedCollectionSummary1", "Extended Collection Summary", {"extendedcollectionsummary.rpt"},
              Own, Separator),
        entry(quick, "CofOFull1", "Certificate of Origin (full)", {"cofo.rpt"}, Animal),
        entry(quick, "CofOCondensed1", "Certificate of Origin (condensed)", {"cofosingle.rpt"}, Animal),
        entry(quick, "PhotoID1", "Photo ID", {"cofophoto.rpt"}, Animal),
        entry(quick, "FamilyTree1", "Family Tree", {"familytree.rpt"}, Animal),
        entry(specimen, "SpecimenShort1", "Specimen Report Short", {"Specimen Data Report.rpt"}, Animal),
        entry(specimen, "SpecimenLifetimeActivity1", "Specimen Report Lifetime by Activity",
              {"Specimen Lifetime Data Report.rpt"}, Animal),
        entry(specimen, "SpecimenLifetimeDate1", "Specimen Report Lifetime by Date",
              {"Specimen Lifetime Data Report by Date.rpt"}, Animal),
        entry(production, "ProductionByClutch1", "Production by Clutch", {"productionbyclutch.rpt"}, Own),
        entry(production, "ProductionDetail1", "Production Detail by Morph", {"productiondetail.rpt"}, Own),
        entry("", "MaleBreedingReport1", "Male Breeding Report", {"malebreedingactivity.rpt"}, Animal),
    };
}

// The letter sheets print with the other letter reports, the rolls on the label printer.
ReportCatalogueEntry sheet(ReportCatalogueEntry e) {
    e.group = QStringLiteral("Activity and Financial Reports");
    return e;
}

// Takes the entry by value and returns the changed copy, so it can wrap entry() directly inside
// the table.
ReportCatalogueEntry roll(ReportCatalogueEntry e) {
    e.group = QStringLiteral("Barcode Labels");
    return e;
}

// Uses the same table form as makeReports, but every row is wrapped in sheet() or roll(), so each
// BarCodes item carries a group. The letter sheets take sheet(), and all others take roll(),
// including the top-level scan codes.
QList<ReportCatalogueEntry> makeBarcodes() {
    const char* animals = "Animal Labels";
    const char* morphs = "Morph Labels";
    const char* sheets = "Feeder Scan Sheets";
    const char* breeding = "Roll Label Breeding Codes";
    const char* racks = "Rack Labels";
    const char* maint = "Roll Label Maint. Codes";
    const char* numbers = "Roll Number Codes";
    // Captions repeat across submenus: "2.25 x 1.25 Inch" appears under both breeding and
    // maintenance codes, and "Feeders" under both feeder sizes. Only the full path tells these
    // items apart. A menu may itself hold a slash, as the feeder-code rows do, which gives a
    // deeper path such as "Roll Label Feeder Codes/3 x 1 Inch/Feeders".
    return {
        sheet(entry(animals, "AnimalLabels81601", "8160 Sheets", {"barcodelable8160.rpt"}, Own)),
        roll(entry(animals, "AnimalLabelsRoll1", "2.25 x 1.25 Inch Rolled", {"barcodelabelsingleroll.rpt"}, Own)),
        roll(entry(animals, "AnimalLabelsFreedom1", "3 x 1 Inch Rolled", {"barcodelabelsinglerollfreedom.rpt"}, Own)),
        roll(entry(morphs, "MorphLabelsRoll1", "2.25 x 1.25 Inch Rolled", {"barcodemorphs.rpt"}, Own)),
        roll(entry(morphs, "MorphLabelsFreedom1", "3 x 1 Inch Rolled", {"barcodemorphsfreedom.rpt"}, Own, Separator)),
        sheet(entry(sheets, "FeederScanSheet11", "Layout 1 (letter)", {"scansheet.rpt"}, Own)),
        sheet(entry(sheets, "FeederScanSheet21", "Layout 2 (letter)", {"scansheet2.rpt"}, Own)),
        roll(entry("Roll Label Feeder Codes/2.25 x 1.25 Inch", "FeederCodesRoll1", "Feeders", {"scanfeedersroll.rpt"}, Own)),
        roll(entry("Roll Label Feeder Codes/2.25 x 1.25 Inch", "FoodStatesRoll1", "Food States",
              {"scansheetstateroll.rpt"}, Own)),
        roll(entry("Roll Label Feeder Codes/3 x 1 Inch", "FeederCodesFreedom1", "Feeders", {"scanfeedersrollfreedom.rpt"},
              Own)),
        roll(entry("Roll Label Feeder Codes/3 x 1 Inch", "FoodStatesFreedom1", "Food States",
              {"scansheetstaterollfreedom.rpt"}, Own, Separator)),
        sheet(entry("", "BreedingScanSheet1", "Breeding Scan Sheet", {"scansheetbreeding.rpt"}, Own)),
        roll(entry(breeding, "BreedingCodesRoll1", "2.25 x 1.25 Inch", {"scansheetbreedingroll.rpt"}, Own)),
        roll(entry(breeding, "BreedingCodesFreedom1", "3 x 1 Inch", {"scansheetbreedingrollfreedom.rpt"}, Own, Separator)),
        sheet(entry(racks, "RackLabels81601", "8160 Rack Sheet", {"rackbarcodelabel8160.rpt"}, Own)),
        roll(entry(racks, "RackLabelsRoll1", "2.25 x 1.25 Rack Singles", {"rackbarcodelabelsingleroll.rpt"}, Own)),
        roll(entry(racks, "RackLabelsFreedom1", "3 x 1 Inch", {"rackbarcodelabelsinglerollfreedom.rpt"}, Own, Separator)),
        sheet(entry("", "MaintenanceScanSheet1", "Maintenance Scan Sheet", {"scansheetmaint.rpt"}, Own)),
        roll(entry(maint, "MaintCodesRoll1", "2.25 x 1.25 Inch", {"scansheetmaintroll.rpt"}, Own)),
        roll(entry(maint, "MaintCodesFreedom1", "3 x 1 Inch", {"scansheetmaintrollfreedom.rpt"}, Own, Separator)),
        roll(entry(numbers, "NumberCodesRoll1", "2.25 x 1.25", {"scan_key_0to9.rpt"}, Own)),
        roll(entry(numbers, "NumberCodesFreedom1", "3 x 1", {"scan_key_0to9_freedom.rpt"}, Own)),
        roll(entry("", "BadEggCountCode1", "Move to Enter Bad Egg Count Code", {"scan_key_input_bad_eggs.rpt"}, Own)),
        roll(entry("", "GenTrackCode1", "Generate Tracking Records Code", {"scan_key_gentrack.rpt"}, Own)),
        roll(entry("", "FinishActivityCode1", "Finish Activity Code", {"scan_key_finish_act.rpt"}, Own)),
        roll(entry("", "EmptyTubCode1", "Empty Tub Code", {"scan_key_emptytub.rpt"}, Own)),
        roll(entry("", "StartBatchRefusalCode1", "Start Batch Refusal Code", {"scan_key_startrefu.rpt"}, Own)),
        roll(entry("", "SaveClutchCode1", "Save Clutch Info Code", {"scan_key_saveclutch.rpt"}, Own)),
        roll(entry("", "WakeUpCode1", "Wake Up Code", {"scan_key_wakeup.rpt"}, Own)),
    };
}

} // namespace

// The Reports submenus in a fixed order. Each menu name used in makeReports is here, and the empty
// menu of the top-level Male Breeding Report is not.
QStringList reportSubmenus() {
    return {QStringLiteral("Activity"),        QStringLiteral("Cage Cards"), QStringLiteral("Cage Types"),
            QStringLiteral("Charts"),          QStringLiteral("Feeding"),    QStringLiteral("Financial"),
            QStringLiteral("Quick Info"),      QStringLiteral("Specimen Reports"),
            QStringLiteral("Production Reports")};
}

const QList<ReportCatalogueEntry>& reports() {
    // The list is built on the first call only; C++ runs this static's initialisation once even
    // when several threads call. Every caller gets a reference to this one list.
    static const QList<ReportCatalogueEntry> all = makeReports();
    return all;
}

const QList<ReportCatalogueEntry>& barcodes() {
    static const QList<ReportCatalogueEntry> all = makeBarcodes();
    return all;
}

QString path(const ReportCatalogueEntry& e) {
    // For example, menu "Charts" and text "Growth Chart (species)" give "Charts/Growth Chart
    // (species)"; an empty menu gives the text alone, as with "Male Breeding Report".
    return e.menu.isEmpty() ? e.text : e.menu + QLatin1Char('/') + e.text;
}

// Reports are tried first, each by bare text, by path or by path under "Reports/", and the first
// match wins. Returns a pointer into the static lists, or nullptr when nothing matches.
const ReportCatalogueEntry* find(const QString& text) {
    // Also as the catalogue lists them: "Reports/Charts/Growth Chart (species)".
    for (const ReportCatalogueEntry& e : reports())
        if (e.text == text || path(e) == text || QStringLiteral("Reports/") + path(e) == text)
            return &e;
    // BarCodes items match only by path, with or without "BarCodes/", because their bare captions
    // repeat. For example, "BarCodes/Roll Number Codes/3 x 1" finds NumberCodesFreedom1.
    for (const ReportCatalogueEntry& e : barcodes())
        if (path(e) == text || QStringLiteral("BarCodes/") + path(e) == text)
            return &e;
    return nullptr;
}

} // namespace tovan::reports::ReportCatalogueMenus
