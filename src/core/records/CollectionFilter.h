#pragma once

#include <QString>
#include <QStringList>

namespace tovan::records {

// The View menu's collection filter: at most one of three hide items is checked; "Show All"
// carries its own mark only from filter.ini at start.
class CollectionFilter {
public:
    enum Item { HideSold = 0, HideDeceased = 1, HideInactives = 2, ShowAll = 3 };

    void click(Item item);
    bool checked(Item item) const { return m_checked[item]; }
    // The filter on the animals, or empty for none.
    QString filterText() const;

    // filter.ini: four lines "true"/"false"; each true line is clicked and then checked, in order.
    void applyLines(const QStringList& lines);
    QStringList lines() const;
    static QStringList defaultLines();

private:
    bool m_checked[4] = {false, false, false, false};
};

} // namespace tovan::records
