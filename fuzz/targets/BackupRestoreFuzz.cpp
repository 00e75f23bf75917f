// A backup archive from a stranger: told apart as the program does when one is opened, unpacked as
// an older program's backup zip would be (plain names, bytes counted), and restored into a data
// folder of its own after the restore's checks (names, sizes, settings files, the store's
// integrity and fitness). A restore that passes replaces that folder's tables, which is what a
// keeper's restore does; the next input restores over it.
#include "FuzzSupport.h"
#include "app/OpenedFile.h"
#include "backup/DatabaseRestore.h"
#include "legacy/BackupArchive.h"

#include <QDir>
#include <stdexcept>

using namespace tovan;

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::fixture(fuzz::FixtureKind::Empty);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Fixture& f = fuzz::fixture(fuzz::FixtureKind::Empty);
    const QString folder = fuzz::scratch("backup");
    const QString path = folder + QStringLiteral("backup.thd");
    fuzz::writeFile(path, fuzz::bytes(data, size));
    app::OpenedFile::identify(path);

    const QString unpacked = folder + QStringLiteral("older/");
    QDir().mkpath(unpacked);
    try {
        legacy::BackupArchive::unpack(path, unpacked);
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
        // refused, naming the entry
    }
    // Only plain names: nothing may land beside the folder it was unpacked into.
    const QStringList beside = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (beside != QStringList{QStringLiteral("backup.thd"), QStringLiteral("older")})
        fuzz::fail(QStringLiteral("an older backup unpacked outside its folder: ") + beside.join(QLatin1Char(' ')));

    try {
        backup::DatabaseRestore::run(path, f.db(), f.files(), f.prompter, f.session->hhIni().lines());
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
        // "Nothing was restored." with the reason
    }
    return 0;
}
