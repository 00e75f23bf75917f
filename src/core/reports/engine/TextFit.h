#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

namespace tovan::reports {

// A text made to keep inside its box: the written font when the text fits, else a smaller one down
// to a least size, and at that size cut with an ellipsis. A long ID on a label is never drawn over
// the next field or past the label's edge.
class TextFit {
public:
    // The least size of a text whose file names none: a little over half the written size, never
    // below 6 points, never above the written size.
    static double defaultMinimum(double pointSize);

    struct Fitted {
        QFont font;
        QString text;
        int flags = 0; // as given, or without word wrap when the text was cut into its lines
    };
    // `flags` as drawn (alignment, Qt::TextWordWrap). A box too low for one line still shows one.
    static Fitted fit(const QFont& font, double minSize, const QSizeF& box, int flags, const QString& text);
    static bool fits(const QFont& font, const QSizeF& box, int flags, const QString& text);
};

} // namespace tovan::reports
