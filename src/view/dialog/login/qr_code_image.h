#pragma once

#include <QImage>
#include <QString>

namespace cantiva {

// The login code of |text|: one pixel per module, dark modules black and light ones white,
// without a quiet zone (the label's white border gives it). The code is always version 5
// (37 × 37 modules) at the highest error correction with mask 2, as the platform's app reads
// it; a text longer than that symbol carries gives a null image rather than another code.
QImage DrawLoginQrCode(const QString& text);

inline constexpr int kLoginQrModules = 37;

}  // namespace cantiva
