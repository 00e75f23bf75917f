#include "CliContext.h"

#include "app/HhIni.h"
#include "legacy/LegacyError.h"
#include "legacy/LegacyImport.h"

#include <QDir>
#include <QSet>

namespace tovan::cli {

int importLegacyCommand(CliContext& c) {
    if (c.args.size() != 1)
        return c.refuse(QStringLiteral("import-legacy takes the older data folder, or a backup zip of one."));
    // The base folder as a start would find it: --base, else hh.ini's, else the default.
    const app::StartupOptions opts = c.options.resolved();
    const app::HhIni hh = app::HhIni::read(app::Folders::withSeparator(opts.workstation) + QStringLiteral("hh.ini"));
    QString base = opts.baseOverride;
    if (base.isEmpty())
        base = hh.baseFolder() != app::HhIni::NotSet ? hh.baseFolder() : opts.defaultBase;
    const app::Folders target = app::Folders::forBase(app::Folders::withSeparator(opts.workstation), base);
    legacy::LegacySummary summary;
    QSet<QString> started; // each table is told of once before any row is read
    try {
        summary = legacy::LegacyImport::run(c.args.first(), target, c.prompter, hh.lines(),
                                            [&](const QString& table, qint64 done, qint64 total) {
                                                if (!started.contains(table)) {
                                                    started.insert(table);
                                                    return;
                                                }
                                                if (done == total)
                                                    c.err << QStringLiteral("%1: %2 rows read").arg(table).arg(total)
                                                          << Qt::endl;
                                            });
    } catch (const legacy::LegacyError& e) {
        return c.refuse(e.message() + QStringLiteral("\nNothing was imported."));
    }
    // The first start on the new folder: the steps run when the main window is shown.
    auto s = c.openSession();
    for (const QString& line : summary.lines())
        c.out << line << '\n';
    c.out << QStringLiteral("Imported into %1").arg(QDir::toNativeSeparators(s->folders().data)) << Qt::endl;
    return 0;
}

} // namespace tovan::cli
