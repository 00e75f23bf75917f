#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>

namespace tovan::test {

// One field of a table file written with pxlib's own writing functions. type is the table's
// type code: 'A' alpha, 'D' date, 'L' logical, 'N' number, '$' money, 'S' short, 'I' long,
// 'B' BCD, 'M' memo, 'G' graphic, 'O' blob.
struct PxColumn {
    QString name;
    char type;
    int size = 0;     // alpha width, memo/blob part kept in the row (+10); defaults otherwise
    int decimals = 0; // BCD
};

// Writes `path` (and its .MB beside it when a memo or blob column is there). Values: QString for
// alpha and memo (written in the code page's bytes: Latin-1 here, as Windows-1252 has é and ½
// where Latin-1 has them), QDate, bool, double, int, QByteArray for blobs; a null QVariant for none.
void writeParadoxTable(const QString& path, const QList<PxColumn>& columns, const QList<QVariantList>& rows,
                       int codePage = 1252);
// The same for many rows: row(n, values) fills row n and returns false after the last. blockKb:
// the table's block size in KB (0: pxlib's choice, 2 or 3 KB). A table counts its blocks in 16
// bits, so two million rows need blocks of 8 KB, as a large table of the older program has.
void writeParadoxTable(const QString& path, const QList<PxColumn>& columns,
                       const std::function<bool(int n, QVariantList& values)>& row, int codePage = 1252,
                       int blockKb = 0);

} // namespace tovan::test

Q_DECLARE_METATYPE(tovan::test::PxColumn)
