/*
 * Turns a rack's three chore records into display text and due notes, and writes chore intervals
 * and completion dates back to the rack table. Dates are stored as yyyyMMdd strings. label and
 * dueNote parse them, and display calls both for each chore of a Rack. setInterval and
 * markComplete pick the column through the two field-name helpers, then update the row whose
 * Rackid matches.
 */
#include "RackMaintenance.h"

#include "Rack.h"
#include "store/Database.h"

namespace tovan::racks {

namespace {

const QString DateForm = QStringLiteral("yyyyMMdd");

QString lastField(RackMaintenance::Chore c) {
    switch (c) {
    case RackMaintenance::Chore::Water:
        return QStringLiteral("lastwater");
    case RackMaintenance::Chore::Spot:
        return QStringLiteral("lastspot");
    case RackMaintenance::Chore::Substrate:
        // Substrate breaks out to the return after the switch, which also answers any value
        // outside the three listed.
        break;
    }
    return QStringLiteral("lastsub");
}

QString dueField(RackMaintenance::Chore c) {
    switch (c) {
    case RackMaintenance::Chore::Water:
        return QStringLiteral("waterdue");
    case RackMaintenance::Chore::Spot:
        return QStringLiteral("spotdue");
    case RackMaintenance::Chore::Substrate:
        break;
    }
    return QStringLiteral("subdue");
}

} // namespace

std::optional<RackMaintenance::Chore> RackMaintenance::choreNamed(const QString& name) {
    if (name == QLatin1String("water"))
        return Chore::Water;
    if (name == QLatin1String("spot"))
        return Chore::Spot;
    if (name == QLatin1String("substrate"))
        return Chore::Substrate;
    return std::nullopt;
}

QString RackMaintenance::label(Chore chore, const QString& lastDone, const QDate& today) {
    if (lastDone.isEmpty())
        return QStringLiteral("Never");
    // The string is split by fixed positions rather than parsed strictly. A string shorter than
    // eight characters gives 0 for the missing parts, and a day or month of 0 makes the date
    // invalid.
    const QDate done(lastDone.left(4).toInt(), lastDone.mid(4, 2).toInt(), lastDone.mid(6, 2).toInt());
    if (!done.isValid())
        return lastDone; // not a date this program wrote: shown as it is stored
    // This is negative when the stored date lies after today; 2 days ahead gives "-2 Days.".
    const qint64 days = done.daysTo(today);
    if (days == 0)
        return QStringLiteral("0 Days.");
    // Only Spot uses the lowercase form without a period: three days gives "3 days" for Spot but
    // "3 Days." for Water and Substrate.
    return QString::number(days) + (chore == Chore::Spot ? QStringLiteral(" days") : QStringLiteral(" Days."));
}

QString RackMaintenance::dueNote(const QString& lastDone, int interval, const QDate& today) {
    // An interval of 0 or less means the chore has no schedule, so there is never a note, even for
    // a chore never done.
    if (interval <= 0)
        return {};
    if (lastDone.isEmpty())
        return QStringLiteral("DUE, never done");
    // Unlike label, parsing here is strict. Stored text that is not a yyyyMMdd date gives no note
    // rather than the raw text.
    const QDate done = QDate::fromString(lastDone, DateForm);
    if (!done.isValid())
        return {};
    // Done 10 days ago with interval 7 gives over 3, shown as "DUE, 3 days over". Done 7 days ago
    // gives 0, shown as "DUE today". Done 5 days ago gives -2, which is not due.
    const qint64 over = done.daysTo(today) - interval;
    if (over < 0)
        return {};
    if (over == 0)
        return QStringLiteral("DUE today");
    return over == 1 ? QStringLiteral("DUE, 1 day over") : QStringLiteral("DUE, %1 days over").arg(over);
}

RackMaintenance::Display RackMaintenance::display(const Rack& rack, const QDate& today) {
    Display d;
    d.water = label(Chore::Water, rack.lastWater, today);
    d.spot = label(Chore::Spot, rack.lastSpot, today);
    d.substrate = label(Chore::Substrate, rack.lastSub, today);
    d.waterNote = dueNote(rack.lastWater, rack.waterDue, today);
    d.spotNote = dueNote(rack.lastSpot, rack.spotDue, today);
    d.subNote = dueNote(rack.lastSub, rack.subDue, today);
    d.waterDue = rack.waterDue;
    d.spotDue = rack.spotDue;
    d.subDue = rack.subDue;
    return d;
}

bool RackMaintenance::setInterval(const QString& rackId, Chore chore, int days) {
    // Only 0 is rejected; a negative number is saved, and dueNote then treats it as no schedule.
    if (days == 0)
        return false;
    m_db.exec(QStringLiteral("UPDATE rack SET %1 = ? WHERE Rackid = ?").arg(dueField(chore)), {days, rackId});
    // The result is false when no rack row has this Rackid.
    return m_db.changes() > 0;
}

bool RackMaintenance::markComplete(const QString& rackId, Chore chore, const QDate& today) {
    // The date is written in DateForm, the same format dueNote parses back.
    m_db.exec(QStringLiteral("UPDATE rack SET %1 = ? WHERE Rackid = ?").arg(lastField(chore)),
              {today.toString(DateForm), rackId});
    return m_db.changes() > 0;
}

} // namespace tovan::racks
