#include "CliContext.h"

#include "ids/ScanCodes.h"

namespace tovan::cli {

// recode animals|racks [--yes]: gives every animal or every rack a new scan code from 1.
int recodeCommand(CliContext& c) {
    QStringList args = c.args;
    const bool yes = args.removeAll(QStringLiteral("--yes")) > 0;
    const QString kind = args.size() == 1 ? args.first() : QString();
    if (kind != QLatin1String("animals") && kind != QLatin1String("racks"))
        return c.refuse(
            QStringLiteral("recode takes animals or racks (and --yes to answer the question Yes)."));

    auto s = c.openSession();
    // --yes after the command answers this command's question, as it does before it.
    CliPrompter yesPrompter(c.out, c.err, true);
    app::Prompter& prompter = yes ? static_cast<app::Prompter&>(yesPrompter) : c.prompter;
    ids::ScanCodes codes(s->db());
    const bool animals = kind == QLatin1String("animals");
    const std::optional<int> done =
        animals ? codes.recodeAllAnimals(prompter) : codes.recodeAllRacks(prompter);
    if (!done)
        return c.refuse(QStringLiteral("Nothing changed."));
    const QString counter = animals ? QStringLiteral("nextcode") : QStringLiteral("nextrackcode");
    const QString next =
        s->db()
            .scalar(QStringLiteral("SELECT %1 FROM usersetup ORDER BY rowid LIMIT 1").arg(counter))
            .toString();
    const QString what = animals ? QStringLiteral("animal(s)") : QStringLiteral("rack(s)");
    c.out << QStringLiteral("%1 %2 re-coded; %3 is %4.").arg(*done).arg(what, counter, next) << Qt::endl;
    return 0;
}

} // namespace tovan::cli
