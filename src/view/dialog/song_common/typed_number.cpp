/*
 * Converts typed text to numbers independently of the user's locale; TypedInt takes whole decimal
 * numbers, so "12.5" gives 0.
 */
#include "view/dialog/song_common/typed_number.h"

#include <QLocale>

namespace cantiva {

double TypedDouble(const QString& text) {
  bool ok = false;
  const double value = QLocale::c().toDouble(text, &ok);
  return ok ? value : 0.0;
}

int TypedInt(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : 0;
}

}  // namespace cantiva
