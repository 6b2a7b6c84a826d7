/*
 * Looks up the pattern's synthesis model ids in the singer catalogue on each call, storing none,
 * so a changed singer or catalogue shows in the next request. Only the pitch lookup also depends
 * on the singing method.
 */
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/singer_center.h"

namespace cantiva {

QByteArray SingPattern::ServerPhoneID() const {
  return SingerCenter::instance()->GetFontPhoneById(singer_id_).toUtf8();
}

QByteArray SingPattern::ServerPitchID() const {
  return SingerCenter::instance()->GetFontPitchById(singer_id_, sing_method_id_).toUtf8();
}

QByteArray SingPattern::ServerWaveID() const {
  return SingerCenter::instance()->GetFontWaveById(singer_id_).toUtf8();
}

QByteArray SingPattern::ServerEnergyID() const {
  return SingerCenter::instance()->GetFontEnergyById(singer_id_).toUtf8();
}

QByteArray SingPattern::ServerPowerID() const { return QByteArray(); }

}  // namespace cantiva
