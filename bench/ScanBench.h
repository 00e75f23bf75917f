#pragma once

#include <QTextStream>

namespace tovan::app {
class Session;
}

// A portable scanner's memory of 1,000 lines (feedings with stock, a refusal batch, pairings with
// their males, clutches, weights, rack lines over 50-tub racks) parsed and posted in one run, beside
// plain SQL inserting the same activity and clutch rows and booking the same stock. What both
// sides write is put back after each run.
void benchScanStation(QTextStream& out, tovan::app::Session& session);
