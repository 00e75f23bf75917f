#pragma once

#include "ReportCatalogueEntry.h"

#include <QList>

namespace tovan::reports {

// Every command of the main window's Reports menu that runs a report file, in menu order, and the
// BarCodes menu of label and scan-sheet files (the scanning window's; reachable from Reports too).
namespace ReportCatalogueMenus {

// The Reports menu's submenus in order, each command's `menu` one of them or empty.
QStringList reportSubmenus();
const QList<ReportCatalogueEntry>& reports();
const QList<ReportCatalogueEntry>& barcodes();
// The submenus and the text joined by "/": "Animal Labels/8160 Sheets". BarCodes items share
// texts between submenus ("3 x 1 Inch"), so they are named by their path.
QString path(const ReportCatalogueEntry& e);
// A Reports command by its text or path, a BarCodes one by its path, either also with its menu in
// front ("Reports/Charts/...", "BarCodes/Rack Labels/..."); nullptr when there is none.
const ReportCatalogueEntry* find(const QString& text);

} // namespace ReportCatalogueMenus
} // namespace tovan::reports
