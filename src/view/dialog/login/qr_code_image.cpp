/*
 * Encodes a text as a QR symbol of fixed shape and copies it module by module into an image of the
 * same size.
 */
#include "view/dialog/login/qr_code_image.h"

#include <qrcodegen.hpp>
#include <vector>

namespace cantiva {

namespace {

constexpr int kVersion = 5;
constexpr int kMask = 2;

}  // namespace

QImage DrawLoginQrCode(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  try {
    const std::vector<qrcodegen::QrSegment> segments =
        qrcodegen::QrSegment::makeSegments(bytes.constData());
    // Equal minimum and maximum versions fix the symbol's size, and the final false keeps the
    // library from raising the error correction level by itself.
    const qrcodegen::QrCode code = qrcodegen::QrCode::encodeSegments(
        segments, qrcodegen::QrCode::Ecc::HIGH, kVersion, kVersion, kMask, false);
    const int size = code.getSize();
    QImage image(size, size, QImage::Format_RGB888);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        image.setPixel(x, y, code.getModule(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      }
    }
    return image;
  } catch (const qrcodegen::data_too_long&) {
    // The library's only way to say the text does not fit the fixed version.
    return {};
  }
}

}  // namespace cantiva
