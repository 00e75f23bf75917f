/*
 * Wraps the first row of usersetup.DB, kept in edit mode throughout. The constructor moves to that
 * row and starts editing; the setters write only values that differ. post and cancel end the edit,
 * refresh, return to the first row and edit again, so the object is always ready for the next
 * change. Segment k's eight settings live in fields named from k and a suffix.
 */
#include "UserSetupRow.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <stdexcept>

namespace tovan::setup {

namespace {

// Segment 2 with "num" gives the field name "s2num".
QString segmentField(int k, const char* what) { return QStringLiteral("s%1%2").arg(k).arg(QLatin1String(what)); }

} // namespace

UserSetupRow::UserSetupRow(store::Database& db) : m_table(db, QStringLiteral("usersetup.DB")) {
    m_table.first();
    m_table.edit();
}

QString UserSetupRow::text(const QString& field) { return m_table.asText(field); }
bool UserSetupRow::flag(const QString& field) { return m_table.asBool(field); }
QByteArray UserSetupRow::logo() { return m_table.value(QStringLiteral("Logo")).toByteArray(); }

int UserSetupRow::width(const QString& field) const {
    const int at = m_table.fieldIndex(field);
    // An unknown field gives width 0.
    return at < 0 ? 0 : m_table.layout().fields.at(at).width;
}

// Comparing first leaves an unchanged field unwritten.
void UserSetupRow::setStored(const QString& field, const QVariant& value) {
    if (m_table.value(field) != value)
        m_table.setValue(field, value);
}

void UserSetupRow::setText(const QString& field, const QString& text) {
    if (m_table.asText(field) != text)
        m_table.setText(field, text);
}

void UserSetupRow::setFlag(const QString& field, bool on) {
    // An empty boolean reads as false; writing false into it changes nothing worth a write.
    if (m_table.asBool(field) != on || m_table.isNull(field))
        m_table.setValue(field, on);
}

void UserSetupRow::setLogo(const QByteArray& picture) {
    // An empty picture is stored as NULL.
    setStored(QStringLiteral("Logo"), picture.isEmpty() ? QVariant() : QVariant(picture));
}

void UserSetupRow::setLogoFromFile(const QString& path) {
    QFile file(path);
    // The file is read and checked before anything is written, so a failure here leaves the logo
    // as it was.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("The logo could not be read from %1: %2").arg(path, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    // The bytes are decoded only to test that Qt can read them; what gets stored are the bytes as
    // read, not a re-encoded image.
    if (QImage::fromData(bytes).isNull())
        throw std::runtime_error(QStringLiteral("%1 is not a picture that can be used as the logo. Choose a PNG, "
                                                "JPEG, BMP or GIF file.")
                                     .arg(QFileInfo(path).fileName())
                                     .toStdString());
    setLogo(bytes);
}

HatchlingSegment UserSetupRow::segment(int k) {
    HatchlingSegment s;
    // Each flag and text is read through the table's asBool and asText, field by field.
    s.numeric = m_table.asBool(segmentField(k, "num"));
    s.autoIncrement = m_table.asBool(segmentField(k, "auto"));
    s.twoDigitYear = m_table.asBool(segmentField(k, "year"));
    s.alpha = m_table.asBool(segmentField(k, "alpha"));
    s.prompt = m_table.asBool(segmentField(k, "prompt"));
    s.value = m_table.asText(segmentField(k, "value"));
    s.chars = m_table.asText(segmentField(k, "chars"));
    s.text = m_table.asText(segmentField(k, "text"));
    return s;
}

void UserSetupRow::setSegment(int k, const HatchlingSegment& s) {
    // Flags first, then texts, each through the setters that skip unchanged values.
    setFlag(segmentField(k, "num"), s.numeric);
    setFlag(segmentField(k, "auto"), s.autoIncrement);
    setFlag(segmentField(k, "year"), s.twoDigitYear);
    setFlag(segmentField(k, "alpha"), s.alpha);
    setFlag(segmentField(k, "prompt"), s.prompt);
    setText(segmentField(k, "value"), s.value);
    setText(segmentField(k, "chars"), s.chars);
    setText(segmentField(k, "text"), s.text);
}

void UserSetupRow::post() {
    m_table.post();
    // Refreshing and moving to the first row again lets the row show what was posted before
    // editing resumes.
    m_table.refresh();
    m_table.first();
    m_table.edit();
}

void UserSetupRow::cancel() {
    m_table.cancel();
    m_table.refresh();
    m_table.first();
    m_table.edit();
}

} // namespace tovan::setup
