#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tovan::legacy {

// The memo and picture file (.MB) beside an older table, read by ourselves: 4 KB blocks; a value
// too long for its place in the row lives in a block of its own (kind 2) or in a slot of a shared
// block (kind 3), the row's last ten bytes pointing at it.
class MemoFile {
public:
    // An absent file is fine until a row points into it.
    explicit MemoFile(const QString& path);

    // The whole value of a memo or picture field of `size` bytes in a row, as stored: a graphic
    // field's value still starts with its eight bytes of its own (see ParadoxTable). Throws
    // LegacyError.
    QByteArray value(const char* field, int size);

private:
    QByteArray readAt(qint64 offset, qint64 length);

    QString m_path;
    QFile m_file;
};

} // namespace tovan::legacy
