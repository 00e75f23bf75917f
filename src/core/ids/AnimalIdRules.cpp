/*
 * Checks a proposed animal ID in two stages. checkText looks at the text alone and returns at the
 * first rule it breaks. check runs checkText first; only when the text passes does it ask
 * collision for a stored ID other than `self` that equals the ID exactly or ignoring letter case.
 * It turns that answer into a Taken or TakenOtherCase verdict that carries the stored ID, and the
 * message functions supply the fixed texts the verdicts report.
 */
#include "AnimalIdRules.h"

#include "store/Database.h"

namespace tovan::ids {

QString AnimalIdRules::singleQuoteMessage() { return QStringLiteral("Single quotes cannot be used in animal ID."); }
QString AnimalIdRules::doubleQuoteMessage() { return QStringLiteral("Double quotes cannot be used in animal ID."); }
QString AnimalIdRules::emptyMessage() { return QStringLiteral("Please enter an ID for this animal."); }
QString AnimalIdRules::outerBlanksMessage() {
    return QStringLiteral("An animal ID may not begin or end with a blank.");
}
QString AnimalIdRules::controlCharacterMessage() {
    return QStringLiteral("An animal ID may not contain a line break, a tab or another control character.");
}
QString AnimalIdRules::takenMessage(const QString& id) {
    return id + QStringLiteral(" is already assigned to another animal in the system.");
}
QString AnimalIdRules::takenOtherCaseMessage(const QString& id, const QString& existing) {
    return id + QStringLiteral(" differs only in letter case from ") + existing +
           QStringLiteral(", which is already assigned to another animal in the system.");
}

// Rules are tried in a fixed order and the first broken one is reported: "'" alone gives
// SingleQuote, not Empty; "  " gives Empty; " A" gives OuterBlanks.
AnimalIdRules::Verdict AnimalIdRules::checkText(const QString& id) {
    if (id.contains(QLatin1Char('\'')))
        return {Fault::SingleQuote, singleQuoteMessage(), {}};
    if (id.contains(QLatin1Char('"')))
        return {Fault::DoubleQuote, doubleQuoteMessage(), {}};
    // Emptiness is settled here so that front() and back() below are only called on a non-empty
    // string.
    if (id.trimmed().isEmpty())
        return {Fault::Empty, emptyMessage(), {}};
    if (id.front().isSpace() || id.back().isSpace())
        return {Fault::OuterBlanks, outerBlanksMessage(), {}};
    for (const QChar c : id) {
        const QChar::Category cat = c.category();
        // Other_Control covers tab, line feed and carriage return; the Unicode line and paragraph
        // separators are not control characters, so they need their own categories.
        if (cat == QChar::Other_Control || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph)
            return {Fault::ControlCharacter, controlCharacterMessage(), {}};
    }
    return {};
}

QString AnimalIdRules::collision(store::Database& db, const QString& id, const QString& self) {
    // Exact matches first, so the keeper sees the ID as typed when it is simply taken.
    const QVariant exact =
        db.scalar(QStringLiteral("SELECT Id FROM master WHERE Id = ? AND Id <> ? LIMIT 1"), {id, self});
    if (exact.isValid())
        return exact.toString();
    // NOCASE folds ASCII letters only: an ID with other letters is compared, folded in full,
    // with the stored IDs that have such letters too.
    bool ascii = true;
    for (const QChar c : id)
        ascii = ascii && c.unicode() < 0x80;
    const QString folded = id.toCaseFolded();
    // The GLOB pattern matches stored IDs holding any character outside space to tilde, so for a
    // non-ASCII ID those rows come back too and are compared below after full case folding: typed
    // "Ärger" finds stored "ärger", which NOCASE alone misses.
    const QList<QVariantList> rows =
        db.rows(ascii ? QStringLiteral("SELECT Id FROM master WHERE Id <> ? AND Id = ? COLLATE NOCASE")
                      : QStringLiteral("SELECT Id FROM master WHERE Id <> ? AND (Id = ? COLLATE NOCASE OR "
                                       "Id GLOB '*[^ -~]*')"),
                {self, id});
    for (const QVariantList& r : rows) {
        const QString other = r.at(0).toString();
        if (other.toCaseFolded() == folded)
            return other;
    }
    return {};
}

AnimalIdRules::Verdict AnimalIdRules::check(store::Database& db, const QString& id, const QString& self) {
    Verdict v = checkText(id);
    if (!v)
        return v;
    const QString other = collision(db, id, self);
    if (other.isEmpty())
        return {};
    // collision returns an exact match before any case-only one, so equality here means Taken;
    // typed "rex" against stored "Rex" gives TakenOtherCase with existing "Rex".
    if (other == id)
        return {Fault::Taken, takenMessage(id), other};
    return {Fault::TakenOtherCase, takenOtherCaseMessage(id, other), other};
}

} // namespace tovan::ids
