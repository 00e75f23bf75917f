/*
 * Keeps the food list as the Food Items window edits it, and keeps the fooditems table in step
 * while tracking is on. add and remove work on a copy of the names, change the database inside one
 * transaction, write the file and commit, and only then replace the held list, so a thrown error
 * leaves the held names unchanged. Moving changes only the held order, and save writes that order.
 */
#include "FoodItemsList.h"

#include "FoodList.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "ids/ScanCodes.h"
#include "store/Database.h"
#include "store/Transaction.h"

namespace tovan::feeding {

using Where = app::SettingsFiles::Where;

QString FoodItemsList::tooLongMessage() {
    return QStringLiteral("A food item name may be at most %1 characters long.").arg(MaxNameLength);
}

QString FoodItemsList::lineBreakMessage() {
    return QStringLiteral("A food item name must be on one line.");
}

QStringList FoodItemsList::read(const app::SettingsFiles& files) {
    return files.lines(Where::Data, fileName()).value_or(builtInFoodList());
}

void FoodItemsList::write(const app::SettingsFiles& files, const QStringList& names) {
    files.writeLines(Where::Data, fileName(), names);
}

bool FoodItemsList::trackingOn(const app::Session& session) {
    return session.hhIni().feederTracking().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

FoodItemsList::FoodItemsList(app::Session& session) : m_session(session), m_names(read(session.files())) {}

bool FoodItemsList::add(const QString& text, app::Prompter& prompter) {
    const QString name = text.trimmed();
    // This is checked after trimming, so only a break inside the name is refused; a break at
    // either end has already been dropped.
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'))) {
        prompter.warning(lineBreakMessage());
        return false;
    }
    // Length is counted in QString units after trimming, so blanks around a 25-character name do
    // not make it too long.
    if (name.size() > MaxNameLength) {
        prompter.warning(tooLongMessage());
        return false;
    }
    QStringList next = m_names;
    // An empty name still runs the transaction and rewrites the file unchanged, then returns
    // false.
    if (!name.isEmpty())
        next << name;

    store::Database& db = m_session.db();
    store::Transaction tx(db);
    const bool hasRecord =
        db.scalar(QStringLiteral("SELECT 1 FROM fooditems WHERE Itemname = ? LIMIT 1"), {name}).isValid();
    // A name that is already stored keeps its one record and code, and no second record is made.
    if (!name.isEmpty() && trackingOn(m_session) && !hasRecord) {
        const QString code = ids::ScanCodes(db).newFoodItemCode();
        db.exec(QStringLiteral("INSERT INTO fooditems (Itemname, Onhand, Value, Reorder, Vendor, User1, User2, "
                               "User3, code) VALUES (?, 0, 0, 0, NULL, NULL, 0, 0, ?)"),
                {name, code});
    }
    // A file that cannot be written rolls the record and its code back with it.
    write(m_session.files(), next);
    tx.commit();
    // The held list is set only after commit, so a throw from write or commit leaves it as it was.
    m_names = next;
    return !name.isEmpty();
}

bool FoodItemsList::remove(int row, app::Prompter& prompter) {
    // A row outside the list returns false before the question is asked.
    if (row < 0 || row >= m_names.size())
        return false;
    if (!prompter.confirm(deleteQuestion(), app::Prompter::Default::No))
        return false;
    QStringList next = m_names;
    const QString name = next.takeAt(row);

    store::Database& db = m_session.db();
    store::Transaction tx(db);
    // A name listed twice keeps its record for the line that stays.
    if (trackingOn(m_session) && !next.contains(name))
        db.exec(QStringLiteral("DELETE FROM fooditems WHERE Itemname = ?"), {name});
    write(m_session.files(), next);
    tx.commit();
    m_names = next;
    return true;
}

int FoodItemsList::moveUp(int row) {
    if (row <= 0 || row >= m_names.size())
        return row;
    m_names.move(row, row - 1);
    return row - 1;
}

int FoodItemsList::moveDown(int row) {
    // The last row stays where it is; with an empty list size() - 1 is -1, so every row comes back
    // unchanged.
    if (row < 0 || row >= m_names.size() - 1)
        return row;
    m_names.move(row, row + 1);
    return row + 1;
}

// Writes the order left by moveUp and moveDown, which change only the held list.
void FoodItemsList::save() const {
    write(m_session.files(), m_names);
}

} // namespace tovan::feeding
