// A table file of an older data folder (MASTER.DB), optionally followed by the separator line
// below and its memo file (MASTER.MB): opened through pxlib as the import does, every row read.
#include "FuzzSupport.h"
#include "legacy/ParadoxTable.h"

#include <stdexcept>

using namespace tovan;

namespace {

const QByteArray ParadoxMemoSeparator = QByteArrayLiteral("\nTOVAN-MEMO-FILE\n");

} // namespace

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype split = input.indexOf(ParadoxMemoSeparator);
    const QString folder = fuzz::scratch("paradox");
    fuzz::writeFile(folder + QStringLiteral("MASTER.DB"), split < 0 ? input : input.left(split));
    if (split >= 0)
        fuzz::writeFile(folder + QStringLiteral("MASTER.MB"), input.mid(split + ParadoxMemoSeparator.size()));
    try {
        legacy::ParadoxTable table(folder + QStringLiteral("MASTER.DB"));
        for (int n = 0; n < table.rowCount(); ++n)
            if (table.row(n).size() != table.fields().size())
                fuzz::fail(QStringLiteral("row %1 has not one value per field").arg(n));
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
        // the import stops, naming the file and row
    }
    return 0;
}
