#pragma once

#include "Rack.h"
#include "reports/engine/RenderedReport.h"

#include <QList>

namespace tovan::racks {

// "Print Rack Sheet": one landscape page titled with the rack ID and the grid under it; a large
// rack is scaled down to stay on the page rather than run off its edge.
namespace RackSheet {

QPageLayout defaultLayout(); // landscape Letter where the system measures in inches, A4 elsewhere
reports::RenderedReport build(const Rack& rack, const QList<Tub>& tubs, const QPageLayout& layout = defaultLayout());

} // namespace RackSheet
} // namespace tovan::racks
