#pragma once

#include "text/TextBytes.h"

#include <QStringList>

namespace tovan::webinv {

// One page of the web inventory as its lines, with the marker line ("THDINV") and the anchor
// line just before it. A page is written in the encoding its file was read in (the template's
// for a new page), so the page and its charset line agree; a character that encoding cannot hold
// is written as an HTML character reference.
class WebPage {
public:
    static WebPage load(const QString& path); // throws std::runtime_error when unreadable
    void save(const QString& path) const;     // throws when it cannot be written
    text::Encoding encoding() const { return m_encoding; }

    // -1 when there is none.
    int marker() const;
    // The marker is there and is not the first line.
    bool usable() const { return marker() > 0; }
    int anchor() const { return marker() - 1; }
    void insert(int at, const QString& line) { m_lines.insert(at, line); }
    bool contains(const QString& text, int from = 0, int to = -1) const;
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
    text::Encoding m_encoding = text::Encoding::Utf8;
};

} // namespace tovan::webinv
