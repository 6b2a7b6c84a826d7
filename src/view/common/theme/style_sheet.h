#pragma once

#include <QString>

namespace cantiva {

// The style file resources/styles/<name>.qss as embedded in the program; empty (and a
// warning) when there is none.
QString StyleSheet(const QString& name);

}  // namespace cantiva
