#pragma once

#include <QPixmap>
#include <QString>

namespace cantiva {

// The image at a file or resource path, scaled while reading when both sizes are at least 1
// (-1, -1 keeps the natural size). Read once per path and size and then served from the
// process-wide pixmap cache; an image that cannot be read logs a warning and gives a 1 × 1
// pixmap that is not cached, so the next call tries again.
QPixmap GetIconPixmap(const QString& path, int width, int height);

}  // namespace cantiva
