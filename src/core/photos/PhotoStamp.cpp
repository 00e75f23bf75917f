/*
 * Makes and reads photo stamps: a timestamp to the second, possibly led by the first mark.
 */
#include "PhotoStamp.h"

namespace tovan::photos::PhotoStamp {

QString of(const QDateTime& when) { return when.toString(QStringLiteral("yyyyMMddHHmmss")); }

bool isFirst(const QString& stamp) { return stamp.startsWith(firstMark()); }

QString plain(const QString& stamp) { return isFirst(stamp) ? stamp.mid(firstMark().size()) : stamp; }

// Strips the mark first, so it is never doubled.
QString asFirst(const QString& stamp) { return firstMark() + plain(stamp); }

} // namespace tovan::photos::PhotoStamp
