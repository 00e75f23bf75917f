#pragma once

#include "genetics/GeneSet.h"

namespace tovan::test {

// A morph list with one gene of every kind: recessive, incomplete dominant with and without a
// lethal super, lethal dominant, an allele group with a named combination, a sex-linked recessive
// under XY and one under ZW, a polygenic trait, a listed morph without genes and a wild type.
inline genetics::GeneSet sampleGenes() {
    using namespace genetics;
    const auto gene = [](const char* morph, Inheritance inheritance) {
        MorphGene g;
        g.morph = QString::fromUtf8(morph);
        g.inheritance = inheritance;
        return g;
    };
    QList<MorphGene> genes;
    genes << gene("Clown", Inheritance::Recessive) << gene("Piebald", Inheritance::Recessive)
          << gene("Albino", Inheritance::Recessive) << gene("Pastel", Inheritance::IncompleteDominant)
          << gene("Tangerine", Inheritance::Polygenic);
    MorphGene spider = gene("Spider", Inheritance::Dominant);
    spider.lethal = true;
    MorphGene cappuccino = gene("Cappuccino", Inheritance::IncompleteDominant);
    cappuccino.lethal = true;
    cappuccino.superName = "Sable";
    MorphGene yellowbelly = gene("Yellowbelly", Inheritance::IncompleteDominant);
    yellowbelly.locus = "YB complex";
    yellowbelly.superName = "Ivory";
    MorphGene gravel = gene("Gravel", Inheritance::IncompleteDominant);
    gravel.locus = "YB complex";
    gravel.combinations = {{"Yellowbelly", "Highway"}};
    MorphGene asphalt = gene("Asphalt", Inheritance::IncompleteDominant);
    asphalt.locus = "yb COMPLEX";
    MorphGene lavender = gene("Lavender", Inheritance::Recessive);
    lavender.sexLinked = SexLink::XY;
    MorphGene citrus = gene("Citrus", Inheritance::Recessive);
    citrus.sexLinked = SexLink::ZW;
    genes << spider << cappuccino << yellowbelly << gravel << asphalt << lavender << citrus;
    QList<GeneSet::ListedMorph> list;
    for (const char* m :
         {"Albino", "Asphalt", "Cappuccino", "Citrus", "Clown", "Gravel", "Lavender", "Mystery", "Normal",
          "Pastel", "Pastel Clown", "Piebald", "Spider", "Tangerine", "Yellowbelly"})
        list << GeneSet::ListedMorph{QString::fromUtf8(m), QString()};
    list[8].expression = "Wild type";
    return GeneSet("Ball Python", list, genes);
}

} // namespace tovan::test
