// An animal transfer file from another keeper (a zip of four one-table SQLite files): told apart
// from a backup as the program does when one is opened, then imported into the small collection.
// An animal that came in is deleted again, so the next input meets the same collection.
#include "FuzzSupport.h"
#include "app/OpenedFile.h"
#include "store/Database.h"
#include "transfer/AnimalTransfer.h"

using namespace tovan;

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Fixture& f = fuzz::fixture();
    const QString path = fuzz::scratch("transfer") + QStringLiteral("animal.thd");
    fuzz::writeFile(path, fuzz::bytes(data, size));
    app::OpenedFile::identify(path);
    // The import shows its refusals itself and throws nothing.
    const std::optional<QString> id = transfer::AnimalTransfer(*f.session, f.prompter).importAnimal(path);
    if (id) {
        if (f.db().scalar(QStringLiteral("SELECT count(*) FROM master WHERE Id = ?"), {*id}).toInt() != 1)
            fuzz::fail(QStringLiteral("the imported animal %1 is not stored once").arg(*id));
        for (const char* sql : {"DELETE FROM activity WHERE Id = ?1", "DELETE FROM clutch WHERE FemaleID = ?1 OR MaleID = ?1",
                                "DELETE FROM mastercodes WHERE Id = ?1", "DELETE FROM master2 WHERE Id = ?1",
                                "DELETE FROM master WHERE Id = ?1"})
            f.db().exec(QString::fromLatin1(sql), {*id});
    }
    return 0;
}
