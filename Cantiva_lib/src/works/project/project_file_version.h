#pragma once

#include <QVersionNumber>

namespace cantiva {

// The project format version written by every save; files of greater versions are refused.
inline const QVersionNumber kProjectFileVersion{3, 0, 3};

}  // namespace cantiva
