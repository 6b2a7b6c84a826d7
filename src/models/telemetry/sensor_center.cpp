#include "models/telemetry/sensor_center.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QStringList>
#include <QUuid>
#include <cmath>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/work/user_work_center.h"
#include "util/single_instance.h"
#include "works/bean/singer_center.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

namespace {

QString CurrentWorkFonts() {
  QStringList fonts;
  const auto work = UserWorkCenter::instance()->GetCurWork();
  if (!work) return QString();
  for (const auto& track : work->GetAllSingTrack()) {
    const auto sing = std::dynamic_pointer_cast<SingTrack>(track);
    if (!sing) continue;
    if (const auto singer = SingerCenter::instance()->GetSingerById(sing->singer_id())) {
      fonts.append(singer->getFont());
    }
  }
  return fonts.join('-');
}

}  // namespace

SensorCenter* SensorCenter::instance() { return SingleInstance<SensorCenter>::Get(); }

QString SensorCenter::getDeviceId() {
  QMutexLocker lock(&mutex_);
  if (!device_id_.isEmpty()) return device_id_;
  ModelProvider* hub = ModelProvider::instance();
  device_id_ = hub->LocalReqGetQStrData(settings::kGroupAppSetting, settings::kAppSettingUniqueCode,
                                        settings::kAppSettingUniqueCodeDefault);
  if (device_id_.isEmpty()) {
    device_id_ = QUuid::createUuid().toString(QUuid::WithBraces);
    hub->LocalReqPutData(settings::kGroupAppSetting, settings::kAppSettingUniqueCode, device_id_);
  }
  return device_id_;
}

void SensorCenter::SendFinishRendingEvent(const bool& success, const QString& reason,
                                          qint64 milliseconds) {
  const double seconds = std::round(milliseconds / 10.0) / 100.0;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [this, success, reason, seconds] {
        Queue({"finish_rendering",
               {{"is_successful", success},
                {"which_failed_reason", reason},
                {"which_font", CurrentWorkFonts()},
                {"how_long_rendering", seconds}}});
      },
      Qt::QueuedConnection);
}

void SensorCenter::SendChangeTool(const QString& /*paramsType*/, const QString& /*useTool*/) {}

QList<AnalyticsEvent> SensorCenter::TakePendingEvents() {
  QMutexLocker lock(&mutex_);
  return std::exchange(pending_, {});
}

void SensorCenter::Queue(AnalyticsEvent event) {
  QMutexLocker lock(&mutex_);
  pending_.append(std::move(event));
}

}  // namespace cantiva
