#pragma once

#include "Photo.h"
#include "reports/engine/RenderedReport.h"

namespace tovan::photos {

// The page printed for one photo: the animal's ID, the date taken and the comments above the
// picture, which is scaled to the rest of the page keeping its proportions.
namespace PhotoPage {

// Letter where the system measures in inches, A4 elsewhere; half-inch margins.
QPageLayout defaultLayout();
// The resolution pictures are decoded at for printing.
constexpr double PrintDpi = 300.0;
// The box (in pixels at PrintDpi) worth decoding the picture into for this layout.
QSize pictureBox(const QPageLayout& layout);

// dateFormat: how the date is written ("MM/dd/yyyy" or "dd/MM/yyyy").
reports::RenderedReport build(const Photo& photo, const QImage& picture, const QString& dateFormat,
                              const QPageLayout& layout = defaultLayout());

} // namespace PhotoPage
} // namespace tovan::photos
