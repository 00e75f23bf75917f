#pragma once

#include <QString>
#include <QTextStream>

class BenchPrompter;

// Printing from the report catalogue on a collection of its own (made once in FOLDER/catalogue):
// 4x6 cage cards of 1,000 animals, each with its card photo, to PDF; and the species growth chart
// over 200,000 measurements; each beside plain SQL reading the same rows.
void benchCatalogueReports(QTextStream& out, const QString& folder, BenchPrompter& prompter);
