/*
 * Runs the three one-time upgrades tied to marker files in the data folder. A marker's presence
 * means its step is done, and run() checks the markers in the order markers() gives. The two list
 * steps rewrite the activity kinds file with new kinds added. The third step gives every animal a
 * master2 row with a FeedingInterval. Any exception stops the remaining steps and comes back as a
 * warning and false.
 */
#include "ListUpgrade.h"

#include "activity/ActivityKinds.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

namespace tovan::store {

namespace {

using Where = app::SettingsFiles::Where;

const QString kindsFile = QStringLiteral("activityitems.ini");

// Appends the kinds the list lacks; a kind already listed is not written twice.
QStringList extendKinds(const app::SettingsFiles& files, const QStringList& additions) {
    // With no kinds file yet, the built-in list is the base that the additions go onto.
    QStringList kinds = files.lines(Where::Data, kindsFile).value_or(activity::ActivityKinds::builtIn());
    // Additions keep their order and any kind already present is skipped, so running a step again
    // after a failure adds nothing twice.
    for (const QString& k : additions)
        if (!kinds.contains(k))
            kinds << k;
    return kinds;
}

void listStep(UpgradeContext& c, const QString& marker, const QStringList& additions, const QString& done) {
    const QStringList kinds = extendKinds(c.files, additions);
    // The kinds file is written before the marker, so the marker exists only once the new list has
    // been saved.
    c.files.writeLines(Where::Data, kindsFile, kinds);
    c.files.writeLines(Where::Data, marker, kinds);
    c.prompter.message(done);
}

void feedingIntervalStep(UpgradeContext& c, const std::function<void()>& showAll) {
    c.prompter.message(QStringLiteral(
        "Data upgrade to version 481 will now proceed. Click ok and wait for completion message."));
    c.prompter.message(QStringLiteral("The database filter will be set to SHOW ALL for this update.  You may hide "
                                      "inactives once it is complete.  Click ok and wait."));
    c.prompter.message(QStringLiteral("THIS MAY TAKE SEVERAL MINUTES! BE PATIENT AND WAIT FOR THE COMPLETION MESSAGE"));
    if (showAll)
        showAll();
    // The count only sizes the progress report, which is given at the start and at the end, not
    // once per animal.
    const int total = c.db.scalar(QStringLiteral("SELECT count(*) FROM master")).toInt();
    if (c.progress)
        c.progress(0, total);
    {
        // Both statements sit in one transaction, and commit is reached only when both have run.
        Transaction tx(c.db);
        // An animal without its second half gets one, as editing the record would make it.
        c.db.exec(QStringLiteral("INSERT INTO master2 (Id, FeedingInterval) SELECT m.Id, 0 FROM master m "
                                 "WHERE NOT EXISTS (SELECT 1 FROM master2 s WHERE s.Id = m.Id) ORDER BY m.Id"));
        // Rows that already existed with a NULL interval are set to 0 as well, limited to animals
        // still present in master.
        c.db.exec(QStringLiteral("UPDATE master2 SET FeedingInterval = 0 WHERE FeedingInterval IS NULL "
                                 "AND Id IN (SELECT Id FROM master)"));
        tx.commit();
    }
    if (c.progress)
        c.progress(total, total);
    // The marker is written after the commit, so a failed pass leaves it absent and the step runs
    // again at the next start.
    c.files.writeLines(Where::Data, QStringLiteral("v481.ini"), c.markerLines);
    c.prompter.message(QStringLiteral("Data upgrade to version 481 complete."));
}

} // namespace

QStringList ListUpgrade::markers() {
    return {QStringLiteral("vactlist.ini"), QStringLiteral("vactlist305.ini"), QStringLiteral("v481.ini")};
}

QStringList ListUpgrade::pending(const app::SettingsFiles& files) {
    QStringList out;
    for (const QString& m : markers())
        if (!files.flag(Where::Data, m))
            out << m;
    return out;
}

bool ListUpgrade::run(UpgradeContext& c, const std::function<void()>& showAll) {
    try {
        if (!c.files.flag(Where::Data, markers().at(0)))
            listStep(c, markers().at(0), activity::ActivityKinds::firstListUpgrade(),
                     QStringLiteral("Data upgrade to activity list complete."));
        if (!c.files.flag(Where::Data, markers().at(1)))
            listStep(c, markers().at(1), activity::ActivityKinds::secondListUpgrade(),
                     QStringLiteral("Data upgrade 305 to activity list complete."));
        if (!c.files.flag(Where::Data, markers().at(2)))
            feedingIntervalStep(c, showAll);
    } catch (const StoreError& e) {
        c.prompter.warning(e.message());
        return false;
    } catch (const std::exception& e) {
        c.prompter.warning(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// Marks all three steps as done at once, for a folder that starts at the present layout.
void ListUpgrade::writeAllMarkers(const app::SettingsFiles& files, const QStringList& kinds) {
    files.writeLines(Where::Data, markers().at(0), kinds);
    files.writeLines(Where::Data, markers().at(1), kinds);
    files.writeLines(Where::Data, markers().at(2), kinds);
}

} // namespace tovan::store
