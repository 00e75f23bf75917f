#include "NavigationOutline.h"

#include "CollectionFilter.h"
#include "store/Database.h"
#include "store/FilterExpression.h"
#include "store/Statement.h"

namespace tovan::records {

QString NavigationOutline::fileName() {
    return QStringLiteral("tree.ini");
}

QStringList NavigationOutline::build(store::Database& db) {
    // "Active" is what "Hide All Inactives" shows, so the tree and the main window agree.
    CollectionFilter active;
    active.click(CollectionFilter::HideInactives);
    const store::FilterExpression filter = store::FilterExpression::parse(
        active.filterText(), db.layout(QStringLiteral("master")), db.dateTextFormat());

    // NULL and '' are both "no species": order them together, by ID.
    store::Statement st(db, QStringLiteral("SELECT \"Species\", \"Id\" FROM master WHERE %1 "
                                           "ORDER BY coalesce(\"Species\", ''), \"Id\"")
                                .arg(filter.sql()));
    st.bindAll(filter.params());
    QStringList lines;
    QString current; // no species yet: animals without one get no species line
    while (st.next()) {
        const QString species = st.value(0).toString();
        if (species != current) {
            lines << species;
            current = species;
        }
        lines << QLatin1Char('\t') + st.value(1).toString();
    }
    return lines;
}

void NavigationOutline::write(store::Database& db, const app::SettingsFiles& files) {
    files.writeLines(app::SettingsFiles::Where::Data, fileName(), build(db));
}

std::optional<QList<OutlineGroup>> NavigationOutline::read(const app::SettingsFiles& files) {
    const auto lines = files.lines(app::SettingsFiles::Where::Data, fileName());
    if (!lines)
        return std::nullopt;
    return parse(*lines);
}

QList<OutlineGroup> NavigationOutline::parse(const QStringList& lines) {
    QList<OutlineGroup> out;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('\t'))) {
            QString id = line;
            while (id.startsWith(QLatin1Char('\t')))
                id.remove(0, 1);
            // Animal lines before any species line belong to the animals without one.
            if (out.isEmpty())
                out << OutlineGroup{};
            out.last().ids << id;
        } else {
            out << OutlineGroup{line, {}};
        }
    }
    return out;
}

} // namespace tovan::records
