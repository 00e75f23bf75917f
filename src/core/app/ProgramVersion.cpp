/*
 * Formats the version number and build day, read from BuildStamp.inc, for the version line, the
 * About window and archive comments.
 */
#include "ProgramVersion.h"

#include "BuildStamp.inc"

namespace tovan::app::ProgramVersion {

QString number() { return QString::fromLatin1(programVersionNumber); }

// An invalid date when the day text is not in ISO form.
QDate buildDate() { return QDate::fromString(QString::fromLatin1(programBuildDay), Qt::ISODate); }

QString versionText() { return QStringLiteral("Version ") + number(); }

QString buildText() { return QStringLiteral("Built ") + buildDate().toString(Qt::ISODate); }

QString description() {
    return QStringLiteral("Tovan Husbandry Database %1 (built %2)").arg(number(), buildDate().toString(Qt::ISODate));
}

} // namespace tovan::app::ProgramVersion
