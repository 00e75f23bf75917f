#pragma once

#include <QString>
#include <QTextStream>

namespace tovan::app {
class Prompter;
}

// An older data folder of 10,000 animals and 2,000,000 activity records, written with pxlib once
// (kept in `folder`/legacy between runs), imported into a new data folder; the time and how
// often the progress moved.
void benchLegacyImport(QTextStream& out, const QString& folder, tovan::app::Prompter& prompter);
