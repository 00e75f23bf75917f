#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tovan::text {

// How a text file's bytes are to be read. Files keepers bring in come from spreadsheet programs
// and editors that write UTF-8 or, by default on Windows, Windows-1252; bytes are read as one of
// these or refused, never replaced.
enum class Encoding { Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom, Windows1252 };

// A byte order mark names the encoding; else bytes that are valid UTF-8 (plain ASCII among
// them) are UTF-8; else Windows-1252, and firstBad (when given) is set to the offset of the
// first byte that is not UTF-8 (-1 otherwise).
Encoding sniff(const QByteArray& bytes, qsizetype* firstBad = nullptr);
// The offset of the first byte that does not belong to valid UTF-8, -1 when all do.
qsizetype firstInvalidUtf8(const QByteArray& bytes);
// The line (from 1) holding the byte at offset.
int lineAt(const QByteArray& bytes, qsizetype offset);

// The text without its byte order mark.
QString decode(const QByteArray& bytes, Encoding encoding);
// The text in the encoding, with its byte order mark when it has one. A character Windows-1252
// cannot hold is written as missing(character) gives it; without missing it is refused
// (std::runtime_error).
QByteArray encode(const QString& text, Encoding encoding,
                  const std::function<QByteArray(char32_t)>& missing = {});

} // namespace tovan::text
