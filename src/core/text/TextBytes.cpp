/*
 * Converts text-file bytes to and from text in UTF-8, UTF-8 or UTF-16 with a byte order mark, or
 * Windows-1252. sniff() chooses the encoding, using firstInvalidUtf8() to tell UTF-8 from
 * Windows-1252. decode() and encode() both use the one 32-entry table for bytes 0x80 to 0x9F, so a
 * Windows-1252 round trip gives back the same bytes.
 */
#include "TextBytes.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <stdexcept>

namespace tovan::text {

namespace {

// 0x80 to 0x9F; the five bytes Windows-1252 leaves unassigned read as the control characters
// of the same number, as Windows reads them.
constexpr std::array<char16_t, 32> highControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Reverse lookup for encoding: code points below 0x80 and from 0xA0 to 0xFF are their own byte;
// other values are searched in the table, and the entry's index plus 0x80 is the byte. Returns -1
// when no byte holds the character.
int windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (size_t i = 0; i < highControls.size(); ++i)
        if (highControls.at(i) == c)
            return int(0x80 + i);
    return -1;
}

bool startsWith(const QByteArray& bytes, const char* mark) { return bytes.startsWith(QByteArray(mark)); }

} // namespace

// Checks each sequence from its lead byte. A continuation byte or 0xF8 to 0xFF in lead position, a
// sequence cut off at the end, a bad continuation byte, an overlong form, a surrogate or a value
// above U+10FFFF each give the offset of that sequence's lead byte.
qsizetype firstInvalidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        char32_t least = 0;
        // The lead byte gives the sequence length. least is the smallest code point that needs
        // this length, so C0 80, an overlong form of 0, fails the check below.
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            least = 0x10000;
        } else {
            return i;
        }
        if (i + len > n)
            return i;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. For C3 A9 this gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = c & (0xFFu >> (len + 1));
        for (int k = 1; k < len; ++k) {
            const unsigned d = p[i + k];
            if ((d & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return -1;
}

int lineAt(const QByteArray& bytes, qsizetype offset) {
    return int(bytes.left(offset).count('\n')) + 1;
}

Encoding sniff(const QByteArray& bytes, qsizetype* firstBad) {
    if (firstBad)
        *firstBad = -1;
    // Byte order marks are checked before the content. Empty input has no mark and no invalid
    // byte, so it is reported as Utf8.
    if (startsWith(bytes, "\xEF\xBB\xBF"))
        return Encoding::Utf8Bom;
    if (startsWith(bytes, "\xFF\xFE"))
        return Encoding::Utf16LeBom;
    if (startsWith(bytes, "\xFE\xFF"))
        return Encoding::Utf16BeBom;
    const qsizetype bad = firstInvalidUtf8(bytes);
    if (bad < 0)
        return Encoding::Utf8;
    if (firstBad)
        *firstBad = bad;
    return Encoding::Windows1252;
}

QString decode(const QByteArray& bytes, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return QString::fromUtf8(bytes);
    case Encoding::Utf8Bom:
        return QString::fromUtf8(bytes.mid(3));
    case Encoding::Utf16LeBom: {
        QStringDecoder fromUtf16(QStringConverter::Utf16LE);
        return QString(fromUtf16(bytes.mid(2)));
    }
    case Encoding::Utf16BeBom: {
        QStringDecoder fromUtf16(QStringConverter::Utf16BE);
        return QString(fromUtf16(bytes.mid(2)));
    }
    case Encoding::Windows1252:
        break;
    }
    // Windows-1252: one character per byte, so the result has exactly as many characters as there
    // are input bytes. Bytes 0x80 to 0x9F go through the table, and every other byte keeps its own
    // value as the code point.
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out += QChar((u >= 0x80 && u <= 0x9F) ? highControls.at(u - 0x80) : char16_t(u));
    }
    return out;
}

QByteArray encode(const QString& text, Encoding encoding, const std::function<QByteArray(char32_t)>& missing) {
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LeBom: {
        QStringEncoder toUtf16(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(toUtf16(text));
    }
    case Encoding::Utf16BeBom: {
        QStringEncoder toUtf16(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(toUtf16(text));
    }
    case Encoding::Windows1252:
        break;
    }
    QByteArray out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character above U+FFFF reaches windows1252Byte as one
    // value and gets one missing() call or one refusal.
    for (const char32_t c : text.toUcs4()) {
        const int b = windows1252Byte(c);
        if (b >= 0)
            out += char(b);
        else if (missing)
            out += missing(c);
        else
            throw std::runtime_error(QStringLiteral("The character U+%1 cannot be written in Windows-1252.")
                                         .arg(QString::number(quint32(c), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                                         .toStdString());
    }
    return out;
}

} // namespace tovan::text
