/*
 * Holds the scan key settings with empty ones replaced by defaults and interprets scanned text
 * with them: the case mode changes letters, classifyLive sorts what is typed in the main window's
 * box, and stationLine sorts station lines.
 */
#include "ScanVocabulary.h"

namespace tovan::scanning {

ScanVocabulary::ScanVocabulary(app::ScanKeySettings keys) : m_keys(std::move(keys)) {
    // A default-constructed ScanKeySettings supplies the fallback for each empty field.
    const app::ScanKeySettings defaults;
    if (m_keys.delimiter.isEmpty())
        m_keys.delimiter = defaults.delimiter;
    if (m_keys.morphKey.isEmpty())
        m_keys.morphKey = defaults.morphKey;
    if (m_keys.caseMode.isEmpty())
        m_keys.caseMode = defaults.caseMode;
}

ScanVocabulary ScanVocabulary::read(const app::SettingsFiles& files) {
    return ScanVocabulary(app::ScanKeySettings::read(files));
}

QString ScanVocabulary::applyCase(const QString& text) const {
    // The mode is compared exactly, so a small y or n leaves the text as scanned.
    if (m_keys.caseMode == QLatin1String("Y"))
        return text.toUpper();
    if (m_keys.caseMode == QLatin1String("N"))
        return text.toLower();
    return text;
}

QStringList ScanVocabulary::applyCase(const QStringList& lines) const {
    QStringList out;
    out.reserve(lines.size());
    for (const QString& l : lines)
        out << applyCase(l);
    return out;
}

namespace {
bool containsEitherCase(const QString& text, const QString& word) {
    // Only the all-capital and all-small forms match: Wght is not found.
    return text.contains(word) || text.contains(word.toLower());
}
} // namespace

ScanVocabulary::LiveMatch ScanVocabulary::classifyLive(const QString& text) const {
    using Kind = LiveMatch::Kind;
    LiveMatch m;
    if (text.isEmpty())
        return m;
    if (text == m_keys.delimiter) {
        m.kind = Kind::Delimiter;
        return m;
    }
    // A word anywhere in the text wins ahead of the width tests, and when the text holds two
    // words, the one earlier in the live order decides.
    for (const QString& word : ScanWords::liveOrder())
        if (containsEitherCase(text, word)) {
            m.kind = Kind::Word;
            m.word = ScanWords::find(word);
            return m;
        }
    // EGG is looked for anywhere, but the code is taken from position three: EGG00012 gives 00012.
    if (text.size() == ClutchScanWidth && containsEitherCase(text, ScanWords::Egg)) {
        m.kind = Kind::Clutch;
        m.code = text.mid(3);
        return m;
    }
    // FEED00012 gives the food code 00012. Nine characters without FEED count as an animal, digits
    // or not. Other widths stay NoMatchYet.
    if (text.size() == AnimalCodeWidth) {
        if (containsEitherCase(text, ScanWords::Feed)) {
            m.kind = Kind::Food;
            m.code = text.mid(4);
        } else {
            m.kind = Kind::Animal;
            m.code = text;
        }
    }
    return m;
}

bool ScanVocabulary::isAnimalCode(const QString& text) {
    if (text.size() != AnimalCodeWidth)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

ScanVocabulary::StationLine ScanVocabulary::stationLine(const QString& line) {
    if (line.isEmpty())
        return StationLine::Empty;
    // Lines may have been turned to small letters by the case mode.
    if (line.startsWith(ScanWords::Refusal, Qt::CaseInsensitive))
        return StationLine::RefusalStart;
    if (line.startsWith(ScanWords::Rack, Qt::CaseInsensitive))
        return StationLine::Rack;
    return StationLine::Animal;
}

} // namespace tovan::scanning
