/*
 * Puts a frameless, margin-free scroll area on the page. Its one content widget resizes with the
 * viewport, and callers lay their content out on that returned widget rather than on the page.
 */
#include "ScrollingPage.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace tovan::ui {

QWidget* scrollingContent(QWidget* page, const QString& scrollName) {
    auto* frame = new QVBoxLayout(page);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(scrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    frame->addWidget(scroll);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    return content;
}

} // namespace tovan::ui
