// Every shipped label with long IDs, names and rack IDs: each text stays inside its label, 1/16 inch
// from the edges, over no other text or barcode; an ID is shown whole or visibly shortened, never
// cut without a sign; and the barcodes still scan.
#include "BarcodeScan.h"
#include "ReportFixture.h"
#include "reports/engine/TextFit.h"
#include "reports/engine/TextMeasure.h"

#include <QStandardPaths>

using namespace tovan;
using reports::PageItem;
using test::ReportFixture;

namespace {

// Page positions are in points, at 72 to the inch, so the required margin from the label edge is
// 4.5 points.
constexpr double inch = 72;
constexpr double edge = inch / 16;
// This is the single-character ellipsis, U+2026, that shortened texts are expected to end with.
const QChar ellipsis(0x2026);

// The first three IDs are 15, 22 and 30 characters long. The test requires IDs of up to 22
// characters to be shown whole, so the 22-character ID sits exactly at that limit. The last ID has
// only 15 characters, but they are wide letters.
const QStringList animalIds{"BP-MOJAVE-24-01", "BP-MOJAVE-PASTEL-24-01", "BP-MOJAVE-PASTEL-CLOWN-2024-01",
                            "WMWMWMWMWMWMWMW"};
// The rack IDs are likewise 15, 22 and 30 characters long.
const QStringList rackIds{"NORTH-WALL-0001", "NORTH-WALL-SHELF-B-001", "NORTH-WALL-SHELF-B-ROW-3-00001"};
// This animal is given no row in mastercodes, so its label has no code to print.
const QString noCodeAnimal = "NOCODE-24-01";

// The label grid of a file: label size, columns, the first label's corner and the gaps, in inches.
struct Grid {
    double width, height;
    // The defaults describe a roll: a single column, starting at the page corner, with no gap
    // between labels.
    int columns = 1;
    double left = 0, top = 0, hgap = 0;
};

Grid grid(const QString& name) {
    if (name == "8160")
        return {2.625, 1, 3, 0.1875, 0.5, 0.125};
    return name == "3x1" ? Grid{3, 1} : Grid{2.25, 1.25};
}

// This finds the label a point falls in. On the 8160 sheet the column pitch is (2.625 + 0.125) ×
// 72 = 198 pt, so x = 300 gives (300 − 13.5) / 198 ≈ 1.45, which is column 1, and that cell's left
// edge is 13.5 + 198 = 211.5 pt. The column is clamped to the grid, so points in the gaps or
// margins map to the nearest column. Rows have no gap and are only kept from going below zero.
QRectF cellOf(const Grid& g, const QPointF& at) {
    const double pitch = (g.width + g.hgap) * inch;
    const int column = std::clamp(int((at.x() - g.left * inch) / pitch), 0, g.columns - 1);
    const int row = std::max(0, int((at.y() - g.top * inch) / (g.height * inch)));
    return QRectF(g.left * inch + column * pitch, g.top * inch + row * g.height * inch, g.width * inch, g.height * inch);
}

// Where a text is drawn: its own measure in its box, with its alignment.
QRectF drawn(const PageItem& t) { return reports::TextMeasure::metrics(t.font).boundingRect(t.rect, t.flags, t.text); }

// The 0.2 pt slack keeps rounding in text measurement from counting as crossing the edge.
bool inside(const QRectF& outer, const QRectF& r) {
    return r.left() >= outer.left() - 0.2 && r.top() >= outer.top() - 0.2 && r.right() <= outer.right() + 0.2 &&
           r.bottom() <= outer.bottom() + 0.2;
}

// Shrinking a by 0.2 pt on every side lets boxes that only touch, or overlap by less than that,
// pass.
bool overlap(const QRectF& a, const QRectF& b) { return a.adjusted(0.2, 0.2, -0.2, -0.2).intersects(b); }

// Describes an item, with its rect to one decimal, for failure messages; barcodes are marked as
// such.
QString where(const PageItem& it) {
    return QString("\"%1\" at %2,%3 %4x%5 pt")
        .arg(it.kind == PageItem::Kind::Text ? it.text : "barcode " + it.text)
        .arg(it.rect.x(), 0, 'f', 1)
        .arg(it.rect.y(), 0, 'f', 1)
        .arg(it.rect.width(), 0, 'f', 1)
        .arg(it.rect.height(), 0, 'f', 1);
}

// "whole", "shortened" (a text that starts as the value does and ends with an ellipsis) or "missing".
QString shown(const QStringList& texts, const QString& value, const QString& before = QString()) {
    // Any text containing the value counts as whole, so the value may sit inside a longer text.
    for (const QString& t : texts)
        if (t.contains(value))
            return "whole";
    // A shortened text must carry the prefix, then at least four characters of the value, then the
    // ellipsis. For example, with prefix "Rack ", the text "Rack NORTH-WALL-SH…" minus the prefix
    // and ellipsis is "NORTH-WALL-SH", which starts the rack ID. With an empty prefix, any text is
    // accepted as starting with it.
    for (const QString& t : texts)
        if (t.endsWith(ellipsis) && t.startsWith(before) && t.size() > before.size() + 4 &&
            value.startsWith(t.mid(before.size()).chopped(1)))
            return "shortened";
    return "missing";
}

// The fixture fills the database with long names, morphs, an owner name and prices, so every field
// on the labels is under pressure.
struct Labels : ReportFixture {
    Labels() {
        exec("UPDATE usersetup SET Name = 'Scales and Tails Reptile Breeders of the Northern Plains'");
        // The code numbers start at 41 and go up by one for each animal that gets a code.
        int code = 40;
        for (const QString& id : animalIds + QStringList{noCodeAnimal}) {
            // Every animal has the same long name. The one without a code is female and the rest
            // male.
            addAnimal(id, "Princess Buttercup of the Mojave", id == noCodeAnimal ? "F" : "M");
            exec("UPDATE master SET Morph = 'Pastel Mojave Clown het Pied', CommonName = 'Ball Python' WHERE Id = ?",
                 {id});
            exec("UPDATE master2 SET AskingPrice = 12500 WHERE Id = ?", {id});
            if (id != noCodeAnimal)
                exec("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)", {QString("0000000%1").arg(++code), id});
        }
        int rack = 0;
        for (const QString& id : rackIds)
            exec("INSERT INTO rack (Rackid, C, R, code) VALUES (?, 12, 10, ?)", {id, QString("0000%1").arg(++rack)});
        exec("INSERT INTO rack (Rackid, C, R) VALUES ('NOCODE-RACK', 2, 2)");
        int clutch = 0;
        // Each animal is the female of one clutch, with the last ID as the male. The clutch ID is
        // the animal ID plus "-C1", and the projected hatch date is the one the due-date check
        // looks for.
        for (const QString& id : animalIds)
            exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID, Date, ProjectedHatchDate, LiveOrEggs, "
                 "N_eggslaidgood, malemorph, barcode) VALUES (?, ?, ?, '2024-05-30', '2024-07-28', 'Eggs', 8, "
                 "'Pastel Mojave Clown het Pied', ?)",
                 {id, animalIds.last(), QString(id + "-C1"), QString("0000%1").arg(++clutch)});
    }
};

} // namespace

class LabelFitTest : public QObject {
    Q_OBJECT

private slots:
    void textFits_data();
    void textFits();
    void labelsKeepTheirTexts_data();
    void labelsKeepTheirTexts();
};

// Each row is a text, a box in points, whether the text wraps, and the outcome expected at 9 pt
// bold with 6 pt as the least size.
void LabelFitTest::textFits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("outcome"); // "same", "smaller", "broken" (into lines) or "cut"
    QTest::newRow("fits as written") << "BP-01" << 100.0 << 14.0 << false << "same";
    QTest::newRow("a little long: smaller") << "BP-MOJAVE-PASTEL-24" << 100.0 << 14.0 << false << "smaller";
    QTest::newRow("too long at the least size: cut") << QString(40, 'W') << 100.0 << 14.0 << false << "cut";
    QTest::newRow("wrapped lines fit the height") << "Pastel Mojave Clown" << 60.0 << 40.0 << true << "same";
    QTest::newRow("wrapped lines too many: smaller") << "Pastel Mojave Clown het Pied" << 60.0 << 24.0 << true
                                                     << "smaller";
    QTest::newRow("wrapped, too much: cut") << "Pastel Mojave Clown het Pied Enchi Yellow Belly Leopard" << 40.0
                                            << 12.0 << true << "cut";
    QTest::newRow("one word wider than a wrapped box: broken") << QString(30, 'M') << 60.0 << 40.0 << true << "broken";
}

// A text keeps inside its box: the written size, else smaller down to the least size, else cut
// with an ellipsis at that size.
void LabelFitTest::textFits() {
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, wrap);
    QFETCH(QString, outcome);
    QFont font("DejaVu Sans");
    font.setPointSizeF(9);
    font.setBold(true);
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    // The text is fitted with 6 pt as the least size; the result carries the font, text and flags
    // to draw with.
    const auto f = reports::TextFit::fit(font, 6, QSizeF(width, height), flags, text);
    // The result is measured again with its own font and flags in a box of the same size.
    const QRectF need = reports::TextMeasure::metrics(f.font).boundingRect(QRectF(0, 0, width, height), f.flags, f.text);
    QVERIFY2(need.width() <= width + 0.01, qPrintable(f.text));
    // The height may pass the box only up to one line at the final font, so a box shorter than one
    // line still passes with a single line.
    QVERIFY2(need.height() <= std::max(height, reports::TextMeasure::metrics(f.font).height()) + 0.01, qPrintable(f.text));
    QVERIFY(f.font.pointSizeF() >= 6);
    if (outcome == "same") {
        QCOMPARE(f.font.pointSizeF(), 9.0);
        QCOMPARE(f.text, text);
    } else if (outcome == "smaller") {
        QVERIFY(f.font.pointSizeF() < 9);
        QCOMPARE(f.text, text);
    } else if (outcome == "broken") {
        QCOMPARE(f.font.pointSizeF(), 6.0);
        QVERIFY(f.text.contains('\n'));
        // A broken word only has newlines added, so removing them gives the original text back.
        QCOMPARE(QString(f.text).remove('\n'), text);
    } else {
        QCOMPARE(f.font.pointSizeF(), 6.0);
        QVERIFY2(f.text.endsWith(ellipsis), qPrintable(f.text));
        // With its newlines removed, a cut text, ellipsis included, is no longer than the
        // original.
        QVERIFY(QString(f.text).remove('\n').size() < text.size() + 1);
    }
    // The default least size for 15 pt is 9 pt and for 8 pt is 6 pt, while a 5.5 pt size stays at
    // 5.5 pt.
    QCOMPARE(reports::TextFit::defaultMinimum(15), 9.0);
    QCOMPARE(reports::TextFit::defaultMinimum(8), 6.0);
    QCOMPARE(reports::TextFit::defaultMinimum(5.5), 5.5);
}

// Each row is a shipped report, the kind of label it prints and the sheet name that grid() maps to
// its label layout.
void LabelFitTest::labelsKeepTheirTexts_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind"); // animal, price, rack, clutch
    QTest::addColumn<QString>("sheet");
    QTest::newRow("animal roll 2.25 x 1.25") << "barcodelabelsingleroll.rpt" << "animal" << "2.25x1.25";
    QTest::newRow("animal roll 3 x 1") << "barcodelabelsinglerollfreedom.rpt" << "animal" << "3x1";
    QTest::newRow("animal 8160 sheet") << "barcodelable8160.rpt" << "animal" << "8160";
    QTest::newRow("price label 2.25 x 1.25") << "barcode_pricelabel.rpt" << "price" << "2.25x1.25";
    QTest::newRow("price label 3 x 1") << "barcode_pricelabelfreedom.rpt" << "price" << "3x1";
    QTest::newRow("rack 8160 sheet") << "rackbarcodelabel8160.rpt" << "rack" << "8160";
    QTest::newRow("rack roll 2.25 x 1.25") << "rackbarcodelabelsingleroll.rpt" << "rack" << "2.25x1.25";
    QTest::newRow("rack roll 3 x 1") << "rackbarcodelabelsinglerollfreedom.rpt" << "rack" << "3x1";
    QTest::newRow("clutch label 2.25 x 1.25") << "clutchlabel.rpt" << "clutch" << "2.25x1.25";
    QTest::newRow("clutch label 3 x 1") << "clutchlabelfreedom.rpt" << "clutch" << "3x1";
}

void LabelFitTest::labelsKeepTheirTexts() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, sheet);
    const Grid g = grid(sheet);
    // A new fixture is built for each row, so each report reads the same data.
    Labels f;
    const reports::RenderedReport r = f.render(f.folders.base() + "Reports/" + file);

    QStringList texts;
    QStringList codes;
    for (int p = 0; p < r.pages.size(); ++p) {
        // This holds the items already checked on the current page, with their drawn extents, so
        // each new item is compared against all of them; it starts empty on each page.
        QList<QPair<QRectF, PageItem>> placed; // drawn extent, item
        for (const PageItem& it : r.pages.at(p).items) {
            // Only texts and barcodes are checked for position and overlap.
            if (it.kind != PageItem::Kind::Text && it.kind != PageItem::Kind::Barcode)
                continue;
            // A text is checked by where its glyphs land within its box, and a barcode by its
            // whole rect.
            const QRectF extent = it.kind == PageItem::Kind::Text ? drawn(it) : it.rect;
            // The label an item belongs to is taken from the centre of its rect.
            const QRectF cell = cellOf(g, it.rect.center());
            // The item's extent must lie inside the label shrunk by 1/16 inch on every side.
            QVERIFY2(inside(cell.adjusted(edge, edge, -edge, -edge), extent),
                     qPrintable(where(it) + " comes nearer than 1/16 inch to the label's edge"));
            for (const auto& [other, item] : placed)
                QVERIFY2(!overlap(other, extent), qPrintable(where(it) + " is drawn over " + where(item)));
            placed.append({extent, it});
            if (it.kind == PageItem::Kind::Text)
                texts << it.text;
            else
                codes << it.text;
        }
    }

    // On animal and price labels, IDs of up to 22 characters must be shown whole, and the
    // 30-character one at least shortened with an ellipsis.
    if (kind == "animal" || kind == "price")
        for (const QString& id : animalIds) {
            const QString s = shown(texts, id);
            QVERIFY2(id.size() <= 22 ? s == "whole" : s != "missing", qPrintable(id + ": " + s));
        }
    if (kind == "animal") {
        // An animal without a scan code gets a label that says so, on a sheet as on a roll.
        QVERIFY(texts.contains("This animal has no scan code."));
        QCOMPARE(shown(texts, noCodeAnimal), QString("whole"));
    }
    if (kind == "rack") {
        for (const QString& id : rackIds) {
            // Rack labels print the ID after "Rack ", which is the prefix a shortened form must
            // keep.
            const QString s = shown(texts, id, "Rack ");
            QVERIFY2(id.size() <= 22 ? s == "whole" : s != "missing", qPrintable(id + ": " + s));
        }
        QVERIFY(texts.contains("This rack has no scan code."));
    }
    if (kind == "clutch") {
        for (const QString& id : animalIds) {
            // The length limit is checked on the animal ID, while the text must show the clutch
            // ID, which is that ID plus "-C1".
            const QString s = shown(texts, id + "-C1");
            QVERIFY2(id.size() <= 22 ? s == "whole" : s != "missing", qPrintable(id + ": " + s));
        }
        // The whole due date.
        QVERIFY2(std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return t.contains("Due 07/28/2024"); }),
                 qPrintable(texts.join(" | ")));
    }

    // The codes scan back off the pages as a 203 dot-per-inch label printer prints them.
    if (!test::haveBarcodeReader())
        QFAIL("zbarimg (zbar-tools) is needed: scripts/deps.sh installs it");
    QStringList read;
    // Each page is decoded at 203 dots per inch. A page can hold several codes, one per line of
    // output, which are split apart here.
    for (int p = 0; p < r.pages.size(); ++p)
        read += test::scanPage(r, p, 203).split('\n', Qt::SkipEmptyParts);
    // Both lists are sorted, because the decoding order need not follow the drawing order.
    read.sort();
    codes.sort();
    // Without this check, a report that draws no barcodes would pass by comparing two empty lists.
    QVERIFY(!codes.isEmpty());
    // Every code drawn must scan back, and nothing else may be read from the pages.
    QCOMPARE(read, codes);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(LabelFitTest)
#include "LabelFitTest.moc"
