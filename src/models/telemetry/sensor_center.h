#pragma once

#include <QMutex>
#include <QString>

namespace cantiva {

// The process-wide analytics centre. For now it only knows this installation's device id.
class SensorCenter {
 public:
  static SensorCenter* instance();

  // The installation's id from the settings; when there is none yet, a random UUID in
  // braces is made and stored, so it lasts across runs.
  QString getDeviceId();

 private:
  QMutex mutex_;
  QString device_id_;
};

}  // namespace cantiva
