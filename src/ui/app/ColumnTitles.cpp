/*
 * Turns a field name into a column title. A "Master." prefix becomes "Animal " in front of the
 * title of the rest. A name in the fixed table gets its listed title. Any other name is split into
 * words by spaced(). The list form does the same for each name and keeps their order.
 */
#include "ColumnTitles.h"

#include <QHash>

namespace tovan::ui::ColumnTitles {

namespace {

const QHash<QString, QString>& named() {
    // The table is built on the first call and then reused. Its keys match case-sensitively, so
    // "dob" is not found there and spaced() makes it "Dob".
    static const QHash<QString, QString> titles{
        {QStringLiteral("Id"), QStringLiteral("ID")},
        {QStringLiteral("DOB"), QStringLiteral("D.O.B.")},
        {QStringLiteral("DOD"), QStringLiteral("Date of Death")},
        {QStringLiteral("Ldate"), QStringLiteral("Last Date")},
        {QStringLiteral("Ftype"), QStringLiteral("Food Type")},
        {QStringLiteral("rackid"), QStringLiteral("Rack")},
        {QStringLiteral("tubid"), QStringLiteral("Tub")},
        {QStringLiteral("barcode"), QStringLiteral("Barcode")},
        {QStringLiteral("malemorph"), QStringLiteral("Male Morph")},
        {QStringLiteral("cofo"), QStringLiteral("CofO")},
        {QStringLiteral("Cardphoto"), QStringLiteral("Card Photo")},
        {QStringLiteral("LiveOrEggs"), QStringLiteral("Live or Eggs")},
        {QStringLiteral("N_eggslaidgood"), QStringLiteral("Good Eggs")},
        {QStringLiteral("N_eggslaidbad"), QStringLiteral("Bad Eggs")},
        {QStringLiteral("N_eggslaidq"), QStringLiteral("Questionable Eggs")},
        {QStringLiteral("N_eggslaidtotal"), QStringLiteral("Eggs Laid")},
        {QStringLiteral("N_goodlive"), QStringLiteral("Good Live")},
        {QStringLiteral("FirstEggPiping"), QStringLiteral("Actual Hatch Date")},
        {QStringLiteral("LastEggPiping"), QStringLiteral("Last Hatchling Out")},
    };
    return titles;
}

// "FoodType" -> "Food Type", "ClutchID" -> "Clutch ID", "MicroChipID" -> "Micro Chip ID".
QString spaced(const QString& name) {
    QString out;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('_')) {
            out += QLatin1Char(' ');
            continue;
        }
        // A capital starts a word after a lower-case letter. It also starts one when it ends a run
        // of capitals and a lower-case letter follows. Example: in "IDNumber" the 'N' has 'D'
        // before it and 'u' after, so the result is "ID Number". In "MicroChipID" the 'D' after
        // 'I' with nothing following stays joined, giving "Micro Chip ID".
        const bool wordStart =
            i > 0 && c.isUpper() &&
            (name.at(i - 1).isLower() || (i + 1 < name.size() && name.at(i + 1).isLower() && name.at(i - 1).isUpper()));
        if (wordStart && !out.endsWith(QLatin1Char(' ')))
            out += QLatin1Char(' ');
        out += c;
    }
    // Only the first character is raised, so "weight" becomes "Weight" and the rest keeps its
    // case.
    if (!out.isEmpty())
        out[0] = out.at(0).toUpper();
    return out;
}

} // namespace

QString of(const QString& field) {
    if (field.startsWith(QLatin1String("Master.")))
        return QStringLiteral("Animal ") + of(field.mid(7));
    if (const auto it = named().constFind(field); it != named().constEnd())
        return *it;
    return spaced(field);
}

QStringList of(const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields)
        out << of(f);
    return out;
}

} // namespace tovan::ui::ColumnTitles
