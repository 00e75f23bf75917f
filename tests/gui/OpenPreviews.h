// The preview windows a window test's runs opened, and what their pages say.
#pragma once

#include "reports/PreviewWindow.h"

#include <QApplication>

namespace tovan::test {

inline QList<ui::PreviewWindow*> previews() {
    QList<ui::PreviewWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ui::PreviewWindow*>(w); p && p->isVisible())
            out << p;
    return out;
}

inline void closePreviews() {
    for (ui::PreviewWindow* p : previews())
        p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every text item of every page, one per line.
inline QString pageText(const reports::RenderedReport& report) {
    QStringList out;
    for (const reports::RenderedPage& page : report.pages)
        for (const reports::PageItem& item : page.items)
            if (item.kind == reports::PageItem::Kind::Text)
                out << item.text;
    return out.join(QLatin1Char('\n'));
}

} // namespace tovan::test
