/*
 * Composes animal IDs from counters kept in the first usersetup row and in the species table.
 * takeAutoId reads the prefix and NextIDNumber, builds the ID with autoId, refuses a bad one and
 * advances the counter, all in one transaction. A hatchling run may be halted by stopsForReview.
 * It then reads its segment count and delimiter from settings files and its segment fields from
 * usersetup (readHatchlingSetup), and the species prefix and hatch number (readSpeciesNumbering).
 * Each ID comes from hatchlingId, and advanceHatchling moves the counters after each stored
 * record.
 */
#include "AnimalIds.h"

#include "AnimalIdRules.h"
#include "CodeNumber.h"
#include "app/Prompter.h"
#include "app/SettingsFiles.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

namespace tovan::ids {

using store::StoreError;
using store::Transaction;

namespace {

// A composed ID obeys the rules of a typed one, before any counter moves.
void refuseBadId(const QString& id, const QString& fix) {
    // Throws a Conversion StoreError naming the composed ID, the rule it breaks and where to fix
    // it; callers run it before writing any counter.
    if (const AnimalIdRules::Verdict v = AnimalIdRules::checkText(id); !v)
        throw StoreError(StoreError::Kind::Conversion,
                         QStringLiteral("The composed ID \"%1\" cannot be used: %2 %3").arg(id, v.message, fix));
}

// Builds usersetup field names: segment 2 with "auto" gives "s2auto".
QString segmentField(int k, const char* what) {
    return QStringLiteral("s%1%2").arg(k).arg(QLatin1String(what));
}

} // namespace

// Every counter is read from and written to this one row, the lowest rowid; an empty usersetup
// table is refused with NotFound.
qint64 AnimalIds::setupRow() {
    const QVariant row = m_db.scalar(QStringLiteral("SELECT rowid FROM usersetup ORDER BY rowid LIMIT 1"));
    if (row.isNull())
        throw StoreError(StoreError::Kind::NotFound,
                         QStringLiteral("The setup row (usersetup) is missing, so no ID can be composed."));
    return row.toLongLong();
}

// The year is padded to four digits and the number is not padded: prefix "BP", year 987, number 17
// give "BP-0987-17"; no prefix gives "0987-17".
QString AnimalIds::autoId(const QString& prefix, int year, qint64 number) {
    const QString rest =
        QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + QLatin1Char('-') + QString::number(number);
    // Without a prefix the ID starts with the year: an ID starting with a dash reads as a mistake.
    return prefix.isEmpty() ? rest : prefix + QLatin1Char('-') + rest;
}

AnimalIds::AutoId AnimalIds::takeAutoId(int year) {
    // Read, check and update happen under one transaction, committed only after the ID has passed
    // refuseBadId, so the number taken is the one advanced.
    Transaction tx(m_db);
    const qint64 row = setupRow();
    const QVariantList setup =
        m_db.rows(QStringLiteral("SELECT DefaultIdPrefix, NextIDNumber FROM usersetup WHERE rowid = ?"),
                  {row})
            .first();
    const QString prefix = setup.at(0).toString();
    qint64 number = 0;
    try {
        // An empty NextIDNumber gives 1; text that is not a whole number, or is negative, is
        // refused with the parser's message added to this one.
        number = CodeNumber::parseCounter(setup.at(1).toString(), QStringLiteral("NextIDNumber"), 1);
    } catch (const StoreError& e) {
        throw StoreError(
            StoreError::Kind::Conversion,
            QStringLiteral("No ID generated: Next ID Number must be a whole number. %1").arg(e.message()));
    }
    const QString id = autoId(prefix, year, number);
    refuseBadId(id, QStringLiteral("Check the Default ID Prefix in Setup."));
    // Stored as number + 1, so the next call composes the following number.
    m_db.exec(QStringLiteral("UPDATE usersetup SET NextIDNumber = ? WHERE rowid = ?"), {number + 1, row});
    tx.commit();
    const QString yearText = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    const QLatin1Char q('"');
    return {id, QLatin1String("ID ") + q + prefix + q + QLatin1String(" with year ") + q + yearText + q +
                    QLatin1String(" with ID number ") + q + QString::number(number) + q +
                    QLatin1String(" has been generated.")};
}

QString AnimalIds::notSetUpMessage() {
    return QStringLiteral("Hatchling Generation Not Setup.");
}

QString AnimalIds::speciesNotSetUpMessage() {
    return QStringLiteral("Species/Common Name not found in Species Screen. Generation Not Setup.");
}

QString AnimalIds::reviewQuestion() {
    return QStringLiteral("Would you like to Verify ID Generation Data Before Proceeding.");
}

QString AnimalIds::reviewReminder() {
    return QStringLiteral(
        "After reviewing ID information, please click Generate Tracking Records Again.  DO NOT "
        "FORGET to verify the data in the SPECIES Screen as well.");
}

// Returns false without asking when s1prompt is off, and false when the keeper declines; only an
// accepted review shows the reminder and stops the run.
bool AnimalIds::stopsForReview(app::Prompter& prompter) {
    const bool ask =
        m_db.scalar(QStringLiteral("SELECT s1prompt FROM usersetup WHERE rowid = ?"), {setupRow()}).toBool();
    if (!ask || !prompter.confirm(reviewQuestion()))
        return false;
    prompter.message(reviewReminder());
    return true;
}

// Maps the first line of segsdelimit.ini: "1" to "-", "2" to ".", "3" to "_"; any other line is
// used as the delimiter itself.
QString AnimalIds::delimiterOf(const QString& choiceLine) {
    if (choiceLine == QLatin1String("1"))
        return QStringLiteral("-");
    if (choiceLine == QLatin1String("2"))
        return QStringLiteral(".");
    if (choiceLine == QLatin1String("3"))
        return QStringLiteral("_");
    return choiceLine; // a keeper's own delimiter, or none
}

std::optional<AnimalIds::HatchlingSetup> AnimalIds::readHatchlingSetup(const app::SettingsFiles& files) {
    using Where = app::SettingsFiles::Where;
    bool ok = false;
    // Only a first line of segs.ini reading 1 to 4 after trimming counts as set up; anything else,
    // a missing line included, gives nothing.
    const int n = files.line(Where::Data, QStringLiteral("segs.ini"), 0, {}).trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 4)
        return std::nullopt;
    HatchlingSetup setup;
    setup.segmentCount = n;
    setup.delimiter = delimiterOf(files.line(Where::Data, QStringLiteral("segsdelimit.ini"), 0, {}));

    const qint64 row = setupRow();
    // Reads sNauto, sNvalue and sNtext for each segment in use; segments past the count keep their
    // defaults: not auto, counter 0, no text.
    for (int k = 1; k <= n; ++k) {
        const QVariantList f =
            m_db.rows(QStringLiteral("SELECT %1, %2, %3 FROM usersetup WHERE rowid = ?")
                          .arg(segmentField(k, "auto"), segmentField(k, "value"), segmentField(k, "text")),
                      {row})
                .first();
        Segment& s = setup.segments[k - 1];
        s.autoIncrement = f.at(0).toBool();
        s.text = f.at(2).toString();
        // A fixed segment's value field is never parsed, so it may hold anything.
        if (!s.autoIncrement)
            continue;
        try {
            // emptyValue 0: an empty Current Value is refused like any other non-number instead of
            // starting the counter.
            s.counter = CodeNumber::parseCounter(f.at(1).toString(), segmentField(k, "value"), 0);
        } catch (const StoreError& e) {
            throw StoreError(
                StoreError::Kind::Conversion,
                QStringLiteral("Hatchling ID segment %1 is set to auto increment, but its Current Value "
                               "is not a whole number. %2")
                    .arg(k)
                    .arg(e.message()));
        }
    }
    return setup;
}

std::optional<AnimalIds::SpeciesNumbering> AnimalIds::readSpeciesNumbering(const QString& commonName) {
    const QList<QVariantList> rows = m_db.rows(
        QStringLiteral(
            "SELECT ClutchPrefix, Hatchling FROM species WHERE CommonName = ? ORDER BY rowid LIMIT 1"),
        {commonName});
    // Only the first species row with that common name counts; a missing or zero Hatchling is
    // raised to 1.
    if (rows.isEmpty() || rows.first().at(0).toString().isEmpty())
        return std::nullopt;
    return SpeciesNumbering{rows.first().at(0).toString(),
                            std::max<qint64>(1, rows.first().at(1).toLongLong())};
}

QString AnimalIds::threeDigits(qint64 number) {
    // rightJustified pads but never cuts: 1000 stays 1000.
    return QString::number(number).rightJustified(3, QLatin1Char('0'));
}

// Parts in order: segment 1 unless its value is empty, the species prefix, segments 2 to N, then
// the hatch number in three digits, joined by the delimiter. With N = 2, segment 1 text "AB",
// segment 2 auto at 4, prefix "BP", hatch number 12 and "-": "AB-BP-004-012".
QString AnimalIds::hatchlingId(const HatchlingSetup& setup, const QString& prefix, qint64 hatchNumber) {
    auto value = [&](int k) {
        const Segment& s = setup.segments[k - 1];
        return s.autoIncrement ? threeDigits(s.counter) : s.text;
    };
    QStringList parts;
    if (!value(1).isEmpty())
        parts << value(1);
    parts << prefix;
    for (int k = 2; k <= setup.segmentCount; ++k)
        parts << value(k);
    parts << threeDigits(hatchNumber);
    const QString id = parts.join(setup.delimiter);
    refuseBadId(id, QStringLiteral("Check the Hatchling Prefix in the Species screen and the segments and "
                                    "delimiter of Hatchling ID Generation in Setup."));
    return id;
}

void AnimalIds::advanceHatchling(HatchlingSetup& setup, qint64& hatchNumber) {
    // Works on a copy, so the caller's setup and hatch number change only after the writes have
    // committed; a failed write leaves them as they were.
    HatchlingSetup next = setup;
    // All four counters rise, fixed segments included; hatchlingId reads the counter only of auto
    // increment segments.
    for (Segment& s : next.segments)
        ++s.counter;
    Transaction tx(m_db);
    const qint64 row = setupRow();
    // Segments beyond the number in use keep their fields.
    for (int k = 1; k <= next.segmentCount; ++k) {
        Segment& s = next.segments[k - 1];
        if (!s.autoIncrement)
            continue;
        // Both the value and the text field get the plain number without padding: counter 4
        // becomes 5 and "5" is written to both.
        s.text = QString::number(s.counter);
        const QString text = s.text;
        m_db.exec(QStringLiteral("UPDATE usersetup SET %1 = ?, %2 = ? WHERE rowid = ?")
                      .arg(segmentField(k, "value"), segmentField(k, "text")),
                  {text, text, row});
    }
    tx.commit();
    setup = next;
    ++hatchNumber;
}

} // namespace tovan::ids
