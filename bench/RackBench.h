#pragma once

#include <QTextStream>

namespace tovan::app {
class Session;
}

// Drawing a full 50-tub rack and posting a feeding of it (with stock), with 500 racks in the
// collection, each beside plain SQL doing the same. The bench folder keeps its shape: the racks
// stay, the posted records and the stock are put back after each run.
void benchRacks(QTextStream& out, tovan::app::Session& session);
