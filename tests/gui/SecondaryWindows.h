#pragma once

#include <QString>
#include <QTest>

namespace tovan::test {

// Each main-window command that opens a window of its own, with that window's object name: the
// rows of the tests that check every such window the same way.
inline void secondaryWindowRows() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    const auto row = [](const char* command, const char* window) {
        QTest::newRow(command) << QString(command) << QString(window);
    };
    row("Find1", "Find");
    row("NavigationTree1", "navigationTree");
    row("ActivityList1", "ActivityItems");
    row("FoodItemList1", "FoodItems");
    row("FeederInventory1", "FeederInventory");
    row("SpeciesList1", "SpeciesList");
    row("Vendors1", "Vendors");
    row("Customers1", "Customers");
    row("CageTypes1", "CageTypes");
    row("SystemSetupData1", "TSetup");
    row("NewActivity1", "TEnteractivity");
    row("BulkActivity1", "Tbulk");
    row("EditAnimalId1", "NewIdForm");
    row("CustomReportViewer1", "Trptv");
    row("BackupRestore1", "Tbackup");
    row("RackOperations1", "Track");
    row("ClutchRecords1", "Tclutch");
}

} // namespace tovan::test
