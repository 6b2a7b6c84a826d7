#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "manual_ui_clock.h"
#include "models/hub/model_provider.h"
#include "models/module/track_module_service.h"
#include "models/telemetry/sensor_center.h"
#include "util/path_root_override.h"
#include "util/scoped_instance_override.h"
#include "view/common/toast/cv_toast.h"
#include "view/create/cloud_task/task_model.h"

namespace cantiva::test {

// Notes task results instead of sending them.
class RecordingTaskSensor : public SensorCenter {
 public:
  struct Result {
    QString kind;
    bool success;
    QString reason;
  };
  void SendTaskResult(const QString& kind, bool success, const QString& reason) override {
    results.append({kind, success, reason});
  }
  QList<Result> results;
};

// What the background tasks stand on, all the test's own: a hub whose task requests are
// recorded, the toast (every message shown is noted), analytics, the track view's service, a
// manual clock and the configuration folder (where the task folder lies) in a temporary folder.
class TaskTest : public ::testing::Test {
 protected:
  struct Query {
    QString hash;
    bool is_first;
    QString task;
    QString format;
  };
  struct Transfer {
    QString url;
    QString path;
    int type;
    QString hash;
  };

  TaskTest();

  // A file with |content| in the temporary folder.
  QString MakeFile(const QString& name, const QByteArray& content);
  std::shared_ptr<TaskModel> Separation(const QString& path, const QString& folder);
  std::shared_ptr<TaskModel> VocalToMidi(const QString& path, bool add_pitch);
  static QString Md5(const QString& path);
  // The toast's messages from now on, in order, letting the toast's time run (about 20 s of
  // the manual clock).
  QStringList DrainToasts();

  QTemporaryDir dir_;
  ScopedPathRootOverride roots_{PathRoots{dir_.path() + "/data", QString()}};
  ManualUiClock clock_;
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  RecordingTaskSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};
  TrackModuleService tracks_;
  ScopedInstanceOverride<TrackModuleService> scoped_tracks_{&tracks_};
  QList<Query> queries_;
  QList<Transfer> uploads_;
  QList<Transfer> downloads_;
};

}  // namespace cantiva::test
