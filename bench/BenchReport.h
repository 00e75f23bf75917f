#pragma once

#include <QString>
#include <QTextStream>

// One line of figures: our layers beside plain SQL doing the same work.
inline void report(QTextStream& out, const QString& what, double ours, double plain) {
    out << QStringLiteral("%1  ours %2 ms   plain SQL %3 ms   ratio %4")
               .arg(what, -44)
               .arg(ours, 8, 'f', 3)
               .arg(plain, 8, 'f', 3)
               .arg(plain > 0 ? ours / plain : 0.0, 5, 'f', 1)
        << Qt::endl;
}
