#pragma once

namespace tovan::app {

// Switches shared by several commands while they run; all off at start.
struct ProgramFlags {
    bool recordGeneration = false; // hatchlings or an import are creating animal records
    bool recordRewrite = false;    // an ID change or import copies records as they are
    bool rackPosting = false;
    bool stationPosting = false;
    bool debug = false;            // debug.ini in the workstation folder
    bool saleMode = false;         // "Sold Animal" until a sale is completed
};

} // namespace tovan::app
