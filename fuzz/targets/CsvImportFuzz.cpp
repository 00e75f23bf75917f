// The CSV import: the first line of the input names the file ("master.csv"), the rest is its
// bytes. It goes into a new, empty data folder as `tovan-cli import-csv` takes it; the store is
// given back as it was after each input (the import's transaction runs inside one that is never
// committed), so every input meets an empty collection.
#include "FuzzSupport.h"
#include "csv/CsvImport.h"
#include "store/Transaction.h"

#include <QRegularExpression>
#include <stdexcept>

using namespace tovan;

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::fixture(fuzz::FixtureKind::Empty);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Fixture& f = fuzz::fixture(fuzz::FixtureKind::Empty);
    const auto [head, content] = fuzz::splitAfterLines(fuzz::bytes(data, size), 1);
    QString name = QString::fromUtf8(head).trimmed();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,40}\\.csv$"));
    if (!plain.match(name).hasMatch())
        name = QStringLiteral("master.csv");
    const QString folder = fuzz::scratch("csv");
    fuzz::writeFile(folder + name, content);
    store::Transaction untouched(f.db());
    try {
        csv::CsvImport::importAll(f.db(), folder, f.prompter);
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
        // refused, naming the file and line
    }
    return 0; // the outer transaction rolls back
}
