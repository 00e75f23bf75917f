/*
 * Keeps one clutch record in memory for the Clutch Data tab and lets the tab read and write its
 * fields by their Clutch.DB names. A table of member pointers, held in a variant per value type,
 * maps each name to a ClutchRecord member, so text, setText and date pick the conversion from the
 * member's type. show sets the keys and calls reread, which reloads the record and picks the
 * covering panel. edit opens writing into the in-memory copy, and save, cancel and every reread
 * end it by reading the store again.
 */
#include "ShownClutch.h"

#include "ClutchRecords.h"
#include "store/Database.h"
#include "store/FieldValue.h"
#include "store/StoreError.h"

#include <variant>

namespace tovan::breeding {

namespace {

using Member = std::variant<QString ClutchRecord::*, std::optional<int> ClutchRecord::*, QDate ClutchRecord::*,
                            bool ClutchRecord::*>;

// One row of the name table: the Clutch.DB field name, the record member it reads and writes, and
// whether setText may change it.
struct Field {
    const char* name;
    Member member;
    bool editable;
};

// Every Clutch.DB field; the tab edits what ClutchRecords::update stores.
const Field fields[] = {
    {"FemaleID", &ClutchRecord::femaleId, false},
    {"MaleID", &ClutchRecord::maleId, false},
    {"ClutchID", &ClutchRecord::clutchId, false},
    {"Date", &ClutchRecord::date, false},
    {"LiveOrEggs", &ClutchRecord::liveOrEggs, false},
    {"TrackingGenerated", &ClutchRecord::trackingGenerated, false},
    {"N_goodlive", &ClutchRecord::goodLive, true},
    {"N_badlive", &ClutchRecord::badLive, true},
    {"N_qlive", &ClutchRecord::questionableLive, true},
    {"N_totallive", &ClutchRecord::totalLive, true},
    {"N_eggslaidgood", &ClutchRecord::eggsGood, true},
    {"N_eggslaidbad", &ClutchRecord::eggsBad, true},
    {"N_eggslaidq", &ClutchRecord::eggsQuestionable, true},
    {"N_eggslaidtotal", &ClutchRecord::eggsTotal, true},
    {"FirstEggPiping", &ClutchRecord::firstEggPiping, true},
    {"LastEggPiping", &ClutchRecord::lastEggPiping, true},
    {"ProjectedHatchDate", &ClutchRecord::projectedHatchDate, true},
    {"Notes", &ClutchRecord::notes, true},
    {"FinalNumberHatchlings", &ClutchRecord::finalNumberHatchlings, true},
    {"FinalNumberLiveBorn", &ClutchRecord::finalNumberLiveBorn, true},
    {"Sire2", &ClutchRecord::sire2, true},
    {"Sire3", &ClutchRecord::sire3, true},
    {"Sire4", &ClutchRecord::sire4, true},
    {"Sire5", &ClutchRecord::sire5, true},
    {"IncubationType", &ClutchRecord::incubationType, true},
    {"malemorph", &ClutchRecord::maleMorph, true},
    {"barcode", &ClutchRecord::barcode, false},
};

// Looks a name up case-insensitively, so "femaleid" finds FemaleID; an unknown name gives nullptr,
// which each caller turns into an empty result or a refusal.
const Field* find(const QString& name) {
    for (const Field& f : fields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// The date format as the keeper reads it ("mm/dd/yyyy").
QString shownFormat(const QString& format) { return format.toLower(); }

} // namespace

// Panel::None has no heading and no line: both functions return an empty string when the tab shows
// a clutch.
QString ShownClutch::panelHeading(Panel panel) {
    switch (panel) {
    case Panel::NoClutchActivity:
        return QStringLiteral("To Record Clutch Data, first enter an Activity Record for the Clutch.");
    case Panel::FemaleRecords:
        return QStringLiteral("Clutch Detail Data is Recorded on Female Tracking Records.");
    case Panel::None:
        break;
    }
    return {};
}

QString ShownClutch::panelLine(Panel panel) {
    switch (panel) {
    case Panel::NoClutchActivity:
        return QStringLiteral("To view Clutch Detail Data, Select the Clutch Activity Record on the Activity Tab.");
    case Panel::FemaleRecords:
        return QStringLiteral("Click the \"Male Breeding Report\" button on the Activity Tab to view Breeding "
                              "Activity Linked to a Male.");
    case Panel::None:
        break;
    }
    return {};
}

QString ShownClutch::notEditingMessage() {
    return QStringLiteral("Click \"Edit Clutch\" before changing the clutch record.");
}

void ShownClutch::show(const QString& femaleId, const QString& clutchId, const QString& animalSex) {
    m_femaleId = femaleId;
    m_clutchId = clutchId;
    m_sex = animalSex;
    m_editing = false;
    reread();
}

// Clearing m_editing and replacing the record drops any unsaved change. With no clutch ID nothing
// is read; a male ("M") or unsexed ("U") animal then gets FemaleRecords, and every other Sex
// value, empty included, gets NoClutchActivity.
void ShownClutch::reread() {
    m_editing = false;
    m_record.reset();
    if (!m_clutchId.isEmpty())
        m_record = ClutchRecords(m_db).read(m_femaleId, m_clutchId);
    // A clutch ID without its record still hides the panel: the clutch belongs to a female.
    if (m_record || !m_clutchId.isEmpty())
        m_panel = Panel::None;
    else if (m_sex == QLatin1String("M") || m_sex == QLatin1String("U"))
        m_panel = Panel::FemaleRecords;
    else
        m_panel = Panel::NoClutchActivity;
}

// The groups follow LiveOrEggs exactly as stored: "Eggs" enables only the egg counts, "Live" only
// the live counts, and any other value or no record enables neither.
bool ShownClutch::eggGroupEnabled() const { return m_record && m_record->liveOrEggs == QLatin1String("Eggs"); }
bool ShownClutch::liveGroupEnabled() const { return m_record && m_record->liveOrEggs == QLatin1String("Live"); }

QString ShownClutch::text(const QString& field) const {
    const Field* f = find(field);
    if (!f || !m_record)
        return {};
    const ClutchRecord& r = *m_record;
    // std::visit hands the lambda the member pointer of whichever type the field has; an unset
    // number or an invalid date gives "", so an empty field shows as empty rather than as 0.
    return std::visit(
        [&](auto member) -> QString {
            const auto& v = r.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, std::optional<int>>)
                return v ? QString::number(*v) : QString();
            else if constexpr (std::is_same_v<T, QDate>)
                return v.isValid() ? v.toString(m_db.dateTextFormat()) : QString();
            else
                return v ? QStringLiteral("True") : QStringLiteral("False");
        },
        f->member);
}

bool ShownClutch::isEditable(const QString& field) const {
    const Field* f = find(field);
    return f && f->editable;
}

int ShownClutch::widthOf(const QString& field) {
    const store::FieldDef* def = m_db.layout(QStringLiteral("Clutch.DB")).field(field);
    return def && def->type == store::FieldType::Text ? def->width : 0;
}

bool ShownClutch::edit() {
    if (!m_record)
        return false;
    m_editing = true;
    return true;
}

// Numbers and dates are judged on the trimmed text, so "  " clears the field, while a text field
// stores what was typed untouched. Example: "12" sets the member to 12; "-1" or "1.5" is refused
// and the member keeps its value.
std::optional<QString> ShownClutch::setText(const QString& field, const QString& typed) {
    if (!m_editing || !m_record)
        return notEditingMessage();
    const Field* f = find(field);
    if (!f || !f->editable)
        return QStringLiteral("The field %1 of a clutch cannot be changed here.").arg(field);
    ClutchRecord& r = *m_record;
    const QString text = typed.trimmed();
    if (auto member = std::get_if<std::optional<int> ClutchRecord::*>(&f->member)) {
        if (text.isEmpty()) {
            r.**member = std::nullopt;
            return std::nullopt;
        }
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < 0)
            return QStringLiteral("\"%1\" is not a number: type a whole number of 0 or more.").arg(typed);
        r.**member = n;
    } else if (auto member = std::get_if<QDate ClutchRecord::*>(&f->member)) {
        if (text.isEmpty()) {
            r.**member = QDate();
            return std::nullopt;
        }
        // The date must match the store's date text format, the same one text() writes, so a value
        // read back from text() parses again.
        const QDate d = store::FieldValue::parseDate(text, m_db.dateTextFormat());
        if (!d.isValid())
            return QStringLiteral("\"%1\" is not a date: type it as %2.").arg(typed, shownFormat(m_db.dateTextFormat()));
        r.**member = d;
    } else if (auto member = std::get_if<QString ClutchRecord::*>(&f->member)) {
        // Too long a text is refused, never cut; the memo has no width.
        if (const store::FieldDef* def = m_db.layout(QStringLiteral("Clutch.DB")).field(field)) {
            // checkWidth reports too long a text by throwing StoreError; its message becomes the
            // refusal and the member keeps its old text. A name with no layout entry is stored
            // without a width check.
            try {
                store::FieldValue::checkWidth(QStringLiteral("Clutch.DB"), *def, typed);
            } catch (const store::StoreError& e) {
                return e.message();
            }
        }
        r.**member = typed;
    }
    return std::nullopt;
}

QDate ShownClutch::date(const QString& field) const {
    const Field* f = find(field);
    if (!f || !m_record)
        return {};
    if (auto member = std::get_if<QDate ClutchRecord::*>(&f->member))
        return (*m_record).**member;
    return {};
}

// The picker's date goes through setText as text, so it meets the same editing and editable
// checks; an invalid date clears the field.
std::optional<QString> ShownClutch::setDate(const QString& field, const QDate& date) {
    return setText(field, date.isValid() ? date.toString(m_db.dateTextFormat()) : QString());
}

// Either way the record is read again, which ends the edit: after a refusal the tab shows the
// stored values rather than the typed ones, and after success it shows what the store now holds.
ShownClutch::Saved ShownClutch::save(bool rewrite) {
    if (!m_editing || !m_record)
        return {false, notEditingMessage()};
    if (const auto refused = ClutchRecords(m_db).update(*m_record, rewrite)) {
        reread();
        return {false, *refused};
    }
    reread();
    return {true, {}};
}

// Cancelling is only a reread: the in-memory changes are dropped and the edit ends.
void ShownClutch::cancel() { reread(); }

} // namespace tovan::breeding
