#pragma once
// What the fuzz targets share: a prompter that says Yes, the Qt application the readers need, a
// data folder made once per process, and folders of each target's own for what it writes.
#include "app/Prompter.h"
#include "app/Session.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace tovan::fuzz {

// What became of an input, printed when TOVAN_FUZZ_VERBOSE is set (replaying one input by hand).
void note(const QString& what);

// Says Yes (OK) to every question, so an input goes as far into the reader as a keeper could take
// it; picks no file, folder or date.
class YesPrompter : public app::Prompter {
public:
    void message(const QString& text) override { note(text); }
    void information(const QString& text) override { note(text); }
    void warning(const QString& text) override { note(text); }
    bool confirm(const QString&, Default) override { return true; }
    bool okAbort(const QString&, Default) override { return true; }
    bool okCancel(const QString&, Default) override { return true; }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> pickFolder(const QString&, const QString&) override { return {}; }
    std::optional<QDate> pickDate(const QString&, const QDate&) override { return {}; }
};

// A started session on a data folder in the temporary folder. Collection: a few animals with scan
// codes, a rack, foods, activity records, animals for sale and a configured web inventory. Empty:
// a new data folder, nothing in it.
struct Fixture {
    QTemporaryDir dir;
    YesPrompter prompter;
    std::unique_ptr<app::Session> session;
    QString web; // the web inventory's folder (Collection)

    store::Database& db() { return session->db(); }
    const app::SettingsFiles& files() const { return session->files(); }
};
enum class FixtureKind { Collection, Empty };
// Made at the first call, kept for the process.
Fixture& fixture(FixtureKind kind = FixtureKind::Collection);

// The Qt application (offscreen) the readers and the report engine need; made once.
void ensureApplication();

// An empty folder of the target's own, emptied again at every call.
QString scratch(const char* target);

QByteArray bytes(const uint8_t* data, size_t size);
void writeFile(const QString& path, const QByteArray& bytes);
// The first n lines (each with its line break) and the rest.
std::pair<QByteArray, QByteArray> splitAfterLines(const QByteArray& bytes, int n);

// A broken promise of a reader: printed, then abort(), which libFuzzer and the replay both count
// as a finding.
[[noreturn]] void fail(const QString& what);

} // namespace tovan::fuzz
