#pragma once

#include <QDateTime>
#include <QString>

namespace tovan::photos {

// The second half of a photo's key: "yyyymmddhhnnss" of when it was stored. The animal's first
// photo carries the mark "0000*" in front, which sorts it before every plain stamp.
namespace PhotoStamp {

inline QString firstMark() { return QStringLiteral("0000*"); }
QString of(const QDateTime& when);
bool isFirst(const QString& stamp);
// The stamp without the first mark.
QString plain(const QString& stamp);
QString asFirst(const QString& stamp);

} // namespace PhotoStamp
} // namespace tovan::photos
