/*
 * Builds the table of command words once, with each word's activity kind, quantity field and
 * flags, and answers lookups over it. It also gives fixed word lists in the orders the live box
 * and station posting use, and maps food-state codes between the scanning window, scan rows and
 * activity records.
 */
#include "ScanWords.h"

namespace tovan::scanning::ScanWords {

namespace {

QList<CommandWord> build() {
    QList<CommandWord> w;
    // Returns a reference to the element just appended so the caller can set its flags; each
    // reference is used before the next add, because a later append may move the elements.
    auto add = [&w](const char* word, const char* kind, QuantityField q) -> CommandWord& {
        CommandWord c;
        c.word = QString::fromLatin1(word);
        c.kind = QString::fromLatin1(kind);
        c.quantity = q;
        w.append(c);
        return w.last();
    };
    using Q = QuantityField;
    add("FEED", "Feed", Q::FoodQty);
    // REFU is understood only in station data, not live.
    add("REFU", "", Q::None).live = false;
    // The state words are station-only too and carry the food state they set.
    for (auto [word, state] : {std::pair{"STATELV", "LV"}, {"STATEPK", "PK"}, {"STATEFT", "FT"}}) {
        CommandWord& c = add(word, "", Q::None);
        c.live = false;
        c.foodState = QString::fromLatin1(state);
    }
    for (auto [word, kind] : {std::pair{"WATR", "Water Change"}, {"SUBC", "Substrate Change"}, {"SPOT", "Spot Clean"}}) {
        CommandWord& c = add(word, kind, Q::Weight);
        // WATR, SUBC and SPOT save at once when scanned live, while DEFE, URAT, OPAQ and SHED
        // below run the quick post; all seven are maintenance words.
        c.savedAtOnce = c.maintenance = true;
    }
    for (auto [word, kind] : {std::pair{"DEFE", "Defecate"}, {"URAT", "Urate"}, {"OPAQ", "Opaque"}, {"SHED", "Shed"}}) {
        CommandWord& c = add(word, kind, Q::Weight);
        c.quickPost = c.maintenance = true;
    }
    add("WGHT", "Measurements", Q::Weight);
    for (auto [word, kind] : {std::pair{"PAIR", "Pairing"}, {"COUR", "Courting"}, {"COPU", "Copulation"},
                              {"OVUL", "Ovulation"}, {"POVS", "Post Ovulation Shed"}, {"SEPA", "Separate"}}) {
        CommandWord& c = add(word, kind, Q::Length);
        c.opensWithMale = c.pairing = true;
    }
    // FOLL is a pairing word that does not open with a male; it puts the focus on Length instead.
    CommandWord& foll = add("FOLL", "Follicles", Q::Length);
    foll.lengthFocus = foll.pairing = foll.countFollows = true;
    for (auto [word, kind] : {std::pair{"KLCH", "Clutch (Eggs Laid)"}, {"LTTR", "Clutch (Live Birth)"}}) {
        CommandWord& c = add(word, kind, Q::EggCounts);
        c.opensWithMale = c.pairing = c.countFollows = c.clutch = true;
    }
    // PRINT is live only; station posting does not understand it.
    add("PRINT", "", Q::None).station = false;
    return w;
}

QStringList words(const char* const* list, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::fromLatin1(list[i]);
    return out;
}

} // namespace

const QList<CommandWord>& all() {
    // Built on the first call and kept for the program's life, so the pointers that find and
    // leading return stay valid.
    static const QList<CommandWord> table = build();
    return table;
}

const CommandWord* find(const QString& word) {
    // Mixed case such as Feed does not match, and text with anything after the word, like
    // FEED00012, gives nullptr.
    for (const CommandWord& c : all())
        if (word == c.word || word == c.word.toLower())
            return &c;
    return nullptr;
}

const CommandWord* leading(const QString& act) {
    for (const CommandWord& c : all())
        if (act.startsWith(c.word, Qt::CaseInsensitive))
            return &c;
    return nullptr;
}

const QStringList& liveOrder() {
    static const char* const order[] = {"PRINT", "WGHT", "OPAQ", "URAT", "SHED", "DEFE",
                                        "SUBC",  "WATR", "SPOT", "POVS", "PAIR", "COUR",
                                        "SEPA",  "COPU", "FOLL", "OVUL", "KLCH", "LTTR"};
    static const QStringList list = words(order, int(std::size(order)));
    return list;
}

const QStringList& pairingWords() {
    static const char* const order[] = {"PAIR", "POVS", "KLCH", "LTTR", "COUR", "COPU", "FOLL", "OVUL", "SEPA"};
    static const QStringList list = words(order, int(std::size(order)));
    return list;
}

const QStringList& maintenanceWords() {
    static const char* const order[] = {"WATR", "SUBC", "SPOT", "DEFE", "URAT", "OPAQ", "SHED"};
    static const QStringList list = words(order, int(std::size(order)));
    return list;
}

const QStringList& stateWords() {
    static const char* const order[] = {"STATELV", "STATEPK", "STATEFT"};
    static const QStringList list = words(order, int(std::size(order)));
    return list;
}

const QStringList& feederStateNames() {
    static const QStringList names{QStringLiteral("Live"), QStringLiteral("P/K"), QStringLiteral("F/T")};
    return names;
}

QString activityFoodState(const QString& scanState) {
    // Only LV changes; PK, FT and any other text pass through as given.
    return scanState == QLatin1String("LV") ? QStringLiteral("L") : scanState;
}

QString defaultFoodState(int feederStateIndex) {
    // Index 0 and any index other than 1 or 2 give L, the same activity form that
    // activityFoodState makes from LV.
    switch (feederStateIndex) {
    case 1:
        return QStringLiteral("PK");
    case 2:
        return QStringLiteral("FT");
    default:
        return QStringLiteral("L");
    }
}

} // namespace tovan::scanning::ScanWords
