#pragma once

#include "UpgradeContext.h"

#include <functional>

namespace tovan::store {

// The three one-time steps run when the main window is first shown: two additions to the
// activity kinds list and the fill of every animal's second half (marker v481).
class ListUpgrade {
public:
    static QStringList markers(); // "vactlist.ini", "vactlist305.ini", "v481.ini"
    static QStringList pending(const app::SettingsFiles& files);
    // showAll clears the collection filter before the animal pass. Returns false when a step failed
    // (its message shown, no marker written).
    static bool run(UpgradeContext& ctx, const std::function<void()>& showAll);
    static void writeAllMarkers(const app::SettingsFiles& files, const QStringList& kinds);
};

} // namespace tovan::store
