#pragma once

#include <QString>
#include <QUrl>

namespace tovan::ui {

// The web addresses the Help menu and the About window open. They are kept in weblinks.ini in the
// workstation folder ([Links] help=, forum=, maker=) so a reseller or a mirror can change them;
// a missing or unusable entry falls back to the built-in address.
class WebLinks {
public:
    explicit WebLinks(const QString& programFolder);

    static QString fileName() { return QStringLiteral("weblinks.ini"); }
    static QUrl defaultHelp();
    static QUrl defaultForum();
    static QUrl defaultMaker();

    QUrl help() const { return m_help; }
    QUrl forum() const { return m_forum; }
    QUrl maker() const { return m_maker; }

private:
    QUrl m_help;
    QUrl m_forum;
    QUrl m_maker;
};

} // namespace tovan::ui
