// The web inventory's template (template.htm, any page with a "THDINV" line): checked and copied as
// the setup window's button does, then the inventory made from it for the small collection's
// animals for sale, as "Create Web Inventory" does.
#include "FuzzSupport.h"
#include "webinv/WebInventory.h"
#include "webinv/WebInventorySettings.h"
#include "webinv/WebPage.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace tovan;

// Made before the fuzzer times the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Fixture& f = fuzz::fixture();
    const QString offered = fuzz::scratch("webtemplate") + QStringLiteral("mine.htm");
    fuzz::writeFile(offered, fuzz::bytes(data, size));
    try {
        webinv::WebPage::load(offered);
    } catch (const std::runtime_error& e) {
        fuzz::note(QString::fromStdString(e.what()));
    }
    QFile::remove(webinv::WebInventorySettings::templatePath(f.web));
    if (!webinv::WebInventorySettings::installTemplate(f.prompter, f.web, offered))
        return 0; // refused with a message
    webinv::WebInventory(*f.session, f.prompter, QStringLiteral("https://maker.example/"), {}, QDate(2026, 5, 14)).run();
    // Every page written stays inside the folder the keeper chose.
    const QStringList outside = QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (outside != QStringList{QStringLiteral("base"), QStringLiteral("web"), QStringLiteral("ws")})
        fuzz::fail(QStringLiteral("the web inventory wrote beside its folder: ") + outside.join(QLatin1Char(' ')));
    return 0;
}
