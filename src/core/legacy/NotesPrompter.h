#pragma once

#include "app/Prompter.h"

namespace tovan::legacy {

// The upgrade steps of an import talk to the keeper one OK box at a time (a note before and
// after each step). During an import they are kept here instead, for its one summary; questions
// and picks still go to the keeper.
class NotesPrompter : public app::Prompter {
public:
    explicit NotesPrompter(app::Prompter& keeper) : m_keeper(keeper) {}

    const QStringList& notes() const { return m_notes; }
    const QStringList& warnings() const { return m_warnings; }

    void message(const QString& text) override { m_notes << text; }
    void information(const QString& text) override { m_notes << text; }
    void warning(const QString& text) override { m_warnings << text; }
    using app::Prompter::confirm;
    using app::Prompter::okAbort;
    bool confirm(const QString& text, Default byDefault) override { return m_keeper.confirm(text, byDefault); }
    bool okAbort(const QString& text, Default byDefault) override { return m_keeper.okAbort(text, byDefault); }
    bool okCancel(const QString& text, Default byDefault) override { return m_keeper.okCancel(text, byDefault); }
    std::optional<QString> openFile(const QString& caption, const QString& folder, const QString& filter) override {
        return m_keeper.openFile(caption, folder, filter);
    }
    std::optional<QString> saveFile(const QString& caption, const QString& suggested, const QString& filter) override {
        return m_keeper.saveFile(caption, suggested, filter);
    }
    std::optional<QString> pickFolder(const QString& caption, const QString& folder) override {
        return m_keeper.pickFolder(caption, folder);
    }
    std::optional<QDate> pickDate(const QString& caption, const QDate& initial) override {
        return m_keeper.pickDate(caption, initial);
    }
    int choose(const QString& text, const QStringList& choices) override { return m_keeper.choose(text, choices); }

private:
    app::Prompter& m_keeper;
    QStringList m_notes;
    QStringList m_warnings;
};

} // namespace tovan::legacy
