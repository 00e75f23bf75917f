#pragma once

#include <QString>
#include <QTextStream>

namespace tovan::app {
class Session;
}

// Backup and restore of the whole bench data folder, and the transfer file of an animal with a
// long history both ways (into a second data folder under `folder`).
void benchDataOut(QTextStream& out, tovan::app::Session& session, const QString& folder, const QString& animal);
