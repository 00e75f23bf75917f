// The main window's tabs at the smallest, the first and a large size: no caption, button or
// date is cut, nothing sticks out of its tab, and the Clutch Data tab needs no sideways scrolling
// at the first size. With TOVAN_SHOTS set, every tab at every size is saved as a picture there.
#include "FrameFixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QToolButton>

using namespace tovan;
using test::FrameFixture;

namespace {

// Room a line edit has for its text (its frame and Qt's fixed inner margin taken off).
int textRoom(const QLineEdit* e) {
    QStyleOptionFrame option;
    option.initFrom(e);
    option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
    const QMargins m = e->textMargins();
    return r.width() - m.left() - m.right() - 2 * 2;
}

// What on the page shows less than its text, or lies partly outside the page.
QStringList cut(QWidget* page) {
    QStringList out;
    const QRegularExpression date(R"(^\d\d/\d\d/\d{4}$)");
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page) || w->width() <= 0)
            continue;
        const QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
        int need = 0;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
            need = w->sizeHint().width();
        else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty() && l->pixmap().isNull())
            need = w->sizeHint().width();
        else if (qobject_cast<QDateEdit*>(w))
            need = w->sizeHint().width();
        if (need > w->width())
            out << QString("%1 %2<%3").arg(name).arg(w->width()).arg(need);
        // A box squeezed below its own height clips the text's top and bottom.
        if ((qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w))
            if (w->height() < w->minimumSizeHint().height())
                out << QString("%1 height %2<%3").arg(name).arg(w->height()).arg(w->minimumSizeHint().height());
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                                                   date.match(e->text()).hasMatch()) {
            const int text = e->fontMetrics().horizontalAdvance(e->text());
            if (text > textRoom(e))
                out << QString("%1 '%2' %3<%4").arg(name, e->text()).arg(textRoom(e)).arg(text);
        }
        // Inside a scroll area the page scrolls; elsewhere a widget must lie within the tab.
        bool scrolled = false;
        for (QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(p);
        const QRect inPage(w->mapTo(page, QPoint(0, 0)), w->size());
        if (!scrolled && !page->rect().contains(inPage))
            out << QString("%1 outside the tab").arg(name);
    }
    return out;
}

} // namespace

class LayoutFitTest : public QObject {
    Q_OBJECT

private slots:
    void nothingCut_data();
    void nothingCut();
};

void LayoutFitTest::nothingCut_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("smallest") << QSize(800, 575);
    QTest::newRow("first") << QSize(910, 611);
    QTest::newRow("large") << QSize(1600, 1000);
}

void LayoutFitTest::nothingCut() {
    QFETCH(QSize, size);
    FrameFixture f;
    // A female with every date filled and a clutch, so every tab shows what a keeper sees.
    f.db().exec("INSERT INTO master (Id, Name, Sex, Species, CommonName, Morph, Locality, DOB, DateIn, Source, Cost, "
                "Market, Sold, Dead, Inactive) VALUES ('26-BP-0001', 'Nagini', 'F', 'Python regius', 'Ball Python', "
                "'Pastel Clown', 'Ghana', '2024-12-28', '2025-01-08', 'Reptile Expo', 120, 250, 0, 0, 0)");
    f.db().exec("INSERT INTO master2 (Id, FeedingInterval, DateOut, DOD, AskingPrice, SoldPrice) VALUES "
                "('26-BP-0001', 7, '2025-11-30', '2025-12-28', 300, 280)");
    f.db().exec("INSERT INTO activity (Id, Date, Activity, Stamp, ClutchID) VALUES "
                "('26-BP-0001', '2025-06-01', 'Clutch (Eggs Laid)', '20250601 a', 'BP25-1*26-BP-0001')");
    f.db().exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID, Date, LiveOrEggs, N_eggslaidgood, N_eggslaidtotal, "
                "FirstEggPiping, LastEggPiping, ProjectedHatchDate, malemorph, barcode, IncubationType) VALUES "
                "('26-BP-0001', '25-BP-0013', 'BP25-1*26-BP-0001', '2025-06-01', 'Eggs', 6, 6, '2025-07-28', "
                "'2025-07-30', '2025-07-31', 'Pastel', '00003', 'Artificial')");
    ui::MainWindow& w = f.open();
    w.resize(size);
    QTRY_COMPARE(w.size(), size);
    auto* tabs = f.widget<QTabWidget>("PageControl1");
    const QString shots = qEnvironmentVariable("TOVAN_SHOTS");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QWidget* page = tabs->currentWidget();
        QApplication::processEvents();
        if (!shots.isEmpty())
            w.grab().save(QDir(shots).filePath(QString("main-%1x%2-%3.png")
                                                   .arg(size.width())
                                                   .arg(size.height())
                                                   .arg(page->objectName())));
        QVERIFY2(cut(page).isEmpty(), qPrintable(page->objectName() + ": " + cut(page).join(", ")));
    }
    QVERIFY2(cut(f.widget("recordHeader")).isEmpty(), qPrintable(cut(f.widget("recordHeader")).join(", ")));
    QVERIFY2(cut(f.widget("buttonColumn")).isEmpty(), qPrintable(cut(f.widget("buttonColumn")).join(", ")));
    if (size.width() >= 910) {
        auto* scroll = f.widget<QScrollArea>("clutchPageScroll");
        tabs->setCurrentWidget(f.widget("ClutchData"));
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The General tab shows its notes without scrolling from the first size up.
        tabs->setCurrentWidget(f.widget("General"));
        QVERIFY(!f.widget<QScrollArea>("generalPageScroll")->verticalScrollBar()->isVisible());
    }
}

#include "TestMain.h"
TOVAN_TEST_MAIN(LayoutFitTest)
#include "LayoutFitTest.moc"
