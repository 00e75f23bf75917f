/*
 * Holds four marks in enum order, one per View menu item, and turns the checked hide item into a
 * filter expression. click keeps at most one hide item checked. applyLines replays filter.ini
 * through click, so a later true line overrides an earlier one.
 */
#include "CollectionFilter.h"

namespace tovan::records {

void CollectionFilter::click(Item item) {
    if (item == ShowAll) {
        // Show All's own mark is left as it is.
        m_checked[HideSold] = m_checked[HideDeceased] = m_checked[HideInactives] = false;
        return;
    }
    // Clicking a checked hide item unchecks it, leaving no filter; checking one unchecks the other
    // two.
    m_checked[item] = !m_checked[item];
    if (m_checked[item])
        for (Item other : {HideSold, HideDeceased, HideInactives})
            if (other != item)
                m_checked[other] = false;
}

QString CollectionFilter::filterText() const {
    if (m_checked[HideSold])
        return QStringLiteral("Sold = 'False'");
    if (m_checked[HideDeceased])
        return QStringLiteral("Dead = 'False'");
    if (m_checked[HideInactives])
        return QStringLiteral("Inactive = 'False'");
    return {};
}

void CollectionFilter::applyLines(const QStringList& lines) {
    for (int i = 0; i < 4 && i < lines.size(); ++i) {
        if (lines.at(i) != QLatin1String("true"))
            continue;
        const Item item = Item(i);
        click(item);
        // click toggles and never sets Show All, so the mark is forced on afterwards. Example:
        // lines true,true,false,false leave only HideDeceased checked. Lines true,false,false,true
        // leave only Show All checked.
        m_checked[item] = true;
    }
}

QStringList CollectionFilter::lines() const {
    QStringList out;
    // All four marks, Show All included, one line each.
    for (bool c : m_checked)
        out << (c ? QStringLiteral("true") : QStringLiteral("false"));
    return out;
}

QStringList CollectionFilter::defaultLines() {
    // No "Show All" mark: that mark would clear every hide choice at the next start.
    return {QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false"), QStringLiteral("false")};
}

} // namespace tovan::records
