// The memo file beside an older table, read by ourselves: the first byte gives the memo field's
// width in the row (10 to 255), the next that many bytes are the field as the row holds it (its
// last ten bytes pointing into the memo file), the rest is the memo file.
#include "FuzzSupport.h"
#include "legacy/MemoFile.h"

#include <QtEndian>
#include <stdexcept>

using namespace tovan;

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int width = qMax(10, int(data[0]));
    if (size < size_t(1 + width))
        return 0;
    const QByteArray field = fuzz::bytes(data + 1, size_t(width));
    const QString path = fuzz::scratch("memo") + QStringLiteral("MASTER.MB");
    fuzz::writeFile(path, fuzz::bytes(data + 1 + width, size - 1 - size_t(width)));
    try {
        legacy::MemoFile memo(path);
        const QByteArray value = memo.value(field.constData(), width);
        const quint32 declared = qFromLittleEndian<quint32>(field.constData() + width - 6);
        if (quint32(value.size()) != declared)
            fuzz::fail(QStringLiteral("a memo value of %1 bytes where the row declares %2").arg(value.size()).arg(declared));
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
        // the import stops, naming the table and row
    }
    return 0;
}
