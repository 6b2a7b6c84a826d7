#include "models/telemetry/sensor_center.h"

#include <QMutexLocker>
#include <QUuid>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "util/single_instance.h"

namespace cantiva {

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

}  // namespace cantiva
