/*
 * Formats doubles so that float rounding noise disappears: 0.7f, widened, still prints "0.7".
 */
#include "view/undo/command/history_number.h"

namespace cantiva {

namespace {
constexpr int kSignificantDigits = 6;
}  // namespace

QString HistoryNumber(double value) { return QString::number(value, 'g', kSignificantDigits); }

}  // namespace cantiva
