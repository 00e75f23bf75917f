#pragma once

#include "app/SettingsFiles.h"

#include <QStringList>

namespace tovan::app {
class Prompter;
} // namespace tovan::app

namespace tovan::records {

// The cage and tub types (Data/cages.ini, one per line) as the Cage Types window edits them:
// adding and removing change the list held here; save() writes it when the window closes, so the
// cage type menu offers a new type only from then on.
class CageTypes {
public:
    // Master.cagetype holds 50 characters: a longer type could never be chosen.
    static constexpr int MaxLength = 50;

    static QString fileName() { return QStringLiteral("cages.ini"); }
    static QString initialText() { return QStringLiteral("Enter Cage/Tub Type Here."); }
    static QString tooLongMessage();
    static QString lineBreakMessage();

    // The file's lines; empty when there is no file.
    static QStringList read(const app::SettingsFiles& files);

    explicit CageTypes(const app::SettingsFiles& files);

    const QStringList& types() const { return m_types; }
    // Appends the text (blanks at either end dropped). Empty text and the box's initial text add
    // nothing; a type already listed is added again. False when nothing was added (a refusal is
    // shown).
    bool add(const QString& text, app::Prompter& prompter);
    // False when there is no such row.
    bool remove(int row);
    // Throws std::runtime_error when the file cannot be written.
    void save() const;

private:
    app::SettingsFiles m_files;
    QStringList m_types;
};

} // namespace tovan::records
