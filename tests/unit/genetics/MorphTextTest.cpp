// Morph texts as keepers write them, read as traits and written back the one way.
#include "genetics/MorphText.h"
#include "GeneFixture.h"

#include <QTest>

using namespace tovan;
using genetics::Fraction;
using genetics::Trait;
using genetics::MorphText::read;
using genetics::MorphText::write;

namespace {

// "Clown het 1/2", "Pastel super", "Fire visual unlisted": each trait as a short line.
QStringList morphTextTraits(const genetics::Genotype& g) {
    QStringList out;
    for (const Trait& t : g.traits) {
        // Any form other than Visual, Super or Het is written as "possible".
        const char* form = t.form == Trait::Form::Visual  ? "visual"
                           : t.form == Trait::Form::Super ? "super"
                           : t.form == Trait::Form::Het   ? "het"
                                                          : "possible";
        QString line = t.name + " " + form;
        // Only hets carry a chance. "1" means a proven het, and fractions such as "2/3" mean a
        // possible one.
        if (t.form == Trait::Form::Het)
            line += " " + t.chance.text();
        // "unlisted" marks a trait read from the text that is not in the species' morph list.
        if (!t.listed)
            line += " unlisted";
        out << line;
    }
    return out;
}

} // namespace

class MorphTextTest : public QObject {
    Q_OBJECT

private slots:
    void readsAsKeepersWrite_data();
    void readsAsKeepersWrite();
    void chances_data();
    void chances();
};

// Each row gives the text a keeper typed, the traits read from it against the sample genes, the
// text written back, and how many notes the reading raised.
void MorphTextTest::readsAsKeepersWrite_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("traits");
    QTest::addColumn<QString>("canonical");
    QTest::addColumn<int>("notes");

    // Empty text and "Normal" both read as no traits and are written back as empty text.
    QTest::newRow("empty") << "" << QStringList{} << "" << 0;
    QTest::newRow("normal") << "Normal" << QStringList{} << "" << 0;
    QTest::newRow("visual and het, any case")
        << "pastel HET clown" << QStringList{"Pastel visual", "Clown het 1"} << "Pastel het Clown" << 0;
    QTest::newRow("a het carries over to recessives")
        << "het Clown Piebald" << QStringList{"Clown het 1", "Piebald het 1"} << "het Clown Piebald" << 0;
    QTest::newRow("double het") << "Double Het clown albino" << QStringList{"Clown het 1", "Albino het 1"}
                                << "het Albino Clown" << 0;
    QTest::newRow("the het stops at a dominant")
        << "het Clown Pastel" << QStringList{"Clown het 1", "Pastel visual"} << "Pastel het Clown" << 0;
    // 66% reads as exactly 2/3. So does 67%, which is written back as "66%".
    QTest::newRow("66% het") << "66% het Clown" << QStringList{"Clown het 2/3"} << "66% het Clown" << 0;
    QTest::newRow("67% is two in three too")
        << "67% het clown" << QStringList{"Clown het 2/3"} << "66% het Clown" << 0;
    QTest::newRow("percent apart") << "50 % het Albino" << QStringList{"Albino het 1/2"} << "50% het Albino"
                                   << 0;
    // "possible het", "pos het" and "ph" all read as a chance of 1/2 and are written as "50% het".
    QTest::newRow("possible het") << "possible het Albino" << QStringList{"Albino het 1/2"}
                                  << "50% het Albino" << 0;
    QTest::newRow("pos het") << "Clown pos het albino" << QStringList{"Clown visual", "Albino het 1/2"}
                             << "Clown 50% het Albino" << 0;
    QTest::newRow("50% possible het")
        << "50% possible het Clown" << QStringList{"Clown het 1/2"} << "50% het Clown" << 0;
    QTest::newRow("ph") << "ph Piebald" << QStringList{"Piebald het 1/2"} << "50% het Piebald" << 0;
    // A decimal percentage stays exact: 1.5% is 3/200.
    QTest::newRow("decimal chance") << "1.5% het Clown" << QStringList{"Clown het 3/200"} << "1.5% het Clown"
                                    << 0;
    // When written, visuals come first, then proven hets, then chance hets from the highest chance
    // down: 66% before 50%.
    QTest::newRow("several chances, proven first")
        << "50% het albino Pastel het Piebald 66% het Clown"
        << QStringList{"Albino het 1/2", "Pastel visual", "Piebald het 1", "Clown het 2/3"}
        << "Pastel het Piebald 66% het Clown 50% het Albino" << 0;
    QTest::newRow("dominant traits first")
        << "Clown Pastel" << QStringList{"Clown visual", "Pastel visual"} << "Pastel Clown" << 0;
    QTest::newRow("a listed combination reads as its genes")
        << "Pastel Clown" << QStringList{"Pastel visual", "Clown visual"} << "Pastel Clown" << 0;
    QTest::newRow("super word") << "super pastel" << QStringList{"Pastel super"} << "Super Pastel" << 0;
    // A super name on its own reads as the super form of its gene: Ivory is Yellowbelly super.
    QTest::newRow("super by its own name") << "IVORY" << QStringList{"Yellowbelly super"} << "Ivory" << 0;
    QTest::newRow("lethal dominant's super")
        << "Super Spider" << QStringList{"Spider super"} << "Super Spider" << 0;
    QTest::newRow("combination name")
        << "highway" << QStringList{"Gravel visual", "Yellowbelly visual"} << "Highway" << 0;
    // Two alleles that have a combination name are written under that name.
    QTest::newRow("two alleles written as their combination")
        << "Gravel Yellowbelly" << QStringList{"Gravel visual", "Yellowbelly visual"} << "Highway" << 0;
    QTest::newRow("separators") << "Pastel, het Clown; + Spider"
                                << QStringList{"Pastel visual", "Clown het 1", "Spider visual"}
                                << "Pastel Spider het Clown" << 0;
    QTest::newRow("polygenic and possible")
        << "Tangerine possible Tangerine het Clown" << QStringList{"Tangerine visual", "Clown het 1"}
        << "Tangerine het Clown" << 0;
    QTest::newRow("possible polygenic")
        << "possible tangerine" << QStringList{"Tangerine possible"} << "possible Tangerine" << 0;
    QTest::newRow("listed without genes")
        << "Mystery Clown" << QStringList{"Mystery visual", "Clown visual"} << "Clown Mystery" << 0;
    // Text not in the list stays as an unlisted trait and raises one note.
    QTest::newRow("unlisted kept and named")
        << "Fire Bee Pastel het Clown"
        << QStringList{"Fire Bee visual unlisted", "Pastel visual", "Clown het 1"}
        << "Pastel Fire Bee het Clown" << 1;
    QTest::newRow("unlisted het") << "het Ghost" << QStringList{"Ghost het 1 unlisted"} << "het Ghost" << 1;
    // A het of a dominant gene, a super of a recessive, or a morph both shown and het is read as
    // the shown form, with one note.
    QTest::newRow("het of a dominant reads as shown")
        << "het Pastel" << QStringList{"Pastel visual"} << "Pastel" << 1;
    QTest::newRow("super of a recessive reads as shown")
        << "super clown" << QStringList{"Clown visual"} << "Clown" << 1;
    QTest::newRow("shown and het: shown") << "Clown het Clown" << QStringList{"Clown visual"} << "Clown" << 1;
    // A 0% het is dropped without a note.
    QTest::newRow("0% het is not carried")
        << "0% het Clown Pastel" << QStringList{"Pastel visual"} << "Pastel" << 0;
    // Over 100% is no chance, so "150%" becomes an unlisted trait and the het that follows is
    // proven.
    QTest::newRow("too large a percentage is no chance")
        << "150% het Clown" << QStringList{"150% visual unlisted", "Clown het 1"} << "150% het Clown" << 1;
}

// After the table check, the canonical text must read and write back to itself with as many
// traits, so the written form is a fixed point of read and write.
void MorphTextTest::readsAsKeepersWrite() {
    QFETCH(QString, typed);
    QFETCH(QStringList, traits);
    QFETCH(QString, canonical);
    QFETCH(int, notes);
    const genetics::GeneSet genes = test::sampleGenes();
    const genetics::Genotype g = read(typed, genes);
    QCOMPARE(morphTextTraits(g), traits);
    QCOMPARE(write(g, genes), canonical);
    QCOMPARE(int(g.notes.size()), notes);
    // What the program writes reads back as the same traits and text.
    const genetics::Genotype again = read(canonical, genes);
    QCOMPARE(write(again, genes), canonical);
    QCOMPARE(again.traits.size(), g.traits.size());
}

// Each row gives an exact fraction and the text chanceText makes of it.
void MorphTextTest::chances_data() {
    QTest::addColumn<Fraction>("chance");
    QTest::addColumn<QString>("text");
    // 2/3 is 66.67% and is shown as "66%". 1/65 is about 1.538% and is shown as "1.5%".
    QTest::newRow("two in three") << Fraction(2, 3) << "66%";
    QTest::newRow("one in three") << Fraction(1, 3) << "33%";
    QTest::newRow("half") << Fraction(1, 2) << "50%";
    QTest::newRow("one in 65") << Fraction(1, 65) << "1.5%";
    QTest::newRow("four in seven") << Fraction(4, 7) << "57.1%";
    // 1/100000 is 0.001% but is shown as 0.1%. 99999/100000 is shown as 99.9%, not 100%. A
    // possible het never reads as none or as proven.
    QTest::newRow("never shown as none") << Fraction(1, 100000) << "0.1%";
    QTest::newRow("never shown as proven") << Fraction(99999, 100000) << "99.9%";
}

void MorphTextTest::chances() {
    QFETCH(Fraction, chance);
    QFETCH(QString, text);
    QCOMPARE(genetics::MorphText::chanceText(chance), text);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(MorphTextTest)
#include "MorphTextTest.moc"
