#pragma once

#include <QString>
#include <QStringList>

namespace tovan::ui::ColumnTitles {

// The title a grid shows over a field's column where no caption of its own is given: words
// spaced ("FoodType" -> "Food Type", "ClutchID" -> "Clutch ID"), a few field names that are no
// words read as what they hold ("N_eggslaidgood" -> "Good Eggs"). "Master.X" (a field of the
// animal beside one of the same name) reads "Animal X".
QString of(const QString& field);
QStringList of(const QStringList& fields);

} // namespace tovan::ui::ColumnTitles
