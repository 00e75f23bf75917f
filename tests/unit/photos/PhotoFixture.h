// A data folder with animals and a way to add photos with pictures made on the spot.
#pragma once

#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "store/Database.h"

#include "TestPictures.h"

namespace tovan::test {

// Each fixture starts a session on fresh test folders and adds its animals through plain SQL, so
// photo tests begin from known master rows.
struct PhotoFixture {
    TestFolders folders;
    ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;

    // By default two animals, A and B, each female, neither sold, dead nor inactive, with a
    // feeding interval of 7 in master2.
    explicit PhotoFixture(const QStringList& animals = {"A", "B"}) {
        folders.writeHhIni("usadate");
        session = app::Session::start(folders.options(), prompter);
        for (const QString& id : animals) {
            exec("INSERT INTO master (Id, Sex, Sold, Dead, Inactive) VALUES (?, 'F', 0, 0, 0)", {id});
            exec("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 7)", {id});
        }
        // Clears what the prompter recorded while the session started, so a test sees only the
        // prompts its own steps cause.
        prompter.clear();
    }

    store::Database& db() { return session->db(); }
    void exec(const QString& sql, const QVariantList& params = {}) { db().exec(sql, params); }
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {}) { return db().rows(sql, params); }

    void addPhoto(const QString& id, const QString& stamp, const QString& comments = {},
                  const QByteArray& picture = pictureBytes(8, 6)) {
        // Empty comments are stored as NULL rather than as empty text; Cardphoto and cofo always
        // start at 0.
        exec("INSERT INTO photos (Id, Stamp, Photo, Comments, Cardphoto, cofo) VALUES (?, ?, ?, ?, 0, 0)",
             {id, stamp, picture, comments.isEmpty() ? QVariant() : QVariant(comments)});
    }
    // The animal's stamps in key order.
    QStringList stamps(const QString& id) {
        QStringList out;
        for (const QVariantList& r : rows("SELECT Stamp FROM photos WHERE Id = ? ORDER BY Stamp", {id}))
            out << r.at(0).toString();
        return out;
    }
};

} // namespace tovan::test
