#pragma once

#include <QMutex>
#include <QString>

namespace cantiva {

// The process-wide analytics centre. This build has no analytics service set up yet, so the
// events it is given are dropped; tests install a stand-in to see them.
class SensorCenter {
 public:
  static SensorCenter* instance();

  virtual ~SensorCenter() = default;

  // Event "change_params_tool" with "params_type" (the edit-mode text) and "use_tool" (the
  // tool text). Reports no failure.
  virtual void SendChangeTool(const QString& paramsType, const QString& useTool);

  // The installation's id from the settings; when there is none yet, a random UUID in
  // braces is made and stored, so it lasts across runs.
  QString getDeviceId();

 private:
  QMutex mutex_;
  QString device_id_;
};

}  // namespace cantiva
