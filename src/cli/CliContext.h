#pragma once

#include "CliPrompter.h"
#include "app/Session.h"

#include <QStringList>
#include <QTextStream>
#include <memory>

namespace tovan::cli {

// What every command gets: its own arguments, the output streams and the session, opened as the
// desktop program opens it (pending upgrade steps run and print their messages).
struct CliContext {
    QStringList args;
    QTextStream& out;
    QTextStream& err;
    CliPrompter& prompter;
    app::StartupOptions options;

    std::unique_ptr<app::Session> openSession();
    // Refuses with a message and status 1.
    int refuse(const QString& why);
};

int initCommand(CliContext& c);
int infoCommand(CliContext& c);
int sqlCommand(CliContext& c);
int checkCommand(CliContext& c);
int demoCommand(CliContext& c);
int recodeCommand(CliContext& c);
int animalCommand(CliContext& c);
int activityCommand(CliContext& c);
int picklistCommand(CliContext& c);
int reportCommand(CliContext& c);
int catalogueCommand(CliContext& c);
int backupCommand(CliContext& c);
int backupsCommand(CliContext& c);
int restoreCommand(CliContext& c);
int exportAnimalCommand(CliContext& c);
int importAnimalCommand(CliContext& c);
int webInventoryCommand(CliContext& c);
int rackCommand(CliContext& c);
int clutchCommand(CliContext& c);
int stationCommand(CliContext& c);
int exportCsvCommand(CliContext& c);
int importCsvCommand(CliContext& c);
int importLegacyCommand(CliContext& c);
int geneticsCommand(CliContext& c);

} // namespace tovan::cli
