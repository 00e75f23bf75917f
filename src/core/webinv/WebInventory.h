#pragma once

#include "records/Gauge.h"

#include <QDate>
#include <QString>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::webinv {

// "Create Web Inventory": the animals for sale as a tree of pages made from the keeper's
// template (Data/webinv.ini names the folder and the home page).
class WebInventory {
public:
    WebInventory(app::Session& session, app::Prompter& prompter, QString makerAddress, records::Gauge gauge = {},
                 QDate runDate = QDate::currentDate());

    // Every question and message; returns how many animals were written (-1: not run or stopped).
    int run();

    static QString confirmQuestion();
    static QString doneMessage();
    static QString notConfiguredMessage();
    // The last run stopped because Data/webinv.ini is missing: the desktop opens the setup
    // window's Web Inventory page.
    bool notConfigured() const { return m_notConfigured; }

private:
    struct Run;
    int write(Run& r);

    app::Session& m_session;
    app::Prompter& m_prompter;
    QString m_maker;
    records::Gauge m_gauge;
    QDate m_runDate;
    bool m_notConfigured = false;
};

} // namespace tovan::webinv
