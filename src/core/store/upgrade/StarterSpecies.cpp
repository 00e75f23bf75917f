/*
 * Holds the fixed starter list of species, each with a common name, scientific name, incubation
 * days, clutch prefix and a list of morphs, each morph paired with a label for how it is
 * inherited. The list is built once, on the first call to starterSpecies(), and then shared
 * read-only by every caller.
 */
#include "StarterSpecies.h"

namespace tovan::store {

namespace {

// Turns two UTF-8 literals into a StarterMorph; the second names how the morph is inherited.
StarterMorph m(const char* morph, const char* expression) {
    return {QString::fromUtf8(morph), QString::fromUtf8(expression)};
}

// The five expression labels are kept as literals here so every morph below uses the same
// spelling.
QList<StarterSpecies> build() {
    const char* rec = "Recessive";
    const char* codom = "Co-dominant";
    const char* dom = "Dominant";
    const char* poly = "Polygenic";
    const char* wild = "Wild type";
    // Builds one species from its literals; the morph list is moved into the result rather than
    // copied.
    auto s = [](const char* common, const char* species, int days, const char* prefix, QList<StarterMorph> morphs) {
        return StarterSpecies{QString::fromUtf8(common), QString::fromUtf8(species), days, QString::fromUtf8(prefix),
                              std::move(morphs)};
    };
    // Species appear in the order written here, and each species keeps its morphs in the order
    // given. The Boa Constrictor has 0 incubation days, which the header reserves for live bearers
    // with no hatch date to project.
    return {
        s("Ball Python", "Python regius", 56, "BP",
          {m("Normal", wild), m("Albino", rec), m("Pastel", codom), m("Spider", dom), m("Piebald", rec),
           m("Clown", rec), m("Mojave", codom), m("Axanthic", rec)}),
        s("Corn Snake", "Pantherophis guttatus", 60, "CS",
          {m("Normal", wild), m("Amelanistic", rec), m("Anerythristic", rec), m("Snow", rec), m("Caramel", rec),
           m("Hypomelanistic", rec), m("Motley", rec)}),
        s("California Kingsnake", "Lampropeltis californiae", 60, "CK",
          {m("Banded", wild), m("Striped", poly), m("Albino", rec), m("Aberrant", poly)}),
        s("Pueblan Milk Snake", "Lampropeltis triangulum campbelli", 60, "MS",
          {m("Normal", wild), m("Albino", rec), m("Apricot", rec)}),
        s("Western Hognose", "Heterodon nasicus", 55, "WH",
          {m("Normal", wild), m("Albino", rec), m("Anaconda", codom), m("Arctic", codom), m("Toffee", rec)}),
        s("Carpet Python", "Morelia spilota", 55, "CP",
          {m("Jungle", wild), m("Coastal", wild), m("Jaguar", dom), m("Zebra", poly)}),
        s("Blood Python", "Python brongersmai", 75, "BLP", {m("Normal", wild), m("T+ Albino", rec), m("Matrix", dom)}),
        s("Boa Constrictor", "Boa constrictor imperator", 0, "BC",
          {m("Normal", wild), m("Hypo", codom), m("Anery", rec), m("Albino", rec), m("Motley", codom)}),
        s("Leopard Gecko", "Eublepharis macularius", 45, "LG",
          {m("Normal", wild), m("Tremper Albino", rec), m("Mack Snow", codom), m("Tangerine", poly),
           m("Blizzard", rec), m("Eclipse", rec)}),
        s("Crested Gecko", "Correlophus ciliatus", 70, "CG",
          {m("Flame", poly), m("Harlequin", poly), m("Dalmatian", poly), m("Pinstripe", poly),
           m("Lilly White", codom)}),
        s("Gargoyle Gecko", "Rhacodactylus auriculatus", 70, "GG",
          {m("Striped", poly), m("Blotched", poly), m("Red", poly)}),
        s("Bearded Dragon", "Pogona vitticeps", 60, "BD",
          {m("Normal", wild), m("Hypo", rec), m("Translucent", rec), m("Leatherback", codom), m("Citrus", poly)}),
    };
}

} // namespace

const QList<StarterSpecies>& starterSpecies() {
    // A function-local static, so build() runs once, on the first call, with thread-safe
    // initialisation in C++11 and later.
    static const QList<StarterSpecies> list = build();
    return list;
}

} // namespace tovan::store
