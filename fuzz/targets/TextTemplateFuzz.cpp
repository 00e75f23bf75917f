// The texts of a report file's items ("Born {Master.DOB:date}, page {PageNumber}"): each line of the
// input is a statement line; every quoted text on it goes to the template parser as the item
// parser hands it over, and each value format it lets through is applied to a value of every
// kind, as a page shows it.
#include "FuzzSupport.h"
#include "reports/engine/ReportFileLine.h"
#include "reports/engine/TextTemplateParser.h"
#include "reports/engine/ValueFormat.h"
#include "store/TableDef.h"

#include <stdexcept>

using namespace tovan;

namespace {

void formatSamples(const QString& format) {
    using store::FieldType;
    const QList<std::pair<FieldType, QVariant>> samples{
        {FieldType::Text, QStringLiteral("12")},     {FieldType::Integer, 7},
        {FieldType::Number, 3.25},                   {FieldType::Date, QStringLiteral("2025-01-05")},
        {FieldType::Boolean, 1},                     {FieldType::Memo, QStringLiteral("a note")}};
    for (const auto& [type, value] : samples) {
        store::FieldDef field;
        field.name = QStringLiteral("Sample");
        field.type = type;
        field.width = 50;
        reports::ValueFormat::text(field, value, format, QStringLiteral("MM/dd/yyyy"));
    }
    reports::ValueFormat::number(1234.5, format);
}

} // namespace

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = QString::fromUtf8(fuzz::bytes(data, size)).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        try {
            const reports::ReportFileLine line(QStringLiteral("fuzz.rpt"), n + 1, lines.at(n));
            for (const reports::ReportFileLine::Token& token : line.tokens()) {
                if (token.kind != reports::ReportFileLine::Token::Kind::Text)
                    continue;
                for (const reports::TextPart& part : reports::TextTemplateParser::parse(line, token).parts)
                    if (!part.format.isEmpty())
                        formatSamples(part.format);
            }
        } catch (const std::runtime_error& e) {
            fuzz::note(QString::fromStdString(e.what()));
            // refused, naming the line and column
        }
    }
    return 0;
}
