/*
 * Gives choose a default that answers -1, as a closed dialog does.
 */
#include "Prompter.h"

namespace tovan::app {

int Prompter::choose(const QString&, const QStringList&) { return -1; }

} // namespace tovan::app
