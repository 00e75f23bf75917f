#pragma once

#include "HatchlingSegment.h"
#include "store/Table.h"

#include <QByteArray>

namespace tovan::setup {

// The one usersetup row while the setup window is open: changes stay in the edit buffer until
// post() (OK) or cancel(). Only fields whose value really changes are written, so counters that
// moved meanwhile (next ID, scan codes, hatchling segments) are not set back by a post.
class UserSetupRow {
public:
    // A missing row is inserted by the first post.
    explicit UserSetupRow(store::Database& db);

    QString text(const QString& field);
    bool flag(const QString& field);
    QByteArray logo();
    int width(const QString& field) const; // 0 when the field has no width

    // Refused values (too long, not a number) throw StoreError and leave the row as it was.
    void setText(const QString& field, const QString& text);
    void setFlag(const QString& field, bool on);
    void setLogo(const QByteArray& picture);
    // Reads a picture file; a file that cannot be read or is no picture is refused (runtime_error)
    // and the logo stays.
    void setLogoFromFile(const QString& path);

    HatchlingSegment segment(int k);
    void setSegment(int k, const HatchlingSegment& segment);

    void post();   // writes the changes, reads the row again, stays open for editing
    void cancel(); // drops the changes and reads the row again

private:
    void setStored(const QString& field, const QVariant& value);
    store::Table m_table;
};

} // namespace tovan::setup
