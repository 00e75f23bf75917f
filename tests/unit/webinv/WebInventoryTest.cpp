/*
 * Tests the web inventory generator. It writes a folder tree of HTML pages and photos into the web
 * folder named in webinv.ini, building each page from template.htm by inserting content at the
 * THDINV marker. Fixture prepares the template, the ini file and noimage.jpg, and runs the
 * generator with a fixed date and a scripted answer. tree() snapshots every file so that whole
 * runs can be compared. run returns the number of animals processed, or -1 when the generator
 * stops. The tests cover pages byte for byte, repeat runs, folders the generator did not make, the
 * template's encoding, and refusals that must leave the tree untouched.
 */
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "TestPictures.h"
#include "app/Session.h"
#include "store/Database.h"
#include "webinv/WebInventory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTest>

using namespace tovan;

namespace {

// The maker link goes into each animal page's footer. The home link, read from the second line of
// webinv.ini, becomes the Inventory Home link.
const QString maker = "https://maker.example/";
const QString home = "https://keeper.example/";

struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    QString web;

    Fixture() {
        // Pages in these tests show dates month first, as in 05/01/2024.
        folders.writeHhIni("usadate");
        session = app::Session::start(folders.options(), prompter);
        prompter.clear();
        web = folders.root() + "web/";
        QDir().mkpath(web);
        // The template puts the marker line between the body tags, with CRLF line endings
        // throughout.
        test::writeFile(web + "template.htm", "<html>\r\n<body>\r\n<!-- THDINV -->\r\n</body>\r\n</html>\r\n");
        // The first line names the web folder and the second the home link.
        test::writeFile(folders.data() + "webinv.ini", (web + "\r\n" + home + "\r\n").toUtf8());
        // Copied in place of every missing photo. Its content is a plain string so the copies can
        // be recognised.
        test::writeFile(folders.data() + "noimage.jpg", "no image");
    }
    // Scripts the single confirmation, Yes by default. The fixed date keeps the index heading
    // stable from run to run.
    int run(bool yes = true) {
        prompter.answer(yes);
        return webinv::WebInventory(*session, prompter, maker, {}, QDate(2026, 12, 13)).run();
    }
    // Every file under the web folder with its content.
    QMap<QString, QByteArray> tree() const {
        QMap<QString, QByteArray> out;
        // Hidden files are included so the .thdinv-folders file that a run writes is part of the
        // snapshot.
        QDirIterator it(web, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out.insert(QDir(web).relativeFilePath(path), f.readAll());
        }
        return out;
    }
};

// Only A1 and A2 reach the pages. A1's asking price of -1 shows as "Call for Info.", and A2's
// locality holds markup that must be escaped.
void fill(store::Database& db) {
    db.exec("INSERT INTO master (Id, Species, CommonName, Locality, Morph, Sex, DOB, Inactive) VALUES "
            "('A1', 'Python regius', 'Ball Python', 'Ghana', '50% Het', 'F', '2024-05-01', 0), "
            "('A2', 'Python regius', 'Ball Python', '<script>x</script>', '50% Het', 'F', NULL, 0), "
            "('A3', 'Python regius', 'Ball Python', '', '50% Het', 'F', NULL, 0), "
            "('A4', 'Python regius', 'Ball Python', '', '50% Het', 'F', NULL, 0), "
            "('A5', 'Python regius', 'Ball Python', '', '50% Het', 'F', NULL, 1)");
    db.exec("INSERT INTO master2 (Id, AskingPrice) VALUES ('A1', -1), ('A2', 250), ('A3', 0), ('A4', 90), ('A5', 80)");
    // A4 has no scan code; A3 is not for sale; A5 is inactive.
    db.exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'A1'), ('000000002', 'A2'), "
            "('000000003', 'A3'), ('000000005', 'A5')");
    // A2's history: two feedings with food states L and XX, one of them refused, a measurement and
    // a shed. On the page, L reads Live, XX gives an empty state, and the refusal prints Refused.
    db.exec("INSERT INTO activity (Id, Date, Activity, FoodType, FoodQty, FoodState, FoodRefused, Weight, Stamp) VALUES "
            "('A2', '2025-01-05', 'Feed', 'Mouse <pink>', 2, 'L', 0, NULL, '1'), "
            "('A2', '2025-01-12', 'Feed', 'Rat', 1, 'XX', 1, NULL, '2'), "
            "('A2', '2025-02-01', 'Measurements', NULL, NULL, NULL, 0, 310.5, '3'), "
            "('A2', '2025-02-02', 'Shed', NULL, NULL, NULL, 0, NULL, '4')");
    // A1's one photo, an 8 by 6 picture, is marked as its card photo and not as its certificate
    // photo.
    db.exec("INSERT INTO photos (Id, Stamp, Photo, Cardphoto, cofo) VALUES ('A1', '1', ?, 1, 0)",
            {test::pictureBytes(8, 6)});
}

// Builds an expected page. The beforeAnchor lines follow <html> and precede <body>, the inserted
// lines precede the marker, and every line ends in CRLF, including the last.
QByteArray page(const QStringList& inserted, const QStringList& beforeAnchor = {}) {
    QStringList lines{"<html>"};
    lines << beforeAnchor << "<body>" << inserted << "<!-- THDINV -->" << "</body>" << "</html>";
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

} // namespace

class WebInventoryTest : public QObject {
    Q_OBJECT

private slots:
    void goldenTree();
    void secondRunGivesTheSameTree();
    void foreignFoldersAreNeverDeleted();
    void pagesKeepTheTemplatesEncoding_data();
    void pagesKeepTheTemplatesEncoding();
    void stopsBeforeWriting_data();
    void stopsBeforeWriting();
};

void WebInventoryTest::goldenTree() {
    Fixture f;
    fill(f.session->db());
    QCOMPARE(f.run(), 2);
    QVERIFY(f.prompter.saw("2 records will be processed to active web inventory."));
    QCOMPARE(f.prompter.shown().last(), "information: Done.  If you processed, Please upload your files.");

    const auto tree = f.tree();
    // Folders take the common name without blanks, then the morph with % as pct and the blank as a
    // dot, then the sex. "Ball Python" and "50% Het" thus give BallPython/50pct.Het/F. Files are
    // named by scan code.
    QCOMPARE(tree.keys(), (QStringList{".thdinv-folders", "BallPython/50pct.Het/F/000000001.htm",
                                       "BallPython/50pct.Het/F/000000001.jpg",
                                       "BallPython/50pct.Het/F/000000001cofo.jpg",
                                       "BallPython/50pct.Het/F/000000002.htm",
                                       "BallPython/50pct.Het/F/000000002.jpg",
                                       "BallPython/50pct.Het/F/000000002cofo.jpg",
                                       "BallPython/50pct.Het/F/index.htm", "BallPython/50pct.Het/index.htm",
                                       "BallPython/index.htm", "index.htm", "template.htm"}));
    const QString homeLink =
        "<p align=\"left\"><font face=\"Verdana\" size=\"2\"><b><a href=\"" + home + "\">Inventory Home</a></b></font></p>";
    QCOMPARE(tree["index.htm"],
             page({}, {"<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available Animals as of - 12/13/2026</b></font></p>",
                       "<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a href=\"../thdinv/BallPython/index.htm\">BallPython</a></font></p>"}));
    QCOMPARE(tree["BallPython/index.htm"],
             page({"<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a href=\"../BallPython/50pct.Het/index.htm\">50pct.Het-BallPython</a></font></p>"},
                  {"<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available--BallPython</b></font></p>", homeLink}));
    QCOMPARE(tree["BallPython/50pct.Het/index.htm"],
             page({"<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a href=\"../50pct.Het/F/index.htm\">50pct.Het Females</a></font></p>"},
                  {"<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available-50pct.Het-BallPython</b></font></p>", homeLink}));
    // Each animal for sale gets one table block in the sex index: A1 at "Call for Info." from its
    // price of -1, and A2 at 250.
    QStringList blocks;
    for (const auto& [code, price] : {std::pair{QString("000000001"), QString("Call for Info.")},
                                      std::pair{QString("000000002"), QString("250")}})
        blocks << "<div align=\"center\"><center><table border=\"2\" cellpadding=\"6\" width=\"500\"><tr><td width=\"60%\">"
               << "<p align=\"center\"><font face=\"Verdana\" size=\"2\">Animal ID: <a href=\"" + code + ".htm\" >" + code +
                      "</a><br><b>Price: " + price + "</b></font></td>"
               << "<td><a href=\"" + code + ".htm\" ><img src=\"" + code + ".jpg\" align=\"middle\"></a></font></p>"
               << "</td></tr></table></center></div>";
    QCOMPARE(tree["BallPython/50pct.Het/F/index.htm"],
             page({}, QStringList{"<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available-50pct.Het-BallPython-(FEMALES)</b></font></p>",
                                  homeLink} + blocks));
    // The history in reverse, the shed left out, record values escaped, the raw morph shown.
    QCOMPARE(tree["BallPython/50pct.Het/F/000000002.htm"],
             page({"<p align=\"center\"><font face=\"Verdana\" size=\"4\"><b>Animal 000000002</b><br> Python regius - (Ball Python) - Sex: F<br> "
                   "Date of Birth: <br> &lt;script&gt;x&lt;/script&gt; 50% Het<br> <b>Price: 250</b><br><img src=\"000000002cofo.jpg\"></p><br><br></font>Feeding history:",
                   "<hr><p align=\"center\"><font face=\"Verdana\" size=\"3\">02/01/2025 <b>Measurements <i>310.5 grams</i></b></font><hr></p>",
                   "<p align=\"left\"><font face=\"Verdana\" size=\"2\">01/12/2025 <b>Feed</b> <i>Rat</i> (1) <i></i> <b>Refused</b><br></font></p>",
                   "<p align=\"left\"><font face=\"Verdana\" size=\"2\">01/05/2025 <b>Feed</b> <i>Mouse &lt;pink&gt;</i> (2) <i>Live</i> <b></b><br></font></p>",
                   "<p align=\"center\"><font face=\"Verdana\" size=\"1\"><a href=\"" + maker + "\" target=\"_blank\">Inventory driven by TOVAN.</a></font></p>"},
                  {homeLink}));
    QVERIFY(tree["BallPython/50pct.Het/F/000000001.htm"].contains("Date of Birth: 05/01/2024<br> Ghana 50% Het<br> <b>Price: Call for Info.</b>"));
    // The card photo as JPEG; no certificate photo and no photo at all: a copy of noimage.jpg.
    QImage card;
    // The card photo is re-encoded as JPEG and keeps its 8 by 6 size.
    QVERIFY(card.loadFromData(tree["BallPython/50pct.Het/F/000000001.jpg"], "JPEG"));
    QCOMPARE(card.size(), QSize(8, 6));
    QCOMPARE(tree["BallPython/50pct.Het/F/000000001cofo.jpg"], QByteArray("no image"));
    QCOMPARE(tree["BallPython/50pct.Het/F/000000002.jpg"], QByteArray("no image"));
}

void WebInventoryTest::secondRunGivesTheSameTree() {
    Fixture f;
    fill(f.session->db());
    // After the first run, C1 is added and the count rises to 3. With an empty morph, its page
    // lands under CornSnake/Normal/M.
    QCOMPARE(f.run(), 2);
    const auto first = f.tree();
    // An animal no longer for sale disappears with its folder.
    f.session->db().exec("INSERT INTO master (Id, CommonName, Morph, Sex) VALUES ('C1', 'Corn Snake', '', 'M')");
    f.session->db().exec("INSERT INTO master2 (Id, AskingPrice) VALUES ('C1', 40)");
    f.session->db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000009', 'C1')");
    QCOMPARE(f.run(), 3);
    QVERIFY(f.tree().contains("CornSnake/Normal/M/000000009.htm"));
    // A price of 0 takes C1 off sale, and the tree must then equal the first run's tree byte for
    // byte.
    f.session->db().exec("UPDATE master2 SET AskingPrice = 0 WHERE Id = 'C1'");
    QCOMPARE(f.run(), 2);
    QCOMPARE(f.tree(), first);
}

void WebInventoryTest::foreignFoldersAreNeverDeleted() {
    Fixture f;
    fill(f.session->db());
    // The keeper's own folders beside the template: kept, and the run carries on.
    QDir(f.web).mkpath("images");
    test::writeFile(f.web + "images/logo.png", "keep");
    QCOMPARE(f.run(), 2);
    QVERIFY(!f.prompter.shown().join('\n').contains("empty folder"));
    QCOMPARE(f.tree()["images/logo.png"], QByteArray("keep"));
    QVERIFY(QFile::exists(f.web + "BallPython/50pct.Het/F/000000001.htm"));

    // A folder added after a run is not the program's either; the program's own are made again.
    QDir(f.web).mkpath("mine");
    // A stale file inside a folder the program made is deleted on the next run.
    test::writeFile(f.web + "BallPython/stale.htm", "ours to delete");
    QCOMPARE(f.run(), 2);
    QVERIFY(QDir(f.web + "mine").exists());
    QCOMPARE(f.tree()["images/logo.png"], QByteArray("keep"));
    QVERIFY(!QFile::exists(f.web + "BallPython/stale.htm"));

    // A folder of the keeper's by the name a page needs: left alone, and the run says why it stops.
    Fixture g;
    fill(g.session->db());
    QDir(g.web).mkpath("BallPython");
    test::writeFile(g.web + "BallPython/notes.txt", "mine");
    // The run stops with -1 and names the folder. notes.txt must be the folder's only entry
    // afterwards.
    QCOMPARE(g.run(), -1);
    QVERIFY2(g.prompter.shown().join('\n').contains("BallPython was not made by the web inventory"),
             qPrintable(g.prompter.shown().join('\n')));
    QCOMPARE(g.tree()["BallPython/notes.txt"], QByteArray("mine"));
    QCOMPARE(QDir(g.web + "BallPython").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"notes.txt"});
}

void WebInventoryTest::pagesKeepTheTemplatesEncoding_data() {
    QTest::addColumn<QByteArray>("title");    // the template's own text, in its encoding
    QTest::addColumn<QByteArray>("locality"); // the record's locality as the page must hold it
    // Each row gives the template title as bytes in the row's encoding, and the locality bytes the
    // page must hold in that same encoding.
    QTest::newRow("Windows-1252") << QByteArray("Cr\xE8me Br\xFBl\xE9" "e") << QByteArray("C\xF4te &#321;\xF3" "d\xBA");
    QTest::newRow("UTF-8") << QString("Crème Brûlée").toUtf8() << QString("Côte Łódº").toUtf8();
    QTest::newRow("UTF-8 with a byte order mark")
        << "\xEF\xBB\xBF" + QString("Crème Brûlée").toUtf8() << QString("Côte Łódº").toUtf8();
}

void WebInventoryTest::pagesKeepTheTemplatesEncoding() {
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, locality);
    Fixture f;
    fill(f.session->db());
    // A2's locality is stored as text, and the page must carry it converted to the template's
    // encoding.
    f.session->db().exec("UPDATE master SET Locality = ? WHERE Id = 'A2'", {QString("Côte Łódº")});
    test::writeFile(f.web + "template.htm", title + "\r\n<body>\r\n<!-- THDINV -->\r\n</body>\r\n");
    QCOMPARE(f.run(), 2);
    const auto tree = f.tree();
    for (const QString& name : {QString("index.htm"), QString("BallPython/50pct.Het/F/000000002.htm")}) {
        // Every page must begin with the template's first line byte for byte, including the byte
        // order mark in the third row.
        QVERIFY2(tree[name].startsWith(QByteArray(title + "\r\n")), qPrintable(name));
        QVERIFY(!tree[name].contains("\xEF\xBF\xBD")); // no replacement character
    }
    // The converted locality sits between the birth date line and the morph.
    QVERIFY(tree["BallPython/50pct.Het/F/000000002.htm"].contains(QByteArray("<br> " + locality + " 50% Het<br>")));
}

// Each row breaks one precondition. expected is text of the message shown just before the final
// Done message, and it is empty when the keeper simply answers No.
void WebInventoryTest::stopsBeforeWriting_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("answered No") << "no" << "";
    QTest::newRow("no webinv.ini") << "ini" << webinv::WebInventory::notConfiguredMessage();
    QTest::newRow("no folder") << "folder" << " does not exist. Process Aborted.";
    QTest::newRow("no template") << "template" << "template.htm does not exist. Process Aborted.";
    // The template's only marker sits on its first line, which the generator refuses.
    QTest::newRow("marker on the first line") << "marker" << "needs a line holding THDINV";
}

void WebInventoryTest::stopsBeforeWriting() {
    QFETCH(QString, change);
    QFETCH(QString, expected);
    Fixture f;
    fill(f.session->db());
    if (change == "ini")
        QFile::remove(f.folders.data() + "webinv.ini");
    if (change == "folder")
        test::writeFile(f.folders.data() + "webinv.ini", (f.folders.root() + "missing/\r\n").toUtf8());
    if (change == "template")
        QFile::remove(f.web + "template.htm");
    if (change == "marker")
        test::writeFile(f.web + "template.htm", "THDINV\r\n</html>\r\n");
    // A snapshot of the tree taken before the run, to prove that nothing is written.
    const auto before = f.tree();
    // Only the "no" row scripts a No. Every row must return -1 and leave the tree exactly as it
    // was.
    QCOMPARE(f.run(change != "no"), -1);
    QCOMPARE(f.tree(), before);
    // The closing Done message appears even when the run stops, and the reason comes just before
    // it.
    QCOMPARE(f.prompter.shown().last(), "information: Done.  If you processed, Please upload your files.");
    if (!expected.isEmpty())
        QVERIFY2(f.prompter.shown().at(f.prompter.shown().size() - 2).contains(expected),
                 qPrintable(f.prompter.shown().join('\n')));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(WebInventoryTest)
#include "WebInventoryTest.moc"
