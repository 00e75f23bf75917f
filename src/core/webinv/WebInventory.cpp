/*
 * Produces the web inventory. After the keeper confirms, run checks Data/webinv.ini, the folder
 * and template.htm, clears the previous run's pages and calls write. write turns each active
 * animal with a nonzero price into pages under folder/commonname/morph/sex. Every page starts as a
 * copy of the template, and lines go in at its anchor or marker positions. Pages already on disk
 * are reloaded and extended, so the order of rows decides how links accumulate. Run carries state
 * from one row to the next, and Stop ends write early with a message while the pages already saved
 * stay.
 */
#include "WebInventory.h"

#include "WebFolder.h"
#include "WebMarkup.h"
#include "WebPage.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <utility>

namespace tovan::webinv {

namespace {

const QString indexPage = QStringLiteral("index.htm");

// Stops the run with its message; pages written up to then stay.
struct Stop {
    QString message;
};

} // namespace

// Built once per run in run(). write keeps the previous row's raw names here so the folder names
// are recomputed only when they change. first marks that the root page has not yet had its date
// line.
struct WebInventory::Run {
    WebFolder folder;
    WebPage tpl;
    QString home;
    QString noImage;
    QString dateFormat;
    QString prevCommonName, prevMorph, prevSex;
    QString morphName, sexName;
    bool first = true;
};

WebInventory::WebInventory(app::Session& session, app::Prompter& prompter, QString makerAddress,
                           records::Gauge gauge, QDate runDate)
    : m_session(session), m_prompter(prompter), m_maker(std::move(makerAddress)), m_gauge(std::move(gauge)),
      m_runDate(runDate) {}

QString WebInventory::confirmQuestion() {
    return QStringLiteral("Updated Web Inventory files will be created.  You must ensure that inactive records are "
                          "hidden before processing.  Proceed?");
}

QString WebInventory::doneMessage() { return QStringLiteral("Done.  If you processed, Please upload your files."); }

QString WebInventory::notConfiguredMessage() {
    return QStringLiteral("Your system is NOT configured for Web Inventory.  Choose the web inventory folder, the "
                          "home page address and the template on the Web Inventory page of the setup window.");
}

int WebInventory::run() {
    // Stays -1 unless write returns, so a declined, unconfigured or stopped run reports -1 and an
    // empty selection reports 0.
    int written = -1;
    // Every exit, the declined question included, ends with a full gauge and the done message.
    auto finish = [&] {
        m_gauge.set(100, 100);
        m_gauge.off();
        m_prompter.information(doneMessage());
        return written;
    };
    if (!m_prompter.confirm(confirmQuestion()))
        return finish();
    m_gauge.set(0, 100);
    const auto ini = m_session.files().lines(app::SettingsFiles::Where::Data, QStringLiteral("webinv.ini"));
    // Set only after the keeper confirms. A folder or template problem leaves it false, so only a
    // missing ini sends the desktop to setup.
    m_notConfigured = !ini;
    if (!ini) {
        m_prompter.warning(notConfiguredMessage());
        return finish();
    }
    // value() gives an empty string for a missing line, and that fails the check below.
    const QString folderLine = ini->value(0).trimmed();
    if (folderLine.isEmpty() || !QFileInfo(folderLine).isDir()) {
        m_prompter.warning(QStringLiteral("The folder ") + folderLine + QStringLiteral(" does not exist. Process Aborted."));
        return finish();
    }
    const QString templatePath = QDir(folderLine).filePath(QStringLiteral("template.htm"));
    if (!QFileInfo::exists(templatePath)) {
        m_prompter.warning(QStringLiteral("The template file ") + folderLine +
                           QStringLiteral("template.htm does not exist. Process Aborted."));
        return finish();
    }
    // The home address is the ini's second line, taken untrimmed. noImage is the placeholder
    // copied when an animal has no usable picture.
    Run r{WebFolder(folderLine), {}, ini->value(1), m_session.folders().dataFile(QStringLiteral("noimage.jpg")),
          m_session.db().dateTextFormat(), {}, {}, {}, {}, {}, true};
    try {
        r.tpl = WebPage::load(templatePath);
    } catch (const std::exception& e) {
        m_prompter.warning(QString::fromStdString(e.what()));
        return finish();
    }
    if (!r.tpl.usable()) {
        m_prompter.warning(QStringLiteral("The template file ") + QDir::toNativeSeparators(templatePath) +
                           QStringLiteral(" needs a line holding THDINV after at least one other line. Process Aborted."));
        return finish();
    }
    // Folders the program did not make (the keeper's images/, say) stay as they are; each run
    // deletes only the folders it listed as its own.
    m_prompter.message(QStringLiteral("Template found. Starting file creation process at ") + folderLine);
    QString failed;
    // Clearing happens only after the template has proved usable, so a bad template never costs
    // the previous pages.
    if (!r.folder.clear(&failed)) {
        m_prompter.warning(QStringLiteral("Cannot delete ") + QDir::toNativeSeparators(failed));
        return finish();
    }
    try {
        written = write(r);
    } catch (const Stop& s) {
        m_prompter.warning(s.message);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
    return finish();
}

int WebInventory::write(Run& r) {
    store::Database& db = m_session.db();
    // Inner joins leave out animals missing from master2 or mastercodes. The ordering keeps each
    // common name together, then each morph, then each sex, and the change checks below rely on
    // that.
    const QList<QVariantList> rows = db.rows(QStringLiteral(
        "SELECT master.Id, master.CommonName, master.Morph, master.Sex, master.Species, master.DOB, master.Locality, "
        "master2.AskingPrice, mastercodes.Code FROM master, master2, mastercodes "
        "WHERE master.Id = master2.Id AND master.Id = mastercodes.Id AND master2.AskingPrice <> 0 "
        "AND coalesce(master.Inactive, 0) = 0 ORDER BY master.CommonName, master.Morph, master.Sex, master.Id"));
    if (rows.isEmpty())
        return 0;
    const int n = int(rows.size());
    // Rescaled from run's 0..100 to one step per animal; finish sets it back to 100 of 100.
    m_gauge.set(0, n);
    m_prompter.message(QString::number(n) + QStringLiteral(" records will be processed to active web inventory."));

    auto shortDate = [&r](const QVariant& v) {
        // ISO text is reformatted to the database's date format; anything else is shown as it
        // stands.
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        return d.isValid() ? d.toString(r.dateFormat) : v.toString();
    };
    // An existing page is extended rather than restarted, so links collect across rows.
    auto pageFrom = [&r](const QString& path) { return QFileInfo::exists(path) ? WebPage::load(path) : r.tpl; };
    auto made = [](const QString& path) {
        if (!QDir().mkpath(path))
            throw Stop{QStringLiteral("Cannot create ") + QDir::toNativeSeparators(path)};
    };

    for (int i = 0; i < n; ++i) {
        const QVariantList& row = rows.at(i);
        const QString id = row.at(0).toString();
        const QString commonName = row.at(1).toString();
        const QString morph = row.at(2).toString();
        const QString sex = row.at(3).toString();
        // An empty name would file the animal's pages into the folder above.
        QString cn = WebMarkup::commonNameName(commonName);
        if (cn.isEmpty())
            cn = QStringLiteral("Unknown");

        // 1. The root page.
        if (i == 0 || commonName != r.prevCommonName) {
            const QString rootPath = r.folder.inside({indexPage});
            WebPage root = pageFrom(rootPath);
            if (r.first) {
                root.insert(root.anchor(), WebMarkup::dateLine(m_runDate.toString(r.dateFormat)));
                root.insert(root.anchor(), WebMarkup::commonNameLink(cn));
                r.first = false;
            } else {
                root.insert(root.marker(), WebMarkup::commonNameLink(cn));
            }
            root.save(rootPath);
        }
        // 2. Names, code and price.
        if (i == 0 || morph != r.prevMorph)
            r.morphName = WebMarkup::morphName(morph);
        if (i == 0 || sex != r.prevSex)
            r.sexName = WebMarkup::sexName(sex);
        // An empty or fully filtered sex becomes "Unknown". As with any value other than M, F or
        // U, sexHeader and sexLink then return nothing, so that sex page gets no header and the
        // morph page gets no link to it.
        if (r.sexName.isEmpty())
            r.sexName = QStringLiteral("Unknown");
        r.prevCommonName = commonName;
        r.prevMorph = morph;
        r.prevSex = sex;
        // The scan code names both the animal's page and its pictures, so a code left empty by
        // filtering stops the run.
        const QString code = WebMarkup::safeFolderName(row.at(8).toString());
        if (code.isEmpty())
            throw Stop{QStringLiteral("The animal %1 has no usable scan code.").arg(id)};
        const QString price = WebMarkup::priceText(row.at(7));

        // 3. to 5. The folders and their pages.
        const QString cnFolder = r.folder.inside({cn});
        // Checked before makeTopFolder, because listing the name would make any folder the
        // program's own.
        if (r.folder.isForeign(cn))
            throw Stop{QStringLiteral("The folder %1 was not made by the web inventory, so it is left as it is and "
                                      "the pages of %2 cannot go there. Rename or move that folder and run the web "
                                      "inventory again.")
                           .arg(QDir::toNativeSeparators(cnFolder), cn)};
        if (!r.folder.makeTopFolder(cn))
            throw Stop{QStringLiteral("Cannot create ") + QDir::toNativeSeparators(cnFolder)};
        // Pages already on disk from earlier rows are kept; only a missing page is seeded from the
        // template.
        if (!QFileInfo::exists(cnFolder + QLatin1Char('/') + indexPage)) {
            WebPage p = r.tpl;
            p.insert(p.anchor(), WebMarkup::commonNameHeader(cn));
            p.insert(p.anchor(), WebMarkup::homeLink(r.home));
            p.save(r.folder.inside({cn, indexPage}));
        }
        const QString morphFolder = r.folder.inside({cn, r.morphName});
        made(morphFolder);
        if (!QFileInfo::exists(morphFolder + QLatin1Char('/') + indexPage)) {
            WebPage p = r.tpl;
            p.insert(p.anchor(), WebMarkup::morphHeader(cn, r.morphName));
            p.insert(p.anchor(), WebMarkup::homeLink(r.home));
            p.save(r.folder.inside({cn, r.morphName, indexPage}));
        }
        const QString sexFolder = r.folder.inside({cn, r.morphName, r.sexName});
        made(sexFolder);
        const QString sexPagePath = r.folder.inside({cn, r.morphName, r.sexName, indexPage});
        if (!QFileInfo::exists(sexPagePath)) {
            WebPage p = r.tpl;
            const QString header = WebMarkup::sexHeader(cn, r.morphName, r.sexName);
            if (!header.isEmpty()) {
                p.insert(p.anchor(), header);
                p.insert(p.anchor(), WebMarkup::homeLink(r.home));
            }
            p.save(sexPagePath);
        }

        // 6. The animal's page: the history reversed between its header and the footer.
        {
            WebPage p = r.tpl;
            // Both positions are read from the bare template before anything is inserted.
            const int at = p.marker();
            const int anchor = p.anchor();
            // All lines go in at the same position, each landing above the one before. The footer
            // goes first, at the bottom. The history follows oldest to newest, so the newest shows
            // first. The header goes last, on top.
            p.insert(at, WebMarkup::footer(m_maker));
            const QList<QVariantList> history = db.rows(
                QStringLiteral("SELECT Date, Activity, FoodType, FoodQty, FoodState, FoodRefused, Weight FROM activity "
                               "WHERE Id = ? AND Activity IN ('Feed', 'Measurements') ORDER BY Stamp, rowid"),
                {id});
            for (const QVariantList& h : history) {
                WebMarkup::HistoryFacts f{shortDate(h.at(0)), h.at(1).toString(), h.at(2).toString(),
                                          h.at(3).toString(),  h.at(4).toString(), h.at(6).isNull() ? QString() : QString::number(h.at(6).toDouble()),
                                          h.at(5).toInt() != 0};
                p.insert(at, f.activity == QLatin1String("Feed") ? WebMarkup::feedingLine(f)
                                                                  : WebMarkup::measurementLine(f));
            }
            p.insert(at, WebMarkup::animalHeader({code, row.at(4).toString(), commonName, sex, shortDate(row.at(5)),
                                                  row.at(6).toString(), morph, price}));
            p.insert(anchor, WebMarkup::homeLink(r.home));
            p.save(r.folder.inside({cn, r.morphName, r.sexName, code + QStringLiteral(".htm")}));
        }

        // 7. The sex page's block and the two pictures.
        {
            // Reloaded from disk because earlier rows of the same sex have already added their
            // blocks to it.
            WebPage p = WebPage::load(sexPagePath);
            for (const QString& line : WebMarkup::animalBlock(code, price))
                p.insert(p.anchor(), line);
            // Cardphoto gives code.jpg, which the sex page's block shows; cofo gives codecofo.jpg,
            // which the animal header shows.
            for (const auto& [flag, suffix] : {std::pair{QStringLiteral("Cardphoto"), QStringLiteral(".jpg")},
                                               std::pair{QStringLiteral("cofo"), QStringLiteral("cofo.jpg")}}) {
                const QString target = r.folder.inside({cn, r.morphName, r.sexName, code + suffix});
                const QList<QVariantList> photos =
                    db.rows(QStringLiteral("SELECT Photo FROM photos WHERE Id = ? AND %1 = 1").arg(flag), {id});
                // A picture is used only when exactly one row carries the flag.
                const QImage image =
                    photos.size() == 1 ? QImage::fromData(photos.first().first().toByteArray()) : QImage();
                if (image.isNull() || !image.save(target, "JPEG", 100)) {
                    // QFile::copy does not overwrite, so any partial file is removed before the
                    // placeholder goes in.
                    QFile::remove(target);
                    QFile::copy(r.noImage, target);
                }
            }
            p.save(sexPagePath);
        }

        // 8. The morph page's link to this sex, once.
        {
            const QString path = r.folder.inside({cn, r.morphName, indexPage});
            WebPage p = WebPage::load(path);
            const QString link = WebMarkup::sexLink(r.morphName, r.sexName);
            // Only M, F and U give a link, so at most three sex links exist, and only the three
            // lines before the marker are searched for this one.
            if (!link.isEmpty() && !p.contains(link, p.marker() - 3, p.marker())) {
                p.insert(p.marker(), link);
                p.save(path);
            }
        }
        // 9. The common-name page's link to this morph, once.
        {
            const QString path = r.folder.inside({cn, indexPage});
            WebPage p = WebPage::load(path);
            const QString link = WebMarkup::morphLink(cn, r.morphName);
            // The whole page is searched, since a common name can have any number of morphs.
            if (!p.contains(link)) {
                p.insert(p.marker(), link);
                p.save(path);
            }
        }
        m_gauge.set(i + 1, n);
    }
    return n;
}

} // namespace tovan::webinv
