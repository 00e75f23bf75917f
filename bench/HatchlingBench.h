#pragma once

#include <QByteArray>
#include <QTextStream>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

// Generating a clutch of 50 hatchlings on the bench collection, beside plain SQL inserting the
// same rows in one transaction. What both sides add is removed again afterwards.
void benchHatchlingGeneration(QTextStream& out, tovan::app::Session& session, tovan::app::Prompter& prompter,
                              const QByteArray& dbPath);
