#include "CliContext.h"

#include "webinv/WebInventory.h"

#include <QSettings>

namespace tovan::cli {

// web-inventory [--yes]: the pages of the animals for sale, as "Create Web Inventory" makes them.
int webInventoryCommand(CliContext& c) {
    QStringList args = c.args;
    const bool yes = args.removeAll(QStringLiteral("--yes")) > 0;
    if (!args.isEmpty())
        return c.refuse(QStringLiteral("web-inventory takes no arguments (but --yes to answer Yes)."));
    auto s = c.openSession();
    CliPrompter yesPrompter(c.out, c.err, true);
    app::Prompter& prompter = yes ? static_cast<app::Prompter&>(yesPrompter) : c.prompter;
    // The footer's address, as the desktop's weblinks.ini gives it.
    const QSettings links(s->folders().programFile(QStringLiteral("weblinks.ini")), QSettings::IniFormat);
    const QString maker = links.value(QStringLiteral("Links/maker"), QStringLiteral("https://tovan.example/")).toString();
    return webinv::WebInventory(*s, prompter, maker).run() >= 0 ? 0 : 1;
}

} // namespace tovan::cli
