/*
 * Hands out the shared instance; tool changes reported to it are accepted and ignored.
 */
#include "models/sensor/sensor_center.h"

#include "util/single_instance.h"

namespace cantiva {

SensorCenter* SensorCenter::instance() { return SingleInstance<SensorCenter>::Get(); }

void SensorCenter::SendChangeTool(const QString& /*paramsType*/, const QString& /*useTool*/) {}

}  // namespace cantiva
