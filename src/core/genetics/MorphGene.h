#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tovan::genetics {

enum class Inheritance { Recessive, IncompleteDominant, Dominant, Polygenic, Unknown };
// The sex chromosome system of a sex-linked gene: XY (males have one X), ZW (females have one Z).
enum class SexLink { None, XY, ZW };

// "recessive", "incomplete-dominant", "dominant", "polygenic", "unknown": the words the command
// line takes and the genes table stores.
QString inheritanceName(Inheritance inheritance);
// Also reads the wordings keepers use ("co-dominant", "line bred", "Incomplete dominant").
std::optional<Inheritance> inheritanceFromName(const QString& name);
// What a morph list's Expression text says about the morph: an inheritance, or nothing for a
// wild type, a combination of other morphs or a text that says no inheritance.
std::optional<Inheritance> inheritanceFromExpression(const QString& expression);
// An Expression that names the wild type ("Wild type", "Normal"): the morph is no trait.
bool expressionIsWildType(const QString& expression);

QString sexLinkName(SexLink link); // "", "XY", "ZW"
std::optional<SexLink> sexLinkFromName(const QString& name);

// The inheritance of one morph of a common name.
struct MorphGene {
    QString morph; // as the morph list spells it
    Inheritance inheritance = Inheritance::Unknown;
    QString
        superName; // the homozygous form of an incomplete dominant or dominant gene; "" for the usual name
    bool lethal = false; // the homozygous form never hatches
    SexLink sexLinked = SexLink::None;
    QString
        locus; // allele group: morphs with the same locus are alleles of one gene; "" for a gene of its own
    // Names of the combination with another allele of the locus: (other morph, name).
    QList<QPair<QString, QString>> combinations;

    // Takes part in Punnett squares: recessive, incomplete dominant or dominant.
    bool isMendelian() const;
    // The homozygous form's name: the super name, else "Super X" for an incomplete dominant or a
    // lethal dominant, X for a dominant.
    QString homozygousName() const;
    // The combination name with another allele, or "" when none is given here.
    QString combinationWith(const QString& other) const;
    // Lines "Other=Name" as stored.
    QString combinationsText() const;
    static QList<QPair<QString, QString>> combinationsFromText(const QString& text);
};

} // namespace tovan::genetics
