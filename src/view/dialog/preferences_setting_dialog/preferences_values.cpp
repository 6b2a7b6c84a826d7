/*
 * Turns the text of the preferences dialog's tempo and beat fields into values within the allowed
 * ranges, and values back into field text.
 */
#include "view/dialog/preferences_setting_dialog/preferences_values.h"

#include <QStringList>
#include <algorithm>

#include "works/bean/constants.h"

namespace cantiva::preferences {

namespace {

constexpr int kOneDigitLimit = 10;

// Text that is no number converts to 0, and the cast drops the fraction: " 7.9" gives 7.
int TruncatedNumber(const QString& part) { return static_cast<int>(part.trimmed().toDouble()); }

}  // namespace

double ClampBpm(double bpm) { return std::clamp(bpm, kMinBpm, kMaxBpm); }

QString BpmText(double bpm) { return QString::number(bpm, 'f', kBpmDecimals); }

BeatCheck ParseBeat(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('/'));
  // value() yields an empty string for a missing part, so a text without a slash is read with y =
  // 0.
  const int x = TruncatedNumber(parts.value(0));
  const int y = TruncatedNumber(parts.value(1));
  const bool allowed = kBeatDenominators.contains(y);
  return {std::clamp(x, kMinBeatX, kMaxBeatX), allowed ? y : kFallbackBeatY, !allowed};
}

QString BeatFieldText(int x, int y) {
  const QString numerator =
      (x < kOneDigitLimit ? QStringLiteral(" ") : QString()) + QString::number(x);
  const QString denominator =
      QString::number(y) + (y < kOneDigitLimit ? QStringLiteral(" ") : QString());
  return numerator + QLatin1Char('/') + denominator;
}

}  // namespace cantiva::preferences
