/*
 * Turns a tub into its grid cell's text and shade, and reads the tub number back out of that text,
 * so text() and numberOf() must keep the same "Bin n" layout at the start of each cell.
 */
#include "TubCell.h"

#include <QStringList>

namespace tovan::racks {

namespace {
const QString BinPrefix = QStringLiteral("Bin ");
}

QString TubCell::text(const Tub& tub) {
    const QString bin = BinPrefix + QString::number(tub.number);
    if (!tub.occupied())
        return bin;
    // A tub with no food quantity shows 0; the other fields are joined as they stand.
    return QStringList{bin, tub.animalId, tub.foodType, tub.foodState, QString::number(tub.foodQty.value_or(0))}
        .join(QLatin1Char(' '));
}

std::optional<int> TubCell::numberOf(const QString& text) {
    if (!text.startsWith(BinPrefix))
        return std::nullopt;
    const QString rest = text.mid(BinPrefix.size());
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    bool ok = false;
    // For "Bin 12 A1 Mouse" the part before the first blank is "12"; a text with no blank after
    // the number, such as "Bin 7", is read whole.
    const int n = (blank < 0 ? rest : rest.left(blank)).toInt(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

TubCell::Shade TubCell::shade(const Tub& tub) {
    if (!tub.occupied())
        return Shade::Empty;
    if (!tub.flagged)
        return Shade::Plain;
    return *tub.flagged ? Shade::Selected : Shade::Deselected;
}

QString TubCell::printedText(const QString& cellText) {
    // Texts under eight characters, such as "Bin 123", are returned whole; "Bin 12 A1 Mouse" drops
    // its first 4 + 2 + 1 characters and leaves "A1 Mouse".
    if (cellText.size() < 8)
        return cellText;
    const std::optional<int> n = numberOf(cellText);
    if (!n)
        return cellText;
    return cellText.mid(BinPrefix.size() + QString::number(*n).size() + 1);
}

} // namespace tovan::racks
