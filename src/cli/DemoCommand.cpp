/*
 * Implements demo. It parses --animals, which is required, and --seed, and refuses a collection
 * that already has animals. It then runs the demo generator with a progress callback that writes
 * to the error stream, and prints the generated counts with the elapsed seconds.
 */
#include "CliContext.h"

#include "demo/DemoGenerator.h"

#include <QElapsedTimer>

namespace tovan::cli {

int demoCommand(CliContext& c) {
    demo::DemoOptions options;
    bool animalsGiven = false;
    for (int i = 0; i < c.args.size(); ++i) {
        const QString& a = c.args.at(i);
        bool ok = false;
        // An option in last position has no value to read, so it falls through to the
        // unknown-option refusal.
        if (a == QLatin1String("--animals") && i + 1 < c.args.size()) {
            options.animals = c.args.at(++i).toInt(&ok);
            if (!ok || options.animals < 1 || options.animals > 1000000)
                return c.refuse(QStringLiteral("--animals needs a number from 1 to 1000000."));
            animalsGiven = true;
        } else if (a == QLatin1String("--seed") && i + 1 < c.args.size()) {
            options.seed = c.args.at(++i).toUInt(&ok);
            if (!ok)
                return c.refuse(QStringLiteral("--seed needs a whole number."));
        } else {
            return c.refuse(QStringLiteral("Unknown demo option: %1").arg(a));
        }
    }
    if (!animalsGiven)
        return c.refuse(QStringLiteral("demo needs --animals N."));
    auto s = c.openSession();
    // Demonstration data goes only into a collection whose master table is empty.
    if (s->db().scalar(QStringLiteral("SELECT count(*) FROM master")).toInt() > 0)
        return c.refuse(QStringLiteral("The collection already has animals: a demonstration needs an empty data folder."));
    QElapsedTimer timer;
    timer.start();
    int lastPercent = -1;
    const demo::DemoSummary sum = demo::generateDemo(*s, options, [&](int done, int total) {
        // The product is taken in 64 bits so done*100 cannot overflow an int. A zero total counts
        // as 100%.
        const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
        // A line is printed when the tens digit changes. lastPercent starts at -1, and -1/10 is 0
        // under integer division, so 0–9% print nothing. For example, 7% is silent, 12% prints,
        // and nothing more prints until 20%.
        if (percent / 10 != lastPercent / 10) {
            c.err << QStringLiteral("%1%").arg(percent) << Qt::endl;
            lastPercent = percent;
        }
    });
    c.out << QStringLiteral("%1 animals, %2 species, %3 morphs, %4 racks, %5 food items, %6 activities, %7 clutches "
                            "in %8 s")
                 .arg(sum.animals)
                 .arg(sum.species)
                 .arg(sum.morphs)
                 .arg(sum.racks)
                 .arg(sum.foodItems)
                 .arg(sum.activities)
                 .arg(sum.clutches)
                 .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1)
          << Qt::endl;
    return 0;
}

} // namespace tovan::cli
