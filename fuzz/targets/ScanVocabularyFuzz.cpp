// The main window's Scanning Box: the first three lines are Data/scankey.ini, the rest is typed
// one character at a time; each change is classified by the live tests and a match empties the
// box, as the window does. Enter empties it too.
#include "FuzzSupport.h"
#include "scanning/ScanVocabulary.h"

using namespace tovan;
using Kind = scanning::ScanVocabulary::LiveMatch::Kind;

namespace {

// What a match promises the window that acts on it.
void checkLiveMatch(const scanning::ScanVocabulary::LiveMatch& m, const QString& box) {
    switch (m.kind) {
    case Kind::Word:
        if (!m.word || !m.word->live)
            fuzz::fail(QStringLiteral("a word match without a live word: ") + box);
        break;
    case Kind::Clutch:
    case Kind::Food:
        if (m.code.size() != scanning::ScanVocabulary::ItemCodeWidth)
            fuzz::fail(QStringLiteral("an item code of %1 characters from %2").arg(m.code.size()).arg(box));
        break;
    case Kind::Animal:
        if (m.code.size() != scanning::ScanVocabulary::AnimalCodeWidth)
            fuzz::fail(QStringLiteral("an animal code of %1 characters from %2").arg(m.code.size()).arg(box));
        break;
    case Kind::Delimiter:
    case Kind::NoMatchYet: break;
    }
}

} // namespace

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::fixture(fuzz::FixtureKind::Empty);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Fixture& f = fuzz::fixture(fuzz::FixtureKind::Empty);
    const auto [keys, typed] = fuzz::splitAfterLines(fuzz::bytes(data, size), 3);
    fuzz::writeFile(f.files().path(app::SettingsFiles::Where::Data, QStringLiteral("scankey.ini")), keys);
    const scanning::ScanVocabulary vocabulary = scanning::ScanVocabulary::read(f.files());
    const QString text = QString::fromUtf8(typed);
    QString box;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            box.clear();
            continue;
        }
        box += c;
        const scanning::ScanVocabulary::LiveMatch match = vocabulary.classifyLive(box);
        checkLiveMatch(match, box);
        if (match.kind != Kind::NoMatchYet)
            box.clear();
    }
    // The station's kinds of line, on the lines as the case mode leaves them.
    for (const QString& line : vocabulary.applyCase(text.split(QLatin1Char('\n'))))
        scanning::ScanVocabulary::stationLine(line);
    return 0;
}
