#pragma once

class QString;
class QWidget;

namespace tovan::ui {

// A tab page whose content scrolls when the window is smaller than the content, rather than
// squeezing boxes below their height. Returns the widget to lay the content out on.
QWidget* scrollingContent(QWidget* page, const QString& scrollName);

} // namespace tovan::ui
