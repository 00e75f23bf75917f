// A data folder with a few animals and their activity, report files written into the base
// folder, and helpers that render them and read the pages back as data.
#pragma once

#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "reports/engine/FileReportEngine.h"
#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportEngine.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace tovan::test {

// Members are built in declaration order, so the folders exist before the constructor writes the
// ini and starts the session on them; the engine is made at member initialisation and gets the
// database for each run through RunInput.
struct ReportFixture {
    TestFolders folders;
    ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    std::unique_ptr<reports::ReportEngine> engine = reports::makeFileReportEngine();

    // dateStyle is written to the ini before the session starts, so it decides how dates print in
    // every report this fixture renders.
    explicit ReportFixture(const QString& dateStyle = QStringLiteral("usadate")) {
        folders.writeHhIni(dateStyle);
        session = app::Session::start(folders.options(), prompter);
    }

    store::Database& db() { return session->db(); }
    void exec(const QString& sql, const QVariantList& params = {}) { db().exec(sql, params); }

    // Every animal also gets a master2 row with a feeding interval of 7; CommonName is always Ball
    // Python, whatever the species.
    void addAnimal(const QString& id, const QString& name, const QString& sex = QStringLiteral("F"),
                   const QString& species = QStringLiteral("Python regius"), bool inactive = false) {
        exec(QStringLiteral("INSERT INTO master (Id, Name, Sex, Species, CommonName, Sold, Dead, Inactive) "
                            "VALUES (?, ?, ?, ?, 'Ball Python', 0, 0, ?)"),
             {id, name, sex, species, inactive ? 1 : 0});
        exec(QStringLiteral("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 7)"), {id});
    }
    // Stamp: the date and a counter, so records of one day keep their order.
    void addActivity(const QString& id, const QString& isoDate, const QString& kind, const QVariantMap& more = {}) {
        // The counter is static: every fixture in the process shares it and it is never reset, so
        // stamps stay unique across tests; 2024-01-05 with the counter at 3 gives 202401053.
        static int counter = 0;
        QStringList cols{QStringLiteral("Id"), QStringLiteral("Date"), QStringLiteral("Activity"), QStringLiteral("Stamp")};
        QVariantList values{id, isoDate, kind, QVariant(QString(isoDate).remove(QLatin1Char('-')) + QString::number(++counter))};
        // Extra columns follow in the map's key order, each with its own placeholder.
        for (auto it = more.constBegin(); it != more.constEnd(); ++it) {
            cols << it.key();
            values << it.value();
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        exec(QStringLiteral("INSERT INTO activity (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             values);
    }

    // Writes into the Reports folder under base, creating it if needed; a file of the same name is
    // truncated, and a write failure stops the whole test process. QFile closes the file when f
    // goes out of scope, so it is complete before a caller loads it.
    QString writeReport(const QString& name, const QString& text) {
        const QString path = folders.base() + QStringLiteral("Reports/") + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write report");
        f.write(text.toUtf8());
        return path;
    }

    reports::RunInput input() {
        reports::RunInput in;
        in.db = &db();
        in.dataFolder = folders.data();
        return in;
    }
    // Turns ownSelection off and gives the run these selection lines, which lets a test pick its
    // rows without changing the report file.
    reports::RunInput selecting(const QStringList& lines) {
        reports::RunInput in = input();
        in.ownSelection = false;
        in.formulaLines = lines;
        return in;
    }

    // Loads the file again on each call, so a report rewritten under the same name is always read
    // fresh.
    reports::RenderedReport render(const QString& path, const reports::RunInput& in) {
        return engine->load(path)->render(in);
    }
    reports::RenderedReport render(const QString& path) { return render(path, input()); }

    // Keeps only text items, in the page's item order; barcodes, images, boxes and polylines are
    // left out.
    static QStringList texts(const reports::RenderedPage& page) {
        QStringList out;
        for (const reports::PageItem& it : page.items)
            if (it.kind == reports::PageItem::Kind::Text)
                out << it.text;
        return out;
    }
    static QStringList texts(const reports::RenderedReport& r) {
        QStringList out;
        for (const reports::RenderedPage& p : r.pages)
            out += texts(p);
        return out;
    }
    static QList<reports::PageItem> items(const reports::RenderedReport& r, reports::PageItem::Kind kind) {
        QList<reports::PageItem> out;
        for (const reports::RenderedPage& p : r.pages)
            for (const reports::PageItem& it : p.items)
                if (it.kind == kind)
                    out << it;
        return out;
    }
};

} // namespace tovan::test
