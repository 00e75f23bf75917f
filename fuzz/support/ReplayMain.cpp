// Replays kept inputs through the fuzz targets without libFuzzer: `fuzz_replay NAME DIR...` feeds
// every file given or under the folders given to the target NAME (a finding aborts, as it would under the
// fuzzer); `fuzz_replay --list` names the targets. The normal build's tests run it on every seed
// corpus and every kept crash input.
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tovan::fuzz {
struct ReplayTarget {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
    int (*initialize)(int* argc, char*** argv);
};
} // namespace tovan::fuzz

#include "FuzzTargets.inc"

int main(int argc, char* argv[]) {
    if (argc < 2 || std::strcmp(argv[1], "--list") == 0) {
        for (const auto& t : tovanFuzzTargets)
            std::printf("%s\n", t.name);
        return argc < 2 ? 2 : 0;
    }
    const tovan::fuzz::ReplayTarget* target = nullptr;
    for (const auto& t : tovanFuzzTargets)
        if (std::strcmp(t.name, argv[1]) == 0)
            target = &t;
    if (!target) {
        std::fprintf(stderr, "No fuzz target named %s (--list names them).\n", argv[1]);
        return 2;
    }
    target->initialize(&argc, &argv);
    QElapsedTimer timer;
    timer.start();
    int replayed = 0;
    for (int i = 2; i < argc; ++i) {
        const QString given = QString::fromLocal8Bit(argv[i]);
        QStringList paths;
        if (QFileInfo(given).isFile())
            paths << given;
        QDirIterator it(given, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
        paths.sort();
        for (const QString& path : paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "Cannot read %s\n", qPrintable(path));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(path));
            target->run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++replayed;
        }
    }
    // A target without inputs tests nothing: its seed corpus went missing.
    if (replayed == 0) {
        std::fprintf(stderr, "No inputs for %s in the folders given.\n", target->name);
        return 1;
    }
    std::printf("%s: %d inputs replayed in %lld ms\n", target->name, replayed, static_cast<long long>(timer.elapsed()));
    return 0;
}
