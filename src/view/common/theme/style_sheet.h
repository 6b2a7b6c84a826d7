#pragma once

#include <QHash>
#include <QString>

namespace cantiva {

// The style file ":/qss/<name>.qss" (resources/qss/<name>.qss) with every "@<token>"
// replaced by its value: from |values| first, for what the caller decides at run time,
// then from the theme's colours and sizes. Trailing white space is dropped. A missing file
// or an unknown token is logged; the file gives an empty sheet, the token stays as written.
QString LoadStyleSheet(const QString& name, const QHash<QString, QString>& values = {});

}  // namespace cantiva
