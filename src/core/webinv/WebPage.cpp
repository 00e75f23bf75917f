/*
 * Reads a web-inventory page into lines, writes it back in the encoding it was read in, and finds
 * the line holding the "THDINV" marker. load sniffs the bytes' encoding and decodes them, turns
 * CRLF into LF and drops one trailing newline. save ends every line with CRLF and writes through
 * QSaveFile, so a failed write leaves the old file as it was. Both throw std::runtime_error
 * carrying the native path and the device's error text.
 */
#include "WebPage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace tovan::webinv {

WebPage WebPage::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()).toStdString());
    WebPage page;
    const QByteArray bytes = file.readAll();
    page.m_encoding = text::sniff(bytes);
    QString text = text::decode(bytes, page.m_encoding);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // An empty text gives no lines, where split would have given one empty line.
    if (!text.isEmpty())
        page.m_lines = text.split(QLatin1Char('\n'));
    return page;
}

void WebPage::save(const QString& path) const {
    QSaveFile file(path);
    QString all;
    for (const QString& line : m_lines)
        all += line + QStringLiteral("\r\n");
    const QByteArray bytes = text::encode(all, m_encoding,
                                          [](char32_t c) -> QByteArray {
                                              // Each character the encoding cannot hold becomes a
                                              // decimal reference, e.g. U+2014 becomes "&#8212;".
                                              return QByteArray("&#") + QByteArray::number(quint32(c)) + QByteArray(";");
                                          });
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()).toStdString());
}

int WebPage::marker() const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines.at(i).contains(QLatin1String("THDINV")))
            return i;
    return -1;
}

bool WebPage::contains(const QString& text, int from, int to) const {
    const int end = to < 0 ? int(m_lines.size()) : std::min(to, int(m_lines.size()));
    for (int i = std::max(0, from); i < end; ++i)
        if (m_lines.at(i).contains(text))
            return true;
    return false;
}

} // namespace tovan::webinv
