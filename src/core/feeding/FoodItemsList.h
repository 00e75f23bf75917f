#pragma once

#include <QStringList>

namespace tovan::app {
class Prompter;
class Session;
class SettingsFiles;
} // namespace tovan::app

namespace tovan::feeding {

// The food list (Data/fooditems.ini, one name per line, in the order offered) as the Food Items
// window edits it. Adding and deleting write the file at once; moving only changes the order
// held here until save(). While feeder inventory tracking is on, adding also makes the item's
// fooditems record with a new scan code, and deleting removes the record.
class FoodItemsList {
public:
    // Activity.FoodType holds 25 characters: a longer name could never be fed.
    static constexpr int MaxNameLength = 25;

    static QString fileName() { return QStringLiteral("fooditems.ini"); }
    static QString deleteQuestion() { return QStringLiteral("Are you sure?"); }
    static QString tooLongMessage();
    static QString lineBreakMessage();

    // The file's names, or the built-in list when the data folder has no file.
    static QStringList read(const app::SettingsFiles& files);
    static void write(const app::SettingsFiles& files, const QStringList& names);
    // hh.ini line 4.
    static bool trackingOn(const app::Session& session);

    // Loads the list.
    explicit FoodItemsList(app::Session& session);

    const QStringList& names() const { return m_names; }

    // Appends the name (blanks at either end dropped) and writes the file; an empty name adds
    // nothing. With tracking on the record and its code are stored in the same transaction and
    // the file is written only once they are. A name the list already holds is added again, but
    // keeps its one record. Returns false when nothing was added (a refusal is shown).
    // Throws StoreError or std::runtime_error with nothing changed.
    bool add(const QString& text, app::Prompter& prompter);
    // Asks first; on Yes removes line `row`, writes the file and (tracking on) deletes the
    // record of that name unless another line still holds the name. Nothing without a line.
    bool remove(int row, app::Prompter& prompter);
    // Move one place; return the row of the moved line, or `row` unchanged at the ends.
    int moveUp(int row);
    int moveDown(int row);
    // Closing the Food Items window.
    void save() const;

private:
    app::Session& m_session;
    QStringList m_names;
};

} // namespace tovan::feeding
