// A data folder, a session and the main window on it, for the window tests.
#pragma once

#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/MainWindow.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "records/AnimalRecord.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace tovan::test {

struct Animal {
    QString id;
    QString sex = "F";
    bool sold = false;
    bool dead = false;
    bool inactive = false;
    QString name = {};
    QString species = {};
};

struct FrameFixture {
    TestFolders folders;
    ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    std::unique_ptr<ui::MainWindow> window;

    // filterLines: filter.ini as the previous run left it (none: a new installation).
    explicit FrameFixture(const QStringList& filterLines = {}) {
        folders.writeHhIni("usadate");
        if (!filterLines.isEmpty())
            app::TextFile::writeLines(folders.base() + "filter.ini", filterLines);
        session = app::Session::start(folders.options(), prompter);
    }
    store::Database& db() { return session->db(); }
    QVariant one(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params); }

    void add(const Animal& a) {
        db().exec(
            "INSERT INTO master (Id, Name, Sex, Species, Sold, Dead, Inactive) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {a.id, a.name, a.sex, a.species, a.sold, a.dead, a.inactive});
        db().exec("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 7)", {a.id});
    }

    // Creates, shows and activates the window and runs its show steps.
    ui::MainWindow& open() {
        window = std::make_unique<ui::MainWindow>(*session, prompter);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("main window did not become active");
        window->runShowSteps();
        return *window;
    }

    template <typename T = QWidget> T* widget(const QString& name) {
        T* w = window->findChild<T*>(name);
        if (!w)
            qWarning("no widget %s", qPrintable(name));
        return w;
    }
    QAction* action(const QString& name) { return widget<QAction>(name); }
    QString field(const QString& name) { return widget<QLineEdit>(name)->text(); }

    // A key as the keeper presses it: to whatever has the focus.
    void press(const QKeySequence& keys) {
        window->activateWindow();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keySequence(target, keys);
    }
};

} // namespace tovan::test
