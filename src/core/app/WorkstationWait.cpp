/*
 * Swaps a database connection's busy wait for one that asks the keeper through a Prompter while
 * the object lives, and puts the earlier wait back on destruction.
 */
#include "WorkstationWait.h"

#include "Prompter.h"

namespace tovan::app {

QString WorkstationWait::question() {
    return QStringLiteral(
        "Waiting for another workstation ...\n\nAnother workstation is saving to the shared data "
        "and holds it for now.  Keep waiting?  (No stops this command; nothing of it is saved.)");
}

store::BusyWait WorkstationWait::asking(Prompter& prompter) {
    // The wait keeps a reference to prompter, so prompter must outlive every use of it.
    return [&prompter] { return prompter.confirm(question(), Prompter::Default::Yes); };
}

WorkstationWait::WorkstationWait(store::Database& db, Prompter& prompter)
    : m_db(db), m_before(store::busyWait(db)) {
    store::setBusyWait(m_db, asking(prompter));
}

WorkstationWait::~WorkstationWait() {
    store::setBusyWait(m_db, std::move(m_before));
}

} // namespace tovan::app
