/*
 * Reads the three web addresses for the Help menu and About window from the [Links] group of
 * weblinks.ini in the given folder. Each key goes through readUrl, which keeps an entry only when
 * it parses strictly as an http or https address with a host; otherwise the built-in address is
 * used.
 */
#include "WebLinks.h"

#include <QSettings>

namespace tovan::ui {

namespace {

// Only web addresses: a settings file must not make the menus start arbitrary programs.
QUrl readUrl(const QSettings& settings, const QString& key, const QUrl& fallback) {
    const QString text = settings.value(QStringLiteral("Links/") + key).toString().trimmed();
    if (text.isEmpty())
        return fallback;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A relative text such as "help/index" parses with no scheme and no host, and "ftp" is neither
    // scheme, so both fall back.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return fallback;
    return url;
}

} // namespace

QUrl WebLinks::defaultHelp() {
    return QUrl(QStringLiteral("https://tovan.example/help/"));
}
QUrl WebLinks::defaultForum() {
    return QUrl(QStringLiteral("https://tovan.example/forum/"));
}
QUrl WebLinks::defaultMaker() {
    return QUrl(QStringLiteral("https://tovan.example/"));
}

WebLinks::WebLinks(const QString& programFolder) {
    const QSettings settings(programFolder + fileName(), QSettings::IniFormat);
    m_help = readUrl(settings, QStringLiteral("help"), defaultHelp());
    m_forum = readUrl(settings, QStringLiteral("forum"), defaultForum());
    m_maker = readUrl(settings, QStringLiteral("maker"), defaultMaker());
}

} // namespace tovan::ui
