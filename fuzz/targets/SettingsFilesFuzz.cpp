// The settings files a keeper's folders hold (brought in by a restore, an older data folder or a
// hand edit): the input is written as every one of them, then each is read by the reader the
// program uses for it.
#include "FuzzSupport.h"
#include "activity/ActivityKindsList.h"
#include "app/HhIni.h"
#include "app/ScanKeySettings.h"
#include "app/TextFile.h"
#include "breeding/ClutchList.h"
#include "feeding/FoodItemsList.h"
#include "ids/AnimalIds.h"
#include "records/CageTypes.h"
#include "records/CollectionFilter.h"
#include "records/NavigationOutline.h"
#include "scanning/ScanVocabulary.h"
#include "scanning/StationSession.h"
#include "search/AnimalSearch.h"
#include "setup/SegmentFiles.h"
#include "setup/SetupStart.h"
#include "webinv/WebFolder.h"
#include "webinv/WebInventorySettings.h"

#include <QDir>
#include <stdexcept>

using namespace tovan;
using Where = app::SettingsFiles::Where;

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The initializer only makes the application; every folder and file is made per input.
    fuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Repeats the initializer's call before any reader runs.
    fuzz::ensureApplication();
    const QByteArray content = fuzz::bytes(data, size);
    const QString root = fuzz::scratch("settings");
    // Each input gets its own ws/ and base/ folders under the scratch root, from which every path
    // below is resolved.
    const app::Folders folders = app::Folders::forBase(root + QStringLiteral("ws/"), root + QStringLiteral("base/"));
    QDir().mkpath(folders.data);
    QDir().mkpath(folders.program);
    QDir().mkpath(root + QStringLiteral("web"));
    const app::SettingsFiles files(folders);
    // Sixteen settings files across the program, base and data folders all receive the same input
    // bytes, so one input is tried against every reader at once.
    const QList<std::pair<Where, QString>> written{
        {Where::Program, QStringLiteral("hh.ini")},       {Where::Program, QStringLiteral("fs.ini")},
        {Where::Program, breeding::ClutchList::rangeFile()}, {Where::Program, QStringLiteral("backup2.ini")},
        {Where::Base, QStringLiteral("filter.ini")},      {Where::Data, QStringLiteral("scankey.ini")},
        {Where::Data, records::NavigationOutline::fileName()}, {Where::Data, activity::ActivityKindsList::fileName()},
        {Where::Data, records::CageTypes::fileName()},    {Where::Data, feeding::FoodItemsList::fileName()},
        {Where::Data, QStringLiteral("segs.ini")},        {Where::Data, QStringLiteral("segsdelimit.ini")},
        {Where::Data, QStringLiteral("webinv.ini")},      {Where::Data, QStringLiteral("state.ini")},
        {Where::Data, QStringLiteral("Station01.ini")},   {Where::Data, QStringLiteral("Station01.pending")}};
    for (const auto& [where, name] : written)
        fuzz::writeFile(files.path(where, name), content);
    // The web folder's manifest gets the same bytes; isForeign reads it below.
    fuzz::writeFile(root + QStringLiteral("web/") + webinv::WebFolder::manifestName(), content);

    try {
        // The state.ini lines are read once and used twice: by the collection filter and, line by
        // line, by the animal-ID delimiter check.
        const std::optional<QStringList> lines = app::TextFile::readLines(files.path(Where::Data, QStringLiteral("state.ini")));
        // The file was written just above, so an empty optional here is a finding rather than a
        // missing file.
        if (!lines)
            fuzz::fail(QStringLiteral("a settings file that is there read as missing"));
        // The date format parsed from hh.ini is reused for the clutch range further down.
        const app::HhIni hh = app::HhIni::read(files.path(Where::Program, QStringLiteral("hh.ini")));
        hh.dateFormat();
        records::CollectionFilter filter;
        filter.applyLines(*lines);
        filter.filterText();
        const scanning::ScanVocabulary vocabulary(app::ScanKeySettings::read(files));
        // The vocabulary classifies its own delimiter, however the input defined it.
        vocabulary.classifyLive(vocabulary.delimiter());
        records::NavigationOutline::read(files);
        activity::ActivityKindsList::current(files);
        records::CageTypes::read(files);
        feeding::FoodItemsList::read(files);
        search::AnimalSearch::readChoices(files);
        // A fixed date keeps the opening range the same from one replay of an input to the next.
        breeding::ClutchList::openingRange(files, hh.dateFormat(), QDate(2026, 5, 14));
        setup::SegmentFiles::segmentCount(files);
        setup::SegmentFiles::delimiterChoice(files);
        for (const QString& line : *lines)
            ids::AnimalIds::delimiterOf(line);
        webinv::WebInventorySettings(files).read();
        setup::SetupStart::knownBackupFolder(files);
        webinv::WebFolder(root + QStringLiteral("web")).isForeign(QStringLiteral("Ball_Python"));
        fuzz::YesPrompter prompter;
        scanning::StationSession stations(files, prompter);
        // The station name matches the Station01.ini and Station01.pending files written above.
        stations.owner(QStringLiteral("Station01"));
        stations.pendingBatch(QStringLiteral("Station01"));
        stations.defaultFeederState();
    } catch (const std::runtime_error& e) {
        // A runtime_error skips the readers after the one that threw, for this input only, and is
        // noted rather than failed.
        fuzz::note(QString::fromStdString(e.what()));
        // a file of megabytes refused, or one that cannot be read
    }
    return 0;
}
