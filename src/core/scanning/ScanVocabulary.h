#pragma once

#include "ScanWords.h"
#include "app/ScanKeySettings.h"

#include <QString>

namespace tovan::app {
class SettingsFiles;
}

namespace tovan::scanning {

// What scanned text means: code widths, the case mode, the live tests in their order and the
// kinds of station lines. Built from Data/scankey.ini; every scanning piece reads it from here.
class ScanVocabulary {
public:
    static constexpr int AnimalCodeWidth = 9;
    static constexpr int ItemCodeWidth = 5; // after FEED, RACK, EGG
    static constexpr int FoodScanWidth = 9; // FEED + 5
    static constexpr int RackPrefixWidth = 9; // RACK + 5, then the command text
    static constexpr int ClutchScanWidth = 8; // EGG + 5

    // What the main window's box holds after a typed character.
    struct LiveMatch {
        enum class Kind { NoMatchYet, Delimiter, Word, Clutch, Food, Animal };
        Kind kind = Kind::NoMatchYet;
        const CommandWord* word = nullptr; // Kind::Word
        QString code; // Clutch, Food: the five-digit code; Animal: the nine characters as typed
    };

    enum class StationLine { Empty, RefusalStart, Rack, Animal };

    ScanVocabulary() = default;
    // A setting left empty in the file takes its default (an empty delimiter would split nothing).
    explicit ScanVocabulary(app::ScanKeySettings keys);
    static ScanVocabulary read(const app::SettingsFiles& files);

    const QString& delimiter() const { return m_keys.delimiter; }
    const QString& morphKey() const { return m_keys.morphKey; }
    const QString& caseMode() const { return m_keys.caseMode; }
    const app::ScanKeySettings& keys() const { return m_keys; }

    // "Y" capitals, "N" small letters, anything else ("X") as scanned.
    QString applyCase(const QString& text) const;
    QStringList applyCase(const QStringList& lines) const;

    // The live tests, first match wins: the delimiter alone; a command word (capitals or small
    // letters, in the live order); eight characters with EGG/egg; nine characters, FEED/feed
    // (food) or else an animal code. Nothing matched: wait for more characters.
    LiveMatch classifyLive(const QString& text) const;

    static bool isAnimalCode(const QString& text); // exactly nine digits
    // Words in either letter case (the case mode may have made them small).
    static StationLine stationLine(const QString& line);

private:
    app::ScanKeySettings m_keys;
};

} // namespace tovan::scanning
