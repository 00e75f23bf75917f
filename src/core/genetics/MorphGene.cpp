/*
 * Converts inheritances and sex links to and from the words the table stores and keepers type, and
 * gives a MorphGene's derived answers: whether it is Mendelian, its homozygous name and its
 * combination names. The names of combinations are kept as "Other=Name" lines, which
 * combinationsText writes and combinationsFromText reads back. Every word read passes through
 * simplifiedWords, so case, dashes, underscores and extra blanks make no difference.
 */
#include "MorphGene.h"

#include <QStringList>

namespace tovan::genetics {

namespace {

// Lower case, dashes and underscores as spaces, single spaces.
QString simplifiedWords(const QString& text) {
    QString t = text.toLower();
    // For example, "Co-Dominant" becomes "co dominant" and "line_bred" becomes "line bred".
    t.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    return t.simplified();
}

} // namespace

QString inheritanceName(Inheritance inheritance) {
    switch (inheritance) {
    case Inheritance::Recessive:
        return QStringLiteral("recessive");
    case Inheritance::IncompleteDominant:
        return QStringLiteral("incomplete-dominant");
    case Inheritance::Dominant:
        return QStringLiteral("dominant");
    case Inheritance::Polygenic:
        return QStringLiteral("polygenic");
    // Unknown falls out of the switch to the shared "unknown" return.
    case Inheritance::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

std::optional<Inheritance> inheritanceFromName(const QString& name) {
    const QString n = simplifiedWords(name);
    if (n == QLatin1String("recessive"))
        return Inheritance::Recessive;
    // Co-dominant is read as incomplete dominant, so the two share one Punnett treatment.
    if (n == QLatin1String("incomplete dominant") || n == QLatin1String("co dominant") ||
        n == QLatin1String("codominant"))
        return Inheritance::IncompleteDominant;
    if (n == QLatin1String("dominant"))
        return Inheritance::Dominant;
    // Line-bred morphs count as polygenic, so they never enter Punnett squares.
    if (n == QLatin1String("polygenic") || n == QLatin1String("line bred") || n == QLatin1String("linebred"))
        return Inheritance::Polygenic;
    if (n == QLatin1String("unknown"))
        return Inheritance::Unknown;
    return std::nullopt;
}

std::optional<Inheritance> inheritanceFromExpression(const QString& expression) {
    const QString e = simplifiedWords(expression);
    // "Recessive, heterozygous" lists a het as a morph of its own: no inheritance of its own.
    if (e.contains(QLatin1String("het")))
        return std::nullopt;
    // The het test is a substring test on the simplified text. Wild-type texts such as "normal",
    // and texts that match no name, give nullopt from here.
    return inheritanceFromName(e);
}

bool expressionIsWildType(const QString& expression) {
    const QString e = simplifiedWords(expression);
    return e == QLatin1String("wild type") || e == QLatin1String("wildtype") || e == QLatin1String("normal");
}

QString sexLinkName(SexLink link) {
    return link == SexLink::XY   ? QStringLiteral("XY")
           : link == SexLink::ZW ? QStringLiteral("ZW")
                                 : QString();
}

std::optional<SexLink> sexLinkFromName(const QString& name) {
    // Empty text means not sex-linked, while any other unrecognised text gives nullopt, so a
    // caller can tell a blank from a mistake.
    const QString n = name.trimmed().toUpper();
    if (n.isEmpty())
        return SexLink::None;
    if (n == QLatin1String("XY"))
        return SexLink::XY;
    if (n == QLatin1String("ZW"))
        return SexLink::ZW;
    return std::nullopt;
}

bool MorphGene::isMendelian() const {
    return inheritance == Inheritance::Recessive || inheritance == Inheritance::IncompleteDominant ||
           inheritance == Inheritance::Dominant;
}

// An incomplete dominant "Pastel" with no super name gives "Super Pastel". A dominant gives its
// own morph name unless lethal.
QString MorphGene::homozygousName() const {
    if (!superName.isEmpty())
        return superName;
    // A dominant's homozygous form looks like the single one, unless it never hatches: then it is
    // named, so the keeper reads what was left out.
    return inheritance == Inheritance::IncompleteDominant || lethal ? QStringLiteral("Super ") + morph
                                                                    : morph;
}

QString MorphGene::combinationWith(const QString& other) const {
    // The first pair whose other morph matches, ignoring case, wins.
    for (const auto& [morphName, name] : combinations)
        if (morphName.compare(other, Qt::CaseInsensitive) == 0)
            return name;
    return QString();
}

QString MorphGene::combinationsText() const {
    QStringList lines;
    for (const auto& [other, name] : combinations)
        lines << other + QLatin1Char('=') + name;
    return lines.join(QLatin1Char('\n'));
}

QList<QPair<QString, QString>> MorphGene::combinationsFromText(const QString& text) {
    QList<QPair<QString, QString>> out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // A line without '=' or starting with '=' is skipped. The split is at the first '=', so a
        // combination name may itself hold '='.
        const qsizetype at = line.indexOf(QLatin1Char('='));
        if (at <= 0)
            continue;
        const QString other = line.left(at).trimmed(), name = line.mid(at + 1).trimmed();
        if (!other.isEmpty() && !name.isEmpty())
            out << qMakePair(other, name);
    }
    return out;
}

} // namespace tovan::genetics
