/*
 * Models the activity entry window without widgets: m_form holds each box's text, m_view holds
 * which controls are shown or enabled, and m_mode says whether the entry is new, being edited or
 * closed. openNew or openEdit starts the form, setKind reshapes it for the chosen kind, and the
 * setters, number keys and scan handler change boxes in place. Texts become an ActivityRecord only
 * in collect, which ok stores as a new record and postEdit writes over m_original. ok, postEdit,
 * deleteRecord and cancel end through close(), and m_flags' editMode and pendingFood are shared
 * with the flags' owner.
 */
#include "ActivityEntry.h"

#include "ActivityKindsList.h"
#include "ActivityStore.h"
#include "KindRules.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "breeding/ClutchRecords.h"
#include "feeding/FeedingCost.h"
#include "ids/ScanCodes.h"
#include "store/StoreError.h"

#include <algorithm>
#include <utility>

namespace tovan::activity {

namespace {

const QString Feed = QStringLiteral("Feed");
const QString Regurge = QStringLiteral("Regurge");
const QString Measurements = QStringLiteral("Measurements");
const QString Follicles = QStringLiteral("Follicles");

// Up to 15 significant digits, so 2.5 prints as "2.5" and 100 as "100", with no trailing ".0".
QString number(double v) { return QString::number(v, 'g', 15); }
// An absent value becomes an empty box.
QString number(const std::optional<double>& v) { return v ? number(*v) : QString(); }
QString number(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

// A box's text as a number; an empty box is no value. False when the text is no number.
bool toInt(const QString& text, std::optional<int>& out) {
    // Spaces around the text are ignored. On failure, out keeps its earlier value and only the
    // false return tells the caller.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out.reset();
        return true;
    }
    bool ok = false;
    const int v = t.toInt(&ok);
    if (ok)
        out = v;
    return ok;
}
bool toDouble(const QString& text, std::optional<double>& out) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out.reset();
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        out = v;
    return ok;
}
int countOf(const QString& text) { return text.trimmed().toInt(); } // empty or not a number: 0

} // namespace

QStringList ActivityEntry::foodStates() { return {QStringLiteral("L"), QStringLiteral("PK"), QStringLiteral("FT")}; }
QString ActivityEntry::noFieldMessage() { return QStringLiteral("Available field not selected."); }
QString ActivityEntry::noWeightLengthMessage() { return QStringLiteral("Weight or Length not selected."); }
QString ActivityEntry::editQuestion() {
    return QStringLiteral("Are you sure you want to edit the existing activity record?");
}
QString ActivityEntry::scanNotFoundMessage(const QString& code) {
    return QStringLiteral("Scan Code Not Found in System for ") + code;
}
QString ActivityEntry::notInMaleListMessage(const QString& id) {
    return QStringLiteral("Master Record NOT Found for ") + id;
}

ActivityEntry::ActivityEntry(app::Session& session, EntryFlags& flags, app::Prompter& prompter)
    : m_session(session), m_flags(flags), m_prompter(prompter) {}

// Returns the pending focus request once; later calls see None until something asks again.
ActivityEntry::Focus ActivityEntry::takeFocus() { return std::exchange(m_focus, Focus::None); }

// Gives an empty string when the animal has no master row or the column holds null.
QString ActivityEntry::animalField(const QString& field) {
    // field is one of our own column names, never typed text.
    return m_session.db()
        .scalar(QStringLiteral("SELECT \"%1\" FROM master WHERE Id = ? LIMIT 1").arg(field), {m_form.id})
        .toString();
}

// Clears what the window clears each time it is shown. Cost returns to a formatted zero only for a
// new record, and the date is set last through setDate so a new clutch-kind record recomposes its
// clutch ID.
void ActivityEntry::resetOnShow(const QDate& defaultDate) {
    m_form.foodType.clear();
    m_form.foodState.clear();
    m_form.foodRefused = m_form.overNight = m_form.forceFeed = m_form.regurge = m_form.scented = false;
    m_view.foodEnabled = false;
    m_view.measurementsEnabled = false;
    m_view.maleListOpen = false;
    m_males.clear();
    m_form.chosenMale = NoMale;
    m_view.breedingShown = m_view.sameSpeciesShown = m_view.countsShown = m_view.follicleShown = false;
    m_form.sameSpeciesOnly = false;
    m_form.scanText.clear();
    if (m_mode == Mode::New)
        m_form.cost = feeding::FeedingCost::formatMoney(0);
    setDate(defaultDate);
}

void ActivityEntry::openNew(const QString& animalId, const QDate& defaultDate) {
    m_mode = Mode::New;
    // A new entry starts from an empty form and record, with the ID, date, kind and clutch ID
    // boxes editable.
    m_form = Form{};
    m_form.id = animalId;
    m_original = ActivityRecord{};
    m_createdClutch.reset();
    m_view = View{};
    m_view.idEditable = m_view.dateEnabled = m_view.kindEnabled = m_view.clutchIdEnabled = true;
    m_view.okEnabled = true;
    resetOnShow(defaultDate);
}

bool ActivityEntry::openEdit(const QString& id, const QString& stamp, const QDate& defaultDate) {
    // The keeper is asked before the record is read; declining leaves the mode and flags
    // untouched.
    if (!m_prompter.confirm(editQuestion()))
        return false;
    const std::optional<ActivityRecord> r = ActivityStore(m_session.db()).read(id, stamp);
    if (!r) {
        m_prompter.information(QStringLiteral("The activity record is no longer there."));
        return false;
    }
    m_flags.editMode = true;
    // Mode Edit is set before resetOnShow, so the reset leaves the cost alone and setKind later
    // skips the new-record defaults.
    m_mode = Mode::Edit;
    m_original = *r;
    m_createdClutch.reset();
    m_view = View{};
    m_view.postEditEnabled = m_view.deleteEnabled = true;
    m_view.dateEnabled = true;
    m_form = Form{};
    m_form.id = r->id;
    resetOnShow(defaultDate);
    // The stored values come back over the reset.
    m_form.date = r->date;
    m_form.kind = r->activity;
    m_form.notes = r->notes;
    m_form.cost = r->totalAssociatedCost ? feeding::FeedingCost::formatMoney(*r->totalAssociatedCost) : QString();
    m_form.foodType = r->foodType;
    m_form.foodState = r->foodState;
    m_form.foodQty = number(r->foodQty);
    m_form.foodRefused = r->foodRefused;
    m_form.overNight = r->overNight;
    m_form.forceFeed = r->forceFeed;
    m_form.regurge = r->regurge;
    m_form.scented = r->scented;
    m_form.weight = number(r->weight);
    m_form.length = number(r->length);
    m_form.eggsLaid = number(r->numEggsLaid);
    m_form.good = number(r->numEggsGood);
    m_form.bad = number(r->numEggsBad);
    m_form.questionable = number(r->numEggsQuestionable);
    m_form.clutchId = r->clutchId;
    // setKind shows the kind's controls and clears boxes the kind does not use. For pairing and
    // clutch kinds it loads males and restores the stored male and morph. A female-only refusal
    // closes the entry, which makes this return false.
    setKind(r->activity);
    return m_mode == Mode::Edit;
}

void ActivityEntry::setDate(const QDate& date) {
    m_form.date = date;
    // Only a new clutch-kind record recomposes its ID from the new date; an edited record keeps
    // its stored ID.
    if (m_mode == Mode::New && KindRules::isClutchKind(m_form.kind))
        composeClutchId(false);
}

// initialiseCounter is true only when setKind first picks a clutch kind for a new record; date
// changes pass false.
void ActivityEntry::composeClutchId(bool initialiseCounter) {
    const breeding::ClutchRecords::Composed c =
        breeding::ClutchRecords(m_session.db()).composeClutchId(m_form.id, m_form.date, initialiseCounter);
    m_form.clutchId = c.clutchId;
}

void ActivityEntry::recomposeClutchId() {
    if (m_mode == Mode::New && KindRules::isClutchKind(m_form.kind))
        composeClutchId(false);
}

ActivityEntry::Outcome ActivityEntry::setKind(const QString& kind) {
    // Once the entry is closed, setKind does nothing.
    if (m_mode == Mode::Closed)
        return Outcome::Stay;
    const bool food = KindRules::isFoodKind(kind);
    const bool pairing = KindRules::isPairingKind(kind);
    const bool clutch = KindRules::isClutchKind(kind);
    const bool measurements = kind == Measurements;
    const bool follicles = kind == Follicles;
    // Pairing and clutch kinds need the animal's Sex to pass KindRules. On a refusal the message
    // is shown and the whole entry is cancelled.
    if (pairing || clutch)
        if (const auto refusal = KindRules::femaleOnlyRefusal(kind, animalField(QStringLiteral("Sex")))) {
            m_prompter.information(*refusal);
            return cancel();
        }

    const bool isNew = m_mode == Mode::New;
    m_form.kind = kind;
    m_view.numberKeysShown = measurements || follicles || clutch;
    if (isNew)
        m_form.cost = feeding::FeedingCost::formatMoney(0);

    // What the kind does not use is emptied and its controls put away.
    if (!food) {
        m_form.foodType.clear();
        m_form.foodState.clear();
        m_form.foodQty.clear();
        m_form.foodRefused = m_form.overNight = m_form.forceFeed = m_form.regurge = m_form.scented = false;
    }
    // Weight stays for food kinds, where it is the feeder total, and for measurements. Length
    // stays for measurements and for follicles, whose size uses the same box.
    if (!food && !measurements)
        m_form.weight.clear();
    if (!measurements && !follicles)
        m_form.length.clear();
    if (!pairing && !clutch) {
        m_form.chosenMale = NoMale;
        m_form.maleMorph.clear();
    }
    if (!clutch) {
        m_form.eggsLaid.clear();
        m_form.good.clear();
        m_form.bad.clear();
        m_form.questionable.clear();
        m_form.clutchId.clear();
    }
    m_view.foodEnabled = food;
    m_view.measurementsEnabled = food || measurements;
    m_view.measurementsCaption = food ? QStringLiteral("Feeder Weight") : QStringLiteral("Measurements");
    m_view.weightLabel = food ? QStringLiteral("Feeder total") : QStringLiteral("Weight (grams)");
    m_view.lengthShown = !food;
    // The male list, breeding and same-species controls open together for pairing and clutch
    // kinds, and closing the list drops the loaded males.
    m_view.maleListOpen = m_view.breedingShown = m_view.sameSpeciesShown = pairing || clutch;
    m_view.follicleShown = follicles;
    m_view.countsShown = clutch;
    if (!m_view.maleListOpen)
        m_males.clear();

    if (food) {
        // A new feeding starts from the animal's last Feed record: its type, state and quantity. A
        // pending scanned food then replaces the type, sets the quantity to 1 and asks for focus
        // on OK. A cost is quoted only when one of the two supplied a type, and the state falls
        // back to L.
        if (isNew) {
            m_form.foodRefused = m_form.overNight = m_form.forceFeed = m_form.regurge = m_form.scented = false;
            m_form.foodType.clear();
            m_form.foodState.clear();
            m_form.foodQty = QStringLiteral("1");
            const std::optional<ActivityRecord> last = ActivityStore(m_session.db()).lastOfKind(m_form.id, Feed);
            if (last) {
                m_form.foodType = last->foodType;
                m_form.foodState = last->foodState;
                m_form.foodQty = number(last->foodQty);
            }
            const QString pending = m_flags.pendingFood;
            if (!pending.isEmpty()) {
                m_form.foodType = pending;
                m_form.foodQty = QStringLiteral("1");
                m_focus = Focus::Ok;
            }
            if (last || !pending.isEmpty())
                computeCost();
            if (m_form.foodState.isEmpty())
                m_form.foodState = QStringLiteral("L");
        }
        // A regurge costs nothing and ticks its box, in new and edited records alike.
        if (kind == Regurge) {
            m_form.cost = feeding::FeedingCost::formatMoney(0);
            m_form.regurge = true;
        }
        // pendingFood is used once: it is cleared here, then ok stores the record as a click on OK
        // would, and its outcome is returned.
        if (isNew && !m_flags.pendingFood.isEmpty()) {
            // A scanned food label: the feeding is stored without a click.
            m_flags.pendingFood.clear();
            return ok();
        }
    } else if (pairing || clutch) {
        // A new pairing starts with no male and a list limited to the animal's species; an edited
        // one restores the stored male and morph.
        if (isNew) {
            m_form.chosenMale = NoMale;
            m_form.maleMorph.clear();
            m_form.sameSpeciesOnly = true;
        } else {
            m_form.chosenMale = m_original.pairedWith;
            m_form.maleMorph = m_original.user2;
        }
        loadMales();
        // A new clutch starts with the three counts at 0 and an empty total, and composes its
        // clutch ID with the counter initialised.
        if (clutch && isNew) {
            m_form.eggsLaid.clear();
            m_form.good = m_form.bad = m_form.questionable = QStringLiteral("0");
            composeClutchId(true);
        }
    }
    return Outcome::Stay;
}

void ActivityEntry::computeCost() {
    std::optional<int> qty;
    // An empty or non-numeric quantity asks for no quote and leaves the cost box as it was.
    if (!toInt(m_form.foodQty, qty) || !qty)
        return;
    const feeding::FeedingCost::Quote q = feeding::FeedingCost(m_session.db())
                                              .quote(m_form.foodType, *qty, feeding::FeedingCost::trackingOn(m_session.hhIni()),
                                                     m_flags.editMode);
    // Any shortage text is shown as a message, and the cost box changes only when the quote
    // carries a cost.
    if (!q.shortage.isEmpty())
        m_prompter.message(q.shortage);
    if (q.cost)
        m_form.cost = q.costText;
}

void ActivityEntry::setFoodType(const QString& name) {
    m_form.foodType = name;
    computeCost();
}

void ActivityEntry::setQuantity(const QString& text) {
    m_form.foodQty = text;
    // Recomputes only for Feed with non-empty text and a food type, so other food kinds keep their
    // cost while the quantity changes.
    if (!text.isEmpty() && !m_form.foodType.isEmpty() && m_form.kind == Feed)
        computeCost();
}

namespace {
QString stepped(const QString& text, int delta) {
    // An empty box steps to 1 upward or 0 downward; otherwise the number moves by delta, so "2.5"
    // with +1 gives "3.5".
    if (text.trimmed().isEmpty())
        return delta > 0 ? QStringLiteral("1") : QStringLiteral("0");
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? number(v + delta) : text; // a box holding no number is left for the keeper to mend
}
} // namespace

// The quantity step goes through setQuantity so a Feed's cost follows it; the follicle step
// changes only the length box.
void ActivityEntry::quantityStep(int delta) { setQuantity(stepped(m_form.foodQty, delta)); }
void ActivityEntry::follicleStep(int delta) { m_form.length = stepped(m_form.length, delta); }

void ActivityEntry::sumCounts() {
    // Total is the sum of the three counts, with each empty or non-numeric box counting 0: good 3,
    // bad 1 and an empty questionable box give 4.
    m_form.eggsLaid = QString::number(countOf(m_form.good) + countOf(m_form.bad) + countOf(m_form.questionable));
}

void ActivityEntry::setCount(Box box, const QString& text) {
    switch (box) {
    // Text typed into Total is set directly and is not re-summed; a change to any of the three
    // counts re-sums Total.
    case Box::Total: m_form.eggsLaid = text; return;
    case Box::Good: m_form.good = text; break;
    case Box::Bad: m_form.bad = text; break;
    case Box::Questionable: m_form.questionable = text; break;
    default: return;
    }
    sumCounts();
}

void ActivityEntry::loadMales() {
    m_males.clear();
    // Active males only, with a null Inactive counted as active; same-species mode adds the
    // animal's Species as a bound parameter.
    QString sql = QStringLiteral("SELECT Id, Name, CommonName, Morph FROM master WHERE Sex = 'M' "
                                 "AND COALESCE(Inactive, 0) = 0");
    QVariantList params;
    if (m_form.sameSpeciesOnly) {
        sql += QStringLiteral(" AND Species = ?");
        params << animalField(QStringLiteral("Species"));
    }
    sql += QStringLiteral(" ORDER BY Id");
    for (const QVariantList& row : m_session.db().rows(sql, params))
        m_males << Male{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                        row.value(3).toString()};
}

void ActivityEntry::setSameSpeciesOnly(bool on) {
    m_form.sameSpeciesOnly = on;
    if (m_view.maleListOpen)
        loadMales();
}

void ActivityEntry::chooseMale(const QString& id) {
    // Only an ID in the loaded list is taken, together with its morph; an unknown ID changes
    // nothing.
    for (const Male& m : std::as_const(m_males))
        if (m.id == id) {
            m_form.chosenMale = m.id;
            m_form.maleMorph = m.morph;
            return;
        }
}

void ActivityEntry::chooseMorph(const QString& morph) {
    m_form.maleMorph = morph;
    m_form.chosenMale.clear(); // an unnamed male of that morph
}

// Morphs of the animal's common name, in name order.
QStringList ActivityEntry::morphChoices() {
    QStringList out;
    for (const QVariantList& row :
         m_session.db().rows(QStringLiteral("SELECT Morph FROM morph WHERE CommonName = ? ORDER BY Morph"),
                             {animalField(QStringLiteral("CommonName"))}))
        out << row.value(0).toString();
    return out;
}

void ActivityEntry::numberKey(int digit, Box focused) {
    const QString d = QString::number(digit);
    switch (focused) {
    // Each digit is appended to the focused box's text; with no box focused a message is shown and
    // nothing changes.
    case Box::None: m_prompter.message(noFieldMessage()); return;
    case Box::Weight: m_form.weight += d; return;
    case Box::Length:
    case Box::Follicle: m_form.length += d; return;
    case Box::Total: m_form.eggsLaid += d; return;
    case Box::Good:
    case Box::Bad:
    case Box::Questionable:
        // Count boxes go through setCount so Total follows: good "1" followed by key 2 gives "12"
        // and a re-summed Total.
        setCount(focused, (focused == Box::Good ? m_form.good : focused == Box::Bad ? m_form.bad : m_form.questionable) + d);
        return;
    }
}

void ActivityEntry::backspace(Box focused) {
    // Only the Weight and Length boxes lose their last character; any other box, Follicle
    // included, shows the message.
    if (focused == Box::Weight)
        m_form.weight.chop(1);
    else if (focused == Box::Length)
        m_form.length.chop(1);
    else
        m_prompter.message(noWeightLengthMessage());
}

bool ActivityEntry::convert() {
    QString* boxes[] = {&m_form.pounds, &m_form.oz, &m_form.feet, &m_form.inches};
    double v[4] = {};
    // All four boxes must be empty or numbers before any box changes, so one bad box leaves the
    // form as it was.
    for (int i = 0; i < 4; ++i) {
        const QString t = boxes[i]->trimmed();
        bool ok = t.isEmpty();
        if (!ok)
            v[i] = t.toDouble(&ok);
        if (!ok) {
            m_prompter.message(QStringLiteral("Pounds, Oz, Feet and Inches must be numbers."));
            return false;
        }
    }
    // Empty boxes are written as 0 only after every box has passed.
    for (QString* b : boxes)
        if (b->trimmed().isEmpty())
            *b = QStringLiteral("0");
    // Grams from pounds and ounces, centimetres from feet and inches: 1 lb 2 oz gives 510.292 and
    // 2 ft 3 in gives 68.58.
    m_form.weight = number(v[0] * 453.592 + v[1] * 28.35);
    m_form.length = number(v[2] * 30.48 + v[3] * 2.54);
    return true;
}

std::optional<ActivityRecord> ActivityEntry::collect(bool newRecord) {
    // An edit starts from m_original, so stored fields the form does not show come back unchanged.
    ActivityRecord r = newRecord ? ActivityRecord{} : m_original;
    r.id = m_form.id.trimmed();
    r.date = m_form.date;
    r.activity = m_form.kind;
    r.notes = m_form.notes;
    // A male and morph are stored only when chosenMale differs from NoMale; otherwise both are
    // cleared.
    if (m_form.chosenMale != NoMale) {
        r.pairedWith = m_form.chosenMale;
        r.user2 = m_form.maleMorph;
    } else {
        r.pairedWith.clear();
        r.user2.clear();
    }
    r.foodType = m_form.foodType;
    r.foodState = m_form.foodState;
    r.foodRefused = m_form.foodRefused;
    r.overNight = m_form.overNight;
    r.forceFeed = m_form.forceFeed;
    r.regurge = m_form.regurge;
    r.scented = m_form.scented;
    r.clutchId = m_form.clutchId;
    // Quantity is checked first: it must be empty or a whole number, and a food kind needs one.
    if (!toInt(m_form.foodQty, r.foodQty) || (KindRules::isFoodKind(r.activity) && !r.foodQty)) {
        m_prompter.message(ActivityStore::badQuantityMessage());
        return std::nullopt;
    }
    // The remaining boxes are checked in the order cost, weight, length, counts. The first one
    // that is not a number shows its caption in a message and stops collection.
    auto bad = [this](const QString& caption) {
        m_prompter.message(QStringLiteral("%1 must be a number.").arg(caption));
        return std::nullopt;
    };
    std::optional<double> cost;
    if (!toDouble(m_form.cost, cost))
        return bad(QStringLiteral("Total Associated Cost"));
    r.totalAssociatedCost = cost;
    if (!toDouble(m_form.weight, r.weight))
        return bad(m_view.weightLabel);
    if (!toDouble(m_form.length, r.length))
        return bad(r.activity == Follicles ? QStringLiteral("Follicle Size") : QStringLiteral("Length (cm)"));
    if (!toInt(m_form.eggsLaid, r.numEggsLaid) || !toInt(m_form.good, r.numEggsGood) ||
        !toInt(m_form.bad, r.numEggsBad) || !toInt(m_form.questionable, r.numEggsQuestionable))
        return bad(QStringLiteral("Each egg or birth count"));
    return r;
}

void ActivityEntry::close() {
    m_mode = Mode::Closed;
    m_focus = Focus::None;
}

ActivityEntry::Outcome ActivityEntry::ok(bool scanFocused, bool scanShown) {
    // Only a new record is stored through OK; an edited record goes through postEdit.
    if (m_mode != Mode::New)
        return Outcome::Stay;
    // A scanner's Enter after a scan must not store the record.
    if (scanFocused && m_form.scanText.isEmpty())
        return Outcome::Stay;
    // A store driven by a scan empties the scan box before collecting.
    if (scanShown)
        m_form.scanText.clear();
    if (m_form.kind.isEmpty()) {
        m_prompter.message(ActivityStore::emptyKindMessage());
        return Outcome::Stay;
    }
    std::optional<ActivityRecord> r = collect(true);
    if (!r)
        return Outcome::Stay;
    // The origin, governing date, current kinds list and tracking setting are read fresh for each
    // store.
    ActivityStore::NewActivity how;
    how.origin = ActivityStore::originOf(m_session.flags());
    how.governingDate = m_form.date;
    how.kinds = ActivityKindsList::current(m_session.files());
    how.feederTracking = feeding::FeedingCost::trackingOn(m_session.hhIni());
    ActivityStore::Stored stored;
    try {
        stored = ActivityStore(m_session.db()).storeNew(*r, how);
    } catch (const store::StoreError& e) {
        m_prompter.warning(e.message());
        return Outcome::Stay;
    }
    // Store messages are shown even when the store refuses the record.
    for (const QString& m : std::as_const(stored.messages))
        m_prompter.message(m);
    if (!stored.stored) {
        m_prompter.message(stored.refusal);
        return Outcome::Stay;
    }
    // A newly created clutch is remembered as the pair of animal ID and clutch ID.
    if (stored.clutch)
        m_createdClutch = std::pair{stored.record.id, stored.record.clutchId};
    close();
    return Outcome::Changed;
}

ActivityEntry::Outcome ActivityEntry::postEdit() {
    if (m_mode != Mode::Edit)
        return Outcome::Stay;
    std::optional<ActivityRecord> r = collect(false);
    if (!r)
        return Outcome::Stay;
    try {
        ActivityStore(m_session.db()).update(*r);
    } catch (const store::StoreError& e) {
        m_prompter.warning(e.message());
        return Outcome::Stay;
    }
    // editMode is cleared only after the update succeeds.
    m_flags.editMode = false;
    close();
    return Outcome::Changed;
}

ActivityEntry::Outcome ActivityEntry::deleteRecord() {
    if (m_mode != Mode::Edit)
        return Outcome::Stay;
    ActivityStore::Removal removal = ActivityStore::Removal::NotFound;
    try {
        // remove may ask the keeper. Any result other than Removed still closes the entry, with
        // Closed instead of Changed.
        removal = ActivityStore(m_session.db()).remove(m_original.id, m_original.stamp, m_prompter);
    } catch (const store::StoreError& e) {
        m_prompter.warning(e.message());
        return Outcome::Stay;
    }
    m_flags.editMode = false;
    close();
    return removal == ActivityStore::Removal::Removed ? Outcome::Changed : Outcome::Closed;
}

ActivityEntry::Outcome ActivityEntry::cancel() {
    // Cancel always closes the entry and leaves edit mode.
    m_flags.editMode = false;
    close();
    return Outcome::Closed;
}

ActivityEntry::Outcome ActivityEntry::scanTextChanged(const QString& text) {
    m_form.scanText = text;
    // A lone ^ is cleared without being looked up.
    if (text == QLatin1String("^")) {
        m_form.scanText.clear();
        return Outcome::Stay;
    }
    // Text containing any of these words, in either of the two cases listed, stores the record at
    // once through ok, before the length check.
    static const QStringList words = {
        QStringLiteral("POVS"), QStringLiteral("povs"), QStringLiteral("OVUL"), QStringLiteral("ovul"),
        QStringLiteral("COPU"), QStringLiteral("copu"), QStringLiteral("SEPA"), QStringLiteral("sepa"),
        QStringLiteral("COUR"), QStringLiteral("cour"), QStringLiteral("PAIR"), QStringLiteral("pair")};
    for (const QString& w : words)
        if (text.contains(w))
            return ok(false, true);
    // Any other text is looked up only at exactly nine characters, so shorter text waits for more
    // keystrokes.
    if (text.size() != 9)
        return Outcome::Stay;
    const QString mode = m_session.scanKeys().caseMode;
    // caseMode Y upper-cases the code, N lower-cases it, and any other value keeps it as typed.
    const QString code = mode == QLatin1String("Y") ? text.toUpper() : mode == QLatin1String("N") ? text.toLower() : text;
    const std::optional<QString> id = ids::ScanCodes(m_session.db()).animalId(code);
    if (!id) {
        m_prompter.message(scanNotFoundMessage(code));
        m_form.scanText.clear();
        return Outcome::Stay;
    }
    // The scanned animal must be one of the loaded males, so a code not in m_males, including any
    // code scanned while no list is loaded, is refused.
    const bool listed = std::any_of(m_males.cbegin(), m_males.cend(), [&](const Male& m) { return m.id == *id; });
    if (!listed) {
        m_prompter.message(notInMaleListMessage(*id));
        // Emptied like an unknown code, so the next scan is read on its own.
        m_form.scanText.clear();
        return Outcome::Stay;
    }
    chooseMale(*id);
    // For a kind that is not a clutch kind, the scan completes the record and stores it. A clutch
    // kind instead moves focus to Good in mode Y and to Total otherwise, so the counts can be
    // entered.
    if (!KindRules::isClutchKind(m_form.kind))
        return ok(false, true);
    m_focus = mode == QLatin1String("Y") ? Focus::Good : Focus::Total;
    return Outcome::Stay;
}

} // namespace tovan::activity
