#pragma once

#include <vector>

namespace tovan::demo {

// The fixed material the demonstration collection is drawn from: species with their biology and
// morphs, food items, trade names, places and notes.

enum class Diet { Rats, Mice, Gecko, Dragon, Crested };

struct MorphSeed {
    const char* name;
    const char* expression;
    double price; // factor on the species' base price
};

struct SpeciesSeed {
    const char* common;
    const char* scientific;
    const char* prefix;
    int incubationDays; // 0: bears live young
    bool snake;
    int share;                                    // relative number in a collection
    double hatchWeight, femaleWeight, maleWeight; // grams
    double hatchLength, adultLength;              // cm
    int matureDays;
    Diet diet;
    int youngMin, youngMax;       // eggs or young per clutch
    int clutchesMin, clutchesMax; // clutches per season
    int pairMonth;
    int layMin, layMax; // snakes: post ovulation shed to laying; lizards: between pairing and clutches
    bool follicleChecks;
    double refusal;
    double scented;
    int rackColumns, rackRows;
    double basePrice;
    const char* tub;
    std::vector<MorphSeed> morphs; // the first is the common one
    std::vector<const char*> localities;
};

// Each row: common name, scientific name, prefix, incubation days, snake, share;
// hatchling, adult female and adult male weight (g); hatchling and adult length (cm); days to maturity;
// diet; young per clutch; clutches per season; pairing month; laying delay (days); follicle checks;
// refusal rate; scented share; rack columns and rows; base price; tub; morphs; localities.
const std::vector<SpeciesSeed>& speciesSeeds();

// The genes of a demonstration morph: inheritance as the genes table words it, the super form's
// name, whether it never hatches, the allele group, and the name of the combination with another
// allele of the group.
struct GeneSeed {
    const char* common;
    const char* morph;
    const char* inheritance;
    const char* superName;
    bool lethal;
    const char* locus;
    const char* combinedWith;
    const char* combination;
};

const std::vector<GeneSeed>& geneSeeds();

struct FoodSeed {
    const char* name;
    double unitCost;
    double grams;
    int vendor; // index into feederVendors()
};

const std::vector<FoodSeed>& foodSeeds();

const std::vector<const char*>& breeders();

const std::vector<const char*>& feederVendors();

const std::vector<const char*>& petNames();

struct Place {
    const char* city;
    const char* state;
    const char* zip;
};

const std::vector<Place>& places();

const std::vector<const char*>& firstNames();

const std::vector<const char*>& lastNames();

const std::vector<const char*>& animalNotes();

const std::vector<const char*>& observationNotes();

const std::vector<const char*>& medicationNotes();

const std::vector<const char*>& shedNotes();

} // namespace tovan::demo
