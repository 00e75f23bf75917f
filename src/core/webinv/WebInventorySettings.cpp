/*
 * Reads and writes Data/webinv.ini through SettingsFiles, and checks or installs template.htm in
 * the chosen folder. write validates the folder before anything is saved. installTemplate first
 * loads the source as a WebPage, the way the run will load it, and then copies its raw bytes.
 */
#include "WebInventorySettings.h"

#include "WebPage.h"
#include "app/Prompter.h"
#include "app/SettingsFiles.h"
#include "app/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace tovan::webinv {

namespace {

const QString iniName = QStringLiteral("webinv.ini");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

std::optional<WebInventorySettings::Values> WebInventorySettings::read() const {
    const auto lines = m_files.lines(app::SettingsFiles::Where::Data, iniName);
    // No ini file means not configured; a short file gives empty values for the missing lines.
    if (!lines)
        return std::nullopt;
    return Values{lines->value(0).trimmed(), lines->value(1).trimmed()};
}

void WebInventorySettings::write(const Values& values) const {
    QString folder = values.folder.trimmed();
    if (folder.isEmpty())
        throw std::runtime_error("Web Inventory: choose the folder the pages are written to.");
    if (!QFileInfo(folder).isDir())
        throw std::runtime_error(
            QStringLiteral("Web Inventory: the folder %1 does not exist.").arg(shown(folder)).toStdString());
    // Example: C:/web becomes C:/web/, while a folder already ending in / or the native separator
    // is left alone.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QLatin1Char('/');
    m_files.writeLines(app::SettingsFiles::Where::Data, iniName, {folder, values.homeAddress.trimmed()});
}

QString WebInventorySettings::templatePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("template.htm"));
}

bool WebInventorySettings::hasTemplate(const QString& folder) {
    // A blank folder would make templatePath a bare relative name, so it counts as having no
    // template.
    return !folder.trimmed().isEmpty() && QFileInfo(templatePath(folder)).isFile();
}

bool WebInventorySettings::installTemplate(app::Prompter& prompter, const QString& folder, const QString& source) {
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
        prompter.warning(QStringLiteral("Choose an existing web inventory folder first; the template is copied into it."));
        return false;
    }
    WebPage page;
    try {
        // Loading first rejects a file the run could not read later.
        page = WebPage::load(source);
    } catch (const std::exception& e) {
        prompter.warning(QString::fromStdString(e.what()));
        return false;
    }
    if (!page.usable()) {
        prompter.warning(QStringLiteral("%1 cannot be the template: it needs a line containing THDINV, with at least "
                                        "one line before it. The program writes its lines there.")
                             .arg(shown(source)));
        return false;
    }
    const QString target = templatePath(folder);
    // Copying a file onto itself counts as success. A target that does not exist has an empty
    // canonical path, so it never matches an existing source.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    if (QFileInfo::exists(target) &&
        !prompter.confirm(QStringLiteral("Replace the template %1 with %2?").arg(shown(target), shown(source)),
                          app::Prompter::Default::No))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        prompter.warning(QStringLiteral("%1 cannot be read: %2").arg(shown(source), in.errorString()));
        return false;
    }
    try {
        app::TextFile::writeBytes(target, in.readAll()); // its own bytes and encoding
    } catch (const std::exception& e) {
        prompter.warning(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

} // namespace tovan::webinv
