#pragma once

#include <QTextStream>

namespace tovan::app {
class Session;
}

// A lifetime activity report of about 10,000 activity rows, to PDF, beside plain SQL reading the
// same rows.
void benchActivityReport(QTextStream& out, tovan::app::Session& session);
