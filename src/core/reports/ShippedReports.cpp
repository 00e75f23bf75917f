#include "ShippedReports.h"

#include "app/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tovan::reports {

namespace {
const QString resourceFolder = QStringLiteral(":/reports/");
}

QStringList ShippedReports::names() {
    return QDir(resourceFolder).entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
}

QByteArray ShippedReports::contents(const QString& name) {
    QFile f(resourceFolder + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ShippedReports::Result ShippedReports::install(const QString& reportsFolder) {
    Result r;
    const QString folder = QDir(reportsFolder).absolutePath() + QLatin1Char('/');
    for (const QString& name : names()) {
        const QString target = folder + name;
        if (QFileInfo::exists(target))
            continue;
        try {
            app::TextFile::writeBytes(target, contents(name));
            r.written << name;
        } catch (const std::exception& e) {
            r.failures << QString::fromUtf8(e.what());
        }
    }
    return r;
}

} // namespace tovan::reports
