#pragma once

#include <QString>
#include <optional>

namespace tovan::app {
class Prompter;
class SettingsFiles;
} // namespace tovan::app

namespace tovan::webinv {

// What makes the web inventory configured: Data/webinv.ini (line 1 the folder the pages go to,
// line 2 the home page address) and the template.htm in that folder. The setup window's Web
// Inventory page edits them; the run only reads them.
class WebInventorySettings {
public:
    struct Values {
        QString folder;
        QString homeAddress;
        bool operator==(const Values&) const = default;
    };

    explicit WebInventorySettings(const app::SettingsFiles& files) : m_files(files) {}

    std::optional<Values> read() const;
    // Refuses (std::runtime_error, nothing written) a folder that is empty or does not exist. The
    // folder is written ending with a separator, as the run joins file names to it.
    void write(const Values& values) const;

    static QString templatePath(const QString& folder);
    static bool hasTemplate(const QString& folder);
    // Copies `source` into the folder as template.htm, byte for byte. Refuses a file without a
    // "THDINV" line after its first line, and asks before replacing a template. True when copied.
    static bool installTemplate(app::Prompter& prompter, const QString& folder, const QString& source);

private:
    const app::SettingsFiles& m_files;
};

} // namespace tovan::webinv
