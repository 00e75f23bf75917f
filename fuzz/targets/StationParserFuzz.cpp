// The scanning station's parser: the first three lines are the keeper's Data/scankey.ini
// (delimiter, morph key, case mode), read by the program's own reader; the rest is what the
// scanner typed into the scanning window.
#include "FuzzSupport.h"
#include "scanning/StationParser.h"
#include "store/Catalogue.h"

#include <stdexcept>

using namespace tovan;

namespace {

// Every row the parser makes must be one the scan table takes: a longer text would fail the whole
// run's transaction instead of going to the log.
void checkStationRowFits(const scanning::ScanRow& row) {
    const QList<std::pair<QString, const QString*>> texts{
        {QStringLiteral("Station"), &row.station}, {QStringLiteral("Codeid"), &row.codeid},
        {QStringLiteral("Act"), &row.act},         {QStringLiteral("Fstate"), &row.fstate},
        {QStringLiteral("Refu"), &row.refu},       {QStringLiteral("Male"), &row.male},
        {QStringLiteral("Mmorph"), &row.mmorph}};
    for (const store::FieldDef& field : store::Catalogue::get(QStringLiteral("scan")).fields)
        for (const auto& [name, value] : texts)
            if (field.name == name && value->toUcs4().size() > field.width)
                fuzz::fail(QStringLiteral("scan.%1 of %2 characters: %3").arg(name).arg(value->size()).arg(*value));
}

} // namespace

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Fixture& f = fuzz::fixture();
    const auto [keys, typed] = fuzz::splitAfterLines(fuzz::bytes(data, size), 3);
    fuzz::writeFile(f.files().path(app::SettingsFiles::Where::Data, QStringLiteral("scankey.ini")), keys);
    const scanning::ScanVocabulary vocabulary = scanning::ScanVocabulary::read(f.files());
    const QStringList lines = scanning::StationParser::splitLines(QString::fromUtf8(typed));
    const QString station = QStringLiteral("Station01");
    try {
        const scanning::StationParser::Result result =
            scanning::StationParser(f.db(), vocabulary, station).parse(lines);
        for (const scanning::ScanRow& row : result.rows)
            checkStationRowFits(row);
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
        // a refusal the window shows
    }
    const QList<scanning::ScanRow> sheet = scanning::StationParser::sheetRows(lines, vocabulary, station);
    if (sheet.size() > lines.size())
        fuzz::fail(QStringLiteral("more breeding sheet rows than lines"));
    scanning::StationParser::formatHint(vocabulary);
    return 0;
}
