#pragma once

#include <QString>
#include <QVariant>

namespace tovan::cli {

// One CSV cell: quoted when it holds a comma, a quote or a line break; bytes as their size.
QString csvField(const QVariant& v);

} // namespace tovan::cli
