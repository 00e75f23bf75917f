// Textbook crosses: each kind of young with its exact chance.
#include "genetics/PairingCross.h"
#include "GeneFixture.h"

#include <QTest>

using namespace tovan;
using genetics::Fraction;
using genetics::PairingCross::work;

namespace {

// "Pastel het Clown = 1/4" for each row, in the result's order.
QStringList pairingRows(const genetics::CrossResult& r) {
    QStringList out;
    for (const genetics::OutcomeRow& row : r.rows)
        out << row.label() + " = " + row.chance.text();
    return out;
}

// Both parents' texts are read against the same sample genes the cross is worked with.
genetics::CrossResult pairingOf(const QString& sire, const QString& dam) {
    const genetics::GeneSet genes = test::sampleGenes();
    return work(genes, genetics::MorphText::read(sire, genes), genetics::MorphText::read(dam, genes));
}

} // namespace

class PairingCrossTest : public QObject {
    Q_OBJECT

private slots:
    void textbookCrosses_data();
    void textbookCrosses();
    void lethalSupersAreLeftOut();
    void clutchForecast();
    void tooManyKindsAreRefused();
};

// Each row gives the sire's text, the dam's text, and the expected kinds of young with their
// chances, in the result's order.
void PairingCrossTest::textbookCrosses_data() {
    QTest::addColumn<QString>("sire");
    QTest::addColumn<QString>("dam");
    QTest::addColumn<QStringList>("rows");

    // Recessive: every pairing of visual, het, possible het and normal.
    QTest::newRow("visual x visual") << "Clown"
                                     << "Clown" << QStringList{"Clown = 1"};
    // Het x het gives 1/4 visual, 1/2 het and 1/4 normal. The het and the normal young look alike,
    // so they merge into 3/4 that are het with a chance of (1/2)/(3/4) = 2/3.
    QTest::newRow("het x het: 1:2:1") << "het Clown"
                                      << "het Clown" << QStringList{"66% het Clown = 3/4", "Clown = 1/4"};
    QTest::newRow("visual x het") << "Clown"
                                  << "het Clown" << QStringList{"Clown = 1/2", "het Clown = 1/2"};
    QTest::newRow("visual x normal") << "Clown"
                                     << "" << QStringList{"het Clown = 1"};
    // Half the young are het and none show it, so one row covers all of them, each 50% het.
    QTest::newRow("het x normal") << "Normal"
                                  << "het Clown" << QStringList{"50% het Clown = 1"};
    QTest::newRow("normal x normal") << ""
                                     << "Normal" << QStringList{"Normal = 1"};
    // The dam is het with a chance of 2/3, and half her young with a visual would be visual: 2/3 x
    // 1/2 = 1/3. The young that do not show it each got a Clown gene from the visual sire, so they
    // are proven hets.
    QTest::newRow("66% het x visual: the hets proven")
        << "Clown"
        << "66% het Clown" << QStringList{"het Clown = 2/3", "Clown = 1/3"};
    // 2/3 x 1/2 gives a 1/3 chance of het, shown as 33%.
    QTest::newRow("66% het x normal halves") << "66% het Clown"
                                             << "" << QStringList{"33% het Clown = 1"};
    // Visual is 1/2 x 1/4 = 1/8. Hets are 1/2 of all young either way, so among the 7/8 that show
    // nothing the chance is (1/2)/(7/8) = 4/7, shown as 57.1%.
    QTest::newRow("50% het x het") << "50% het Clown"
                                   << "het Clown" << QStringList{"57.1% het Clown = 7/8", "Clown = 1/8"};
    // Both are hets with 1/4 chance, giving visual 1/16. Hets come to 1/4 x 1/2 + 2 x 1/4 x 1/2 =
    // 3/8, and (3/8)/(15/16) = 2/5, shown as 40%.
    QTest::newRow("possible het x possible het")
        << "possible het Clown"
        << "pos het Clown" << QStringList{"40% het Clown = 15/16", "Clown = 1/16"};

    // Incomplete dominant and dominant.
    QTest::newRow("pastel x pastel") << "Pastel"
                                     << "Pastel"
                                     << QStringList{"Pastel = 1/2", "Normal = 1/4", "Super Pastel = 1/4"};
    QTest::newRow("super x normal") << "Super Pastel"
                                    << "" << QStringList{"Pastel = 1"};
    QTest::newRow("super x pastel") << "Super Pastel"
                                    << "Pastel" << QStringList{"Pastel = 1/2", "Super Pastel = 1/2"};
    QTest::newRow("dominant x normal") << "Spider"
                                       << "" << QStringList{"Normal = 1/2", "Spider = 1/2"};

    // Independent genes multiplied.
    QTest::newRow("two genes") << "Pastel Clown"
                               << "het Clown"
                               << QStringList{"Clown = 1/4", "het Clown = 1/4", "Pastel Clown = 1/4",
                                              "Pastel het Clown = 1/4"};
    // Each recessive het x het splits 1/4 visual and 3/4 not, and Pastel splits 1/2. So 3/4 x 3/4
    // x 1/2 = 9/32, 1/4 x 3/4 x 1/2 = 3/32 and 1/4 x 1/4 x 1/2 = 1/32.
    QTest::newRow("three genes") << "Pastel het Clown het Piebald"
                                 << "het Clown het Piebald"
                                 << QStringList{"66% het Clown Piebald = 9/32",
                                                "Pastel 66% het Clown Piebald = 9/32",
                                                "Clown 66% het Piebald = 3/32",
                                                "Pastel Clown 66% het Piebald = 3/32",
                                                "Pastel Piebald 66% het Clown = 3/32",
                                                "Piebald 66% het Clown = 3/32",
                                                "Clown Piebald = 1/32",
                                                "Pastel Clown Piebald = 1/32"};

    // Alleles of one gene.
    QTest::newRow("one of each gives the combination")
        << "Yellowbelly"
        << "Gravel" << QStringList{"Gravel = 1/4", "Highway = 1/4", "Normal = 1/4", "Yellowbelly = 1/4"};
    QTest::newRow("combination x normal") << "Highway"
                                          << "" << QStringList{"Gravel = 1/2", "Yellowbelly = 1/2"};
    // Ivory always passes Yellowbelly, and Gravel passes its allele half the time, so the young
    // are Highway or Yellowbelly.
    QTest::newRow("super allele x other allele")
        << "Ivory"
        << "Gravel" << QStringList{"Highway = 1/2", "Yellowbelly = 1/2"};
    // Asphalt with Yellowbelly has no combination name, so those young are written with both
    // names.
    QTest::newRow("unnamed combination")
        << "Asphalt"
        << "Yellowbelly"
        << QStringList{"Asphalt = 1/4", "Asphalt Yellowbelly = 1/4", "Normal = 1/4", "Yellowbelly = 1/4"};

    // Sex-linked: XY (males carry one X), ZW (females carry one Z).
    QTest::newRow("XY visual male x normal")
        << "Lavender"
        << "" << QStringList{"Normal (male) = 1/2", "het Lavender (female) = 1/2"};
    QTest::newRow("XY normal x visual female")
        << ""
        << "Lavender" << QStringList{"Lavender (male) = 1/2", "het Lavender (female) = 1/2"};
    // Daughters all get the sire's Lavender X, and the dam's X decides between het and visual.
    // Sons get only the dam's X.
    QTest::newRow("XY visual x het") << "Lavender"
                                     << "het Lavender"
                                     << QStringList{"Lavender (male) = 1/4", "Normal (male) = 1/4",
                                                    "het Lavender (female) = 1/4", "Lavender (female) = 1/4"};
    // Sons get the sire's Z, which is Citrus half the time, so they show nothing and are 50% het.
    // Daughters' only Z is the sire's, so half of them are visual.
    QTest::newRow("ZW het male x normal")
        << "het Citrus"
        << "" << QStringList{"50% het Citrus (male) = 1/2", "Citrus (female) = 1/4", "Normal (female) = 1/4"};
    // The dam's Citrus Z goes to every son, making them proven hets. Daughters get the sire's
    // normal Z.
    QTest::newRow("ZW normal x visual female")
        << ""
        << "Citrus" << QStringList{"het Citrus (male) = 1/2", "Normal (female) = 1/2"};
    QTest::newRow("sex-linked beside an autosomal gene")
        << "Pastel Lavender"
        << ""
        << QStringList{"Normal (male) = 1/4", "Pastel (male) = 1/4", "het Lavender (female) = 1/4",
                       "Pastel het Lavender (female) = 1/4"};

    // Polygenic and unknown traits pass on as possibilities.
    QTest::newRow("polygenic") << "Tangerine"
                               << "Clown" << QStringList{"het Clown possible Tangerine = 1"};
    QTest::newRow("unknown") << "Fire"
                             << "" << QStringList{"Normal possible Fire = 1"};
    QTest::newRow("listed without genes")
        << "Mystery"
        << "Pastel" << QStringList{"Normal possible Mystery = 1/2", "Pastel possible Mystery = 1/2"};
}

// Beyond the expected rows, the chances summed exactly from a default Fraction must come to 1.
void PairingCrossTest::textbookCrosses() {
    QFETCH(QString, sire);
    QFETCH(QString, dam);
    QFETCH(QStringList, rows);
    const genetics::CrossResult r = pairingOf(sire, dam);
    QCOMPARE(pairingRows(r), rows);
    Fraction total;
    for (const genetics::OutcomeRow& row : r.rows)
        total += row.chance;
    QCOMPARE(total, Fraction(1));
}

// Spider x Spider would be 1/4 super, 1/2 Spider and 1/4 normal. With the super removed, the rest
// divided by 3/4 gives 2/3 and 1/3.
void PairingCrossTest::lethalSupersAreLeftOut() {
    // The quarter that would be the lethal super is gone; the rest made up to 100%.
    genetics::CrossResult r = pairingOf("Spider", "Spider");
    QCOMPARE(pairingRows(r), (QStringList{"Spider = 2/3", "Normal = 1/3"}));
    QVERIFY(r.notes.join('\n').contains("Super Spider never hatches"));
    // Cappuccino x Cappuccino leaves 2/3 Cappuccino and 1/3 normal once its super, Sable, is
    // removed. Times Clown at 1/2 each, that gives 1/3, 1/3, 1/6 and 1/6.
    r = pairingOf("Cappuccino het Clown", "Cappuccino Clown");
    QCOMPARE(pairingRows(r), (QStringList{"Cappuccino Clown = 1/3", "Cappuccino het Clown = 1/3",
                                          "Clown = 1/6", "het Clown = 1/6"}));
    QVERIFY(r.notes.join('\n').contains("Sable never hatches"));
    // Without a lethal super nothing is left out.
    QVERIFY(pairingOf("Pastel", "Pastel").notes.isEmpty());
    // Two supers of a lethal gene give nothing that hatches.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, pairingOf("Sable", "Sable"));
}

void PairingCrossTest::clutchForecast() {
    // Pastel x Pastel (1/2, 1/4, 1/4) times visual x het Clown (1/2, 1/2) gives six kinds at 1/4
    // or 1/8.
    const genetics::CrossResult r = pairingOf("Pastel Clown", "het Clown Pastel");
    const genetics::ClutchForecast f = genetics::PairingCross::forecast(r, 8);
    QCOMPARE(f.expected.size(), r.rows.size());
    double sum = 0;
    for (int i = 0; i < r.rows.size(); ++i) {
        // The expected count of a kind is its chance times the clutch size.
        QCOMPARE(f.expected.at(i), r.rows.at(i).chance.toDouble() * 8);
        sum += f.expected.at(i);
    }
    QCOMPARE(sum, 8.0);
    // The rarest kind that shows a trait: one in eight of each of the two Super Pastels.
    QCOMPARE(r.rows.at(f.rarest).chance, Fraction(1, 8));
    QVERIFY(r.rows.at(f.rarest).name.startsWith("Super Pastel"));
    // The chance of at least one of the rarest kind in 8 eggs is 1 - (7/8)^8, about 0.656.
    QVERIFY(qAbs(f.atLeastOne - (1.0 - std::pow(7.0 / 8.0, 8))) < 1e-12);
    // percentText gives two decimals: 1/3 becomes "33.33".
    QCOMPARE(genetics::PairingCross::percentText(Fraction(1, 3)), QString("33.33"));
    // Only hets: nothing rare to show.
    QCOMPARE(genetics::PairingCross::forecast(pairingOf("Clown", ""), 6).rarest, -1);
}

void PairingCrossTest::tooManyKindsAreRefused() {
    // n recessive genes, het to het: 2^n kinds of young.
    const auto hets = [](int n) {
        QList<genetics::MorphGene> genes;
        QList<genetics::GeneSet::ListedMorph> list;
        QString text;
        for (int i = 0; i < n; ++i) {
            genetics::MorphGene g;
            // The names run Gene00, Gene01 and so on, two digits with leading zeros.
            g.morph = QString("Gene%1").arg(i, 2, 10, QChar('0'));
            g.inheritance = genetics::Inheritance::Recessive;
            genes << g;
            list << genetics::GeneSet::ListedMorph{g.morph, {}};
            text += " " + g.morph;
        }
        // The GeneSet is built straight from these lists, with no database.
        const genetics::GeneSet set("Corn Snake", list, genes);
        // One leading "het" covers every name, because a het carries over to the recessives that
        // follow.
        const genetics::Genotype parent = genetics::MorphText::read("het" + text, set);
        return work(set, parent, parent);
    };
    const genetics::CrossResult ten = hets(10);
    QCOMPARE(ten.rows.size(), 1024);
    Fraction total;
    for (const genetics::OutcomeRow& row : ten.rows)
        total += row.chance;
    QCOMPARE(total, Fraction(1));
    // The row where no gene shows comes first: (3/4)^10 = 59049/1048576.
    QCOMPARE(ten.rows.first().chance, Fraction(59049, 1048576)); // (3/4)^10: nothing shows
    try {
        // 2^15 = 32768 kinds is over the 20000 limit, so work must throw.
        hets(15);
        QFAIL("32,768 kinds of young were worked out");
    } catch (const std::runtime_error& e) {
        QVERIFY(QString::fromUtf8(e.what()).contains("more than 20000 kinds of young"));
    }
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(PairingCrossTest)
#include "PairingCrossTest.moc"
