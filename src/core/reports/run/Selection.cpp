/*
 * Builds the selection formula lines and prompt lists that report runs are given, quoting each ID
 * through literal and reading activity kinds and active IDs from the settings files and the
 * database.
 */
#include "Selection.h"

#include "activity/ActivityKinds.h"
#include "app/SettingsFiles.h"
#include "store/Database.h"

namespace tovan::reports::Selection {

QString literal(const QString& value) {
    QString out = value;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QStringList currentAnimal(const QString& id) {
    return {QStringLiteral("{Master.Id} = ") + literal(id)};
}

QStringList idList(const QStringList& ids) {
    // Callers refuse an empty list before a run; should one come, it selects nothing.
    QStringList lines{QStringLiteral("{Master.Id} in [") + (ids.isEmpty() ? QString() : literal(ids.first()))};
    // Starts at the second ID because the first shares the opening line: for IDs 7 and 9 the lines
    // are {Master.Id} in ["7", then , "9", then ].
    for (int i = 1; i < ids.size(); ++i)
        lines << QStringLiteral(", ") + literal(ids[i]);
    lines << QStringLiteral("]");
    return lines;
}

QStringList activeAnimals() {
    return {QStringLiteral("{Master.Inactive} = False")};
}

QStringList activityKinds(const app::SettingsFiles& files) {
    const auto lines = files.lines(app::SettingsFiles::Where::Data, QStringLiteral("activityitems.ini"));
    // Only a missing file falls back to the built-in list; a file that exists but holds no
    // non-blank line gives an empty list.
    if (!lines)
        return activity::ActivityKinds::builtIn();
    QStringList kinds;
    for (const QString& line : *lines)
        if (!line.trimmed().isEmpty())
            kinds << line;
    return kinds;
}

QStringList activeAnimalIds(store::Database& db) {
    QStringList ids;
    // An animal never marked either way counts as active.
    for (const QVariantList& row :
         db.rows(QStringLiteral("SELECT Id FROM master WHERE coalesce(Inactive, 0) = 0 ORDER BY Id")))
        ids << row.value(0).toString();
    return ids;
}

} // namespace tovan::reports::Selection
