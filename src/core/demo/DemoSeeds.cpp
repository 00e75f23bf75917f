/*
 * Holds the fixed tables the demonstration collection is drawn from. Each function builds a
 * function-local static vector on its first call and returns a reference to it, so every caller
 * shares one instance that lives until the program ends. The species rows carry biology, pricing,
 * morphs and localities. The gene rows name their species and morph with the same spellings as the
 * species rows. Each food row points into feederVendors() by position. The remaining lists are
 * names and notes to pick from.
 */
#include "DemoSeeds.h"

namespace tovan::demo {

// Each row: common name, scientific name, prefix, incubation days, snake, share;
// hatchling, adult female and adult male weight (g); hatchling and adult length (cm); days to maturity;
// diet; young per clutch; clutches per season; pairing month; laying delay (days); follicle checks;
// refusal rate; scented share; rack columns and rows; base price; tub; morphs; localities.
// clang-format off
const std::vector<SpeciesSeed>& speciesSeeds() {
    // Rows are filled positionally in the order of SpeciesSeed's fields, so a field added to or
    // moved in the struct shifts every row, with no compiler error when the types still convert.
    // Tracing the first row: 58 incubation days, a snake, share 30, hatchling 70 g, female 1800 g,
    // male 1100 g, 30 to 130 cm, 1100 days to maturity, rats, 4 to 8 eggs, one clutch, pairing
    // month 11, 28 to 32 days to laying, follicle checks, refusal 0.08, no scented share, a rack 2
    // columns by 7 rows, base price 60. A Pastel's factor of 1.6 then gives 96.
    static const std::vector<SpeciesSeed> seeds{
        {"Ball Python", "Python regius", "BP", 58, true, 30, 70, 1800, 1100, 30, 130, 1100, Diet::Rats, 4, 8, 1, 1,
         11, 28, 32, true, 0.08, 0, 2, 7, 60, "Tub 41 qt",
         {{"Normal", "Wild type", 1.0}, {"Pastel", "Incomplete dominant", 1.6}, {"Spider", "Dominant", 1.8},
          {"Pinstripe", "Dominant", 1.7}, {"Mojave", "Incomplete dominant", 2.0},
          {"Enchi", "Incomplete dominant", 2.2}, {"Yellow Belly", "Incomplete dominant", 1.5},
          {"Fire", "Incomplete dominant", 1.9}, {"Lesser", "Incomplete dominant", 2.0},
          {"Banana", "Incomplete dominant", 3.0}, {"Clown", "Recessive", 4.0}, {"Albino", "Recessive", 3.5},
          {"Piebald", "Recessive", 5.0}, {"Pastel Clown", "Combination", 6.0}, {"Bumblebee", "Combination", 3.5},
          {"Het Piebald", "Recessive, heterozygous", 1.8}},
         {"Ghana", "Togo", "Benin"}},
        {"Corn Snake", "Pantherophis guttatus", "CS", 60, true, 15, 8, 700, 800, 25, 135, 730, Diet::Mice, 10, 25,
         1, 1, 3, 7, 12, false, 0.04, 0, 3, 8, 45, "Tub 32 qt",
         {{"Normal", "Wild type", 1.0}, {"Amelanistic", "Recessive", 1.3}, {"Anerythristic", "Recessive", 1.3},
          {"Snow", "Combination", 1.6}, {"Okeetee", "Line bred", 1.5}, {"Bloodred", "Line bred", 1.7},
          {"Motley", "Recessive", 1.5}, {"Stripe", "Recessive", 1.5}, {"Caramel", "Recessive", 1.4},
          {"Lavender", "Recessive", 2.0}, {"Palmetto", "Recessive", 6.0}, {"Tessera", "Dominant", 2.2}},
         {"Okeetee", "Miami", "Keys"}},
        {"Leopard Gecko", "Eublepharis macularius", "LG", 55, false, 15, 3, 65, 75, 8, 22, 365, Diet::Gecko, 2, 2,
         3, 6, 2, 21, 35, false, 0.05, 0, 4, 6, 40, "Tub 15 qt",
         {{"Normal", "Wild type", 1.0}, {"Tremper Albino", "Recessive", 1.5}, {"Bell Albino", "Recessive", 1.7},
          {"Mack Snow", "Incomplete dominant", 1.6}, {"Super Snow", "Incomplete dominant", 3.0},
          {"Tangerine", "Line bred", 1.5}, {"Blizzard", "Recessive", 2.0}, {"Eclipse", "Recessive", 2.0},
          {"Murphy Patternless", "Recessive", 1.8}, {"Bold Stripe", "Line bred", 1.6},
          {"Enigma", "Dominant", 2.2}, {"White and Yellow", "Dominant", 2.5}},
         {}},
        {"Crested Gecko", "Correlophus ciliatus", "CG", 70, false, 10, 1.5, 45, 40, 7, 20, 540, Diet::Crested, 2,
         2, 4, 7, 2, 25, 40, false, 0.05, 0, 3, 4, 60, "Vertical tub 12x12x18",
         {{"Flame", "Polygenic", 1.0}, {"Harlequin", "Polygenic", 1.4}, {"Extreme Harlequin", "Polygenic", 2.5},
          {"Dalmatian", "Polygenic", 1.5}, {"Pinstripe", "Polygenic", 1.6}, {"Tiger", "Polygenic", 1.2},
          {"Brindle", "Polygenic", 1.3}, {"Lilly White", "Incomplete dominant", 6.0},
          {"Patternless", "Polygenic", 1.0}, {"Cappuccino", "Incomplete dominant", 5.0}},
         {}},
        {"Boa Constrictor", "Boa imperator", "BC", 0, true, 8, 70, 9000, 4500, 45, 220, 1100, Diet::Rats, 10, 35,
         1, 1, 12, 105, 120, false, 0.05, 0, 2, 4, 120, "Tub 100 qt",
         {{"Normal", "Wild type", 1.0}, {"Hypo", "Incomplete dominant", 1.8}, {"Anery", "Recessive", 1.8},
          {"Albino", "Recessive", 2.5}, {"Motley", "Incomplete dominant", 2.0},
          {"Jungle", "Incomplete dominant", 1.8}, {"Sunglow", "Combination", 3.5}, {"Snow", "Combination", 3.5},
          {"Leopard", "Incomplete dominant", 3.0}, {"Arabesque", "Incomplete dominant", 2.2},
          {"Ghost", "Combination", 3.0}},
         {"Colombian", "Central American", "Hog Island", "Sonoran", "Nicaraguan"}},
        {"California Kingsnake", "Lampropeltis californiae", "KS", 60, true, 8, 12, 900, 1000, 25, 110, 730,
         Diet::Mice, 5, 15, 1, 1, 3, 7, 12, false, 0.04, 0, 3, 8, 50, "Tub 32 qt",
         {{"Banded", "Wild type", 1.0}, {"Striped", "Wild type", 1.2}, {"Albino", "Recessive", 1.5},
          {"Banana", "Recessive", 2.0}, {"Aberrant", "Polygenic", 1.4}, {"Desert Phase", "Wild type", 1.3},
          {"Reduced Pattern", "Polygenic", 1.6}, {"Hypo", "Recessive", 1.8}},
         {"Coastal", "Desert", "Mexicali"}},
        {"Bearded Dragon", "Pogona vitticeps", "BD", 60, false, 8, 4, 450, 500, 10, 50, 450, Diet::Dragon, 15, 28,
         2, 4, 3, 21, 35, false, 0.04, 0, 2, 3, 80, "Enclosure 4x2x2",
         {{"Normal", "Wild type", 1.0}, {"Hypo", "Recessive", 1.5}, {"Translucent", "Recessive", 1.7},
          {"Leatherback", "Incomplete dominant", 1.6}, {"Silkback", "Incomplete dominant", 2.5},
          {"Citrus", "Line bred", 1.8}, {"Red", "Line bred", 1.8}, {"Zero", "Recessive", 3.0},
          {"Witblits", "Recessive", 3.0}, {"Dunner", "Dominant", 1.8}},
         {}},
        {"Western Hognose", "Heterodon nasicus", "HN", 55, true, 6, 6, 350, 120, 15, 70, 730, Diet::Mice, 8, 20, 1,
         1, 3, 7, 12, false, 0.10, 0.25, 4, 8, 120, "Tub 15 qt",
         {{"Normal", "Wild type", 1.0}, {"Albino", "Recessive", 2.0}, {"Anaconda", "Incomplete dominant", 2.0},
          {"Arctic", "Incomplete dominant", 2.2}, {"Toffee Belly", "Recessive", 2.5},
          {"Lavender", "Recessive", 3.0}, {"Axanthic", "Recessive", 2.5},
          {"Superconda", "Incomplete dominant", 3.5}},
         {}},
    };
    // The returned reference stays valid after the call, because the vector is static and is built
    // only once.
    return seeds;
}
// clang-format on

// clang-format off
const std::vector<GeneSeed>& geneSeeds() {
    // These pointer variables are recreated on every call, but they point at string literals with
    // static storage. Only the first call's values reach the static table, and that call's
    // initializer copies the pointers, not the locals.
    const char* rec = "recessive";
    const char* inc = "incomplete-dominant";
    const char* dom = "dominant";
    const char* poly = "polygenic";
    // Rows are matched to species and morphs by name, so renaming a morph in speciesSeeds() needs
    // the same edit here. Inheritance is spelled differently from the morph rows' expression text
    // (incomplete-dominant against Incomplete dominant), so the two strings cannot be compared
    // directly. Mojave and Lesser share the locus BEL, and the Lesser row names Mojave as the
    // other allele and Blue Eyed Leucistic as the pairing's name. Only Spider and Lilly White are
    // marked lethal.
    static const std::vector<GeneSeed> genes{
        {"Ball Python", "Pastel", inc, "", false, "", "", ""},
        {"Ball Python", "Spider", dom, "", true, "", "", ""},
        {"Ball Python", "Pinstripe", dom, "", false, "", "", ""},
        {"Ball Python", "Mojave", inc, "", false, "BEL", "", ""},
        {"Ball Python", "Lesser", inc, "", false, "BEL", "Mojave", "Blue Eyed Leucistic"},
        {"Ball Python", "Enchi", inc, "", false, "", "", ""},
        {"Ball Python", "Yellow Belly", inc, "Ivory", false, "", "", ""},
        {"Ball Python", "Fire", inc, "Black Eyed Leucistic", false, "", "", ""},
        {"Ball Python", "Banana", inc, "", false, "", "", ""},
        {"Ball Python", "Clown", rec, "", false, "", "", ""},
        {"Ball Python", "Albino", rec, "", false, "", "", ""},
        {"Ball Python", "Piebald", rec, "", false, "", "", ""},
        {"Corn Snake", "Amelanistic", rec, "", false, "", "", ""},
        {"Corn Snake", "Anerythristic", rec, "", false, "", "", ""},
        {"Corn Snake", "Caramel", rec, "", false, "", "", ""},
        {"Corn Snake", "Lavender", rec, "", false, "", "", ""},
        {"Corn Snake", "Palmetto", rec, "", false, "", "", ""},
        {"Corn Snake", "Motley", rec, "", false, "Motley/Stripe", "", ""},
        {"Corn Snake", "Stripe", rec, "", false, "Motley/Stripe", "", ""},
        {"Corn Snake", "Okeetee", poly, "", false, "", "", ""},
        {"Corn Snake", "Bloodred", poly, "", false, "", "", ""},
        {"Corn Snake", "Tessera", dom, "", false, "", "", ""},
        {"Leopard Gecko", "Tremper Albino", rec, "", false, "", "", ""},
        {"Leopard Gecko", "Bell Albino", rec, "", false, "", "", ""},
        {"Leopard Gecko", "Blizzard", rec, "", false, "", "", ""},
        {"Leopard Gecko", "Eclipse", rec, "", false, "", "", ""},
        {"Leopard Gecko", "Murphy Patternless", rec, "", false, "", "", ""},
        {"Leopard Gecko", "Mack Snow", inc, "Super Snow", false, "", "", ""},
        {"Leopard Gecko", "Tangerine", poly, "", false, "", "", ""},
        {"Leopard Gecko", "Bold Stripe", poly, "", false, "", "", ""},
        {"Leopard Gecko", "Enigma", dom, "", false, "", "", ""},
        {"Leopard Gecko", "White and Yellow", dom, "", false, "", "", ""},
        {"Crested Gecko", "Flame", poly, "", false, "", "", ""},
        {"Crested Gecko", "Harlequin", poly, "", false, "", "", ""},
        {"Crested Gecko", "Extreme Harlequin", poly, "", false, "", "", ""},
        {"Crested Gecko", "Dalmatian", poly, "", false, "", "", ""},
        {"Crested Gecko", "Pinstripe", poly, "", false, "", "", ""},
        {"Crested Gecko", "Tiger", poly, "", false, "", "", ""},
        {"Crested Gecko", "Brindle", poly, "", false, "", "", ""},
        {"Crested Gecko", "Patternless", poly, "", false, "", "", ""},
        {"Crested Gecko", "Lilly White", inc, "", true, "", "", ""},
        {"Crested Gecko", "Cappuccino", inc, "Frappuccino", false, "", "", ""},
        {"Boa Constrictor", "Hypo", inc, "", false, "", "", ""},
        {"Boa Constrictor", "Anery", rec, "", false, "", "", ""},
        {"Boa Constrictor", "Albino", rec, "", false, "", "", ""},
        {"Boa Constrictor", "Motley", inc, "", false, "", "", ""},
        {"Boa Constrictor", "Jungle", inc, "", false, "", "", ""},
        {"Boa Constrictor", "Leopard", inc, "", false, "", "", ""},
        {"Boa Constrictor", "Arabesque", inc, "", false, "", "", ""},
        {"California Kingsnake", "Albino", rec, "", false, "", "", ""},
        {"California Kingsnake", "Banana", rec, "", false, "", "", ""},
        {"California Kingsnake", "Hypo", rec, "", false, "", "", ""},
        {"California Kingsnake", "Aberrant", poly, "", false, "", "", ""},
        {"California Kingsnake", "Reduced Pattern", poly, "", false, "", "", ""},
        {"Bearded Dragon", "Hypo", rec, "", false, "", "", ""},
        {"Bearded Dragon", "Translucent", rec, "", false, "", "", ""},
        {"Bearded Dragon", "Zero", rec, "", false, "", "", ""},
        {"Bearded Dragon", "Witblits", rec, "", false, "", "", ""},
        {"Bearded Dragon", "Leatherback", inc, "Silkback", false, "", "", ""},
        {"Bearded Dragon", "Citrus", poly, "", false, "", "", ""},
        {"Bearded Dragon", "Red", poly, "", false, "", "", ""},
        {"Bearded Dragon", "Dunner", dom, "", false, "", "", ""},
        {"Western Hognose", "Albino", rec, "", false, "", "", ""},
        {"Western Hognose", "Toffee Belly", rec, "", false, "", "", ""},
        {"Western Hognose", "Lavender", rec, "", false, "", "", ""},
        {"Western Hognose", "Axanthic", rec, "", false, "", "", ""},
        {"Western Hognose", "Anaconda", inc, "Superconda", false, "", "", ""},
        {"Western Hognose", "Arctic", inc, "", false, "", "", ""},
    };
    // Rows for Normal, the combinations and the super forms are absent. Super Snow, Silkback and
    // Superconda appear only as another row's super name.
    return genes;
}

const std::vector<FoodSeed>& foodSeeds() {
    // Fields are name, cost per unit, grams per unit and vendor position. Every vendor value is 0,
    // 1 or 2, all within the three names of feederVendors(): rodents use 0, insects 1 and the
    // powdered diet 2. The diet's 0 grams means a per-gram figure cannot be taken from it without
    // dividing by zero.
    static const std::vector<FoodSeed> seeds{
        {"Pinky Mouse", 0.75, 2, 0},    {"Fuzzy Mouse", 0.95, 4, 0},     {"Hopper Mouse", 1.15, 8, 0},
        {"Small Mouse", 1.30, 13, 0},   {"Medium Mouse", 1.45, 20, 0},   {"Large Mouse", 1.65, 28, 0},
        {"Jumbo Mouse", 1.95, 40, 0},   {"Small Rat", 2.60, 60, 0},      {"Medium Rat", 3.40, 150, 0},
        {"Large Rat", 4.40, 275, 0},    {"Jumbo Rat", 5.75, 450, 0},     {"Rabbit", 12.00, 1500, 0},
        {"Crickets", 0.08, 0.5, 1},     {"Mealworms", 0.03, 0.1, 1},     {"Dubia Roaches", 0.22, 1.5, 1},
        {"Superworms", 0.10, 1.0, 1},   {"Crested Gecko Diet", 0.35, 0, 2},
    };
    // The same static lifetime as the other tables applies, so the reference may be kept.
    return seeds;
}

// clang-format on

const std::vector<const char*>& breeders() {
    // The list holds twelve trade names in three rows of four.
    static const std::vector<const char*> names{
        "Sunset Serpentarium", "Blue Ridge Reptiles",    "Prairie Scale Works",   "Coastal Constrictors",
        "Gecko Haven",         "Dragon Hill Reptiles",   "Midwest Morph Company", "Cedar Creek Herps",
        "Riverbend Reptiles",  "Northern Lights Geckos", "Desert Rose Exotics",   "Harbor Town Reptile Expo"};
    return names;
}

const std::vector<const char*>& feederVendors() {
    // Order matters here, because FoodSeed::vendor stores positions into this list. Reordering it
    // silently moves foods to other vendors.
    static const std::vector<const char*> names{"Northfield Frozen Feeders", "Cricket Creek Farms",
                                                "Gecko Kitchen Supply"};
    // Callers index this list by the 0, 1 and 2 stored in the food rows.
    return names;
}

const std::vector<const char*>& petNames() {
    // The list holds forty names in five rows of eight.
    static const std::vector<const char*> names{
        "Nagini",  "Monty", "Kaa",   "Slinky", "Noodle", "Pretzel", "Biscuit", "Mango",
        "Pumpkin", "Ziggy", "Luna",  "Apollo", "Medusa", "Onyx",    "Jasper",  "Pebble",
        "Sunny",   "Cleo",  "Loki",  "Zeus",   "Athena", "Mochi",   "Taco",    "Peanut",
        "Nugget",  "Rex",   "Spike", "Echo",   "Ember",  "Willow",  "Hazel",   "Olive",
        "Sable",   "Ghost", "Pixel", "Rocket", "Storm",  "Copper",  "Maple",   "Indigo"};
    return names;
}

const std::vector<Place>& places() {
    // Each entry keeps a city, its state and its postal code together, so a picked entry is always
    // consistent across the three fields.
    static const std::vector<Place> p{{"Springfield", "MO", "65801"}, {"Asheville", "NC", "28801"},
                                      {"Tampa", "FL", "33602"},       {"Boise", "ID", "83702"},
                                      {"Austin", "TX", "78701"},      {"Portland", "OR", "97201"},
                                      {"Madison", "WI", "53703"},     {"Dayton", "OH", "45402"},
                                      {"Tucson", "AZ", "85701"},      {"Albany", "NY", "12207"}};
    return p;
}

// The list has fourteen entries, the same count as lastNames().
const std::vector<const char*>& firstNames() {
    static const std::vector<const char*> n{"Jordan", "Casey", "Taylor", "Morgan", "Riley",
                                            "Avery",  "Jamie", "Quinn",  "Dakota", "Reese",
                                            "Parker", "Drew",  "Skyler", "Rowan"};
    return n;
}

const std::vector<const char*>& lastNames() {
    // The list has fourteen entries, the same count as firstNames().
    static const std::vector<const char*> n{"Miller",  "Garcia", "Nguyen",  "Walker", "Patel",
                                            "Brooks",  "Foster", "Reyes",   "Hughes", "Bennett",
                                            "Coleman", "Ward",   "Sanders", "Price"};
    return n;
}

const std::vector<const char*>& animalNotes() {
    // The list holds seven free-text notes for animal records.
    static const std::vector<const char*> n{"Great feeder, never misses a meal.",
                                            "Proven breeder.",
                                            "Calm and easy to handle.",
                                            "Nippy as a juvenile, calmed down since.",
                                            "Holdback for future projects.",
                                            "Possible het, not proven.",
                                            "Came with breeder paperwork and feeding log."};
    return n;
}

const std::vector<const char*>& observationNotes() {
    // The list holds six notes for observation entries.
    static const std::vector<const char*> n{
        "Active, good body condition.",     "Soaking a lot, checked for mites.",   "Hiding more than usual.",
        "Cruising the enclosure at night.", "Slight weight loss, watch feedings.", "Handled, very calm."};
    return n;
}

const std::vector<const char*>& medicationNotes() {
    // The list holds four notes for medication entries.
    static const std::vector<const char*> n{"Mite treatment, enclosure cleaned.",
                                            "Dewormed after fecal test.", "Antibiotic course for mouth rot.",
                                            "Vet check, all clear."};
    return n;
}

const std::vector<const char*>& shedNotes() {
    // The list holds four notes for shed entries.
    static const std::vector<const char*> n{"Complete shed in one piece.", "Stuck shed on tail tip, soaked.",
                                            "Retained eye caps removed.", "Patchy shed, humidity raised."};
    return n;
}

} // namespace tovan::demo
