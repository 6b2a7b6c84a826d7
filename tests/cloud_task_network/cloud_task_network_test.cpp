/*
 * Runs whole cloud tasks from the list through real HTTP requests to a local service, up to the
 * signal that hands the results to the track module. A test writes the result files, registers the
 * reply under the source file's MD5 with SetTask, starts the provider and adds the task. Toasts,
 * telemetry and tracks are replaced by local instances, so a test can read what reached them.
 * Polling hangs on the manual clock, while the transfers themselves take real time and are awaited
 * with WaitFor.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QListWidget>
#include <QSignalSpy>

#include "manual_ui_clock.h"
#include "models/module/track_module_service.h"
#include "models/telemetry/sensor_center.h"
#include "network_fixture.h"
#include "util/path_utils.h"
#include "view/common/toast/cv_toast.h"
#include "view/create/cloud_task/task_item.h"
#include "view/create/cloud_task/task_layout.h"
#include "view/create/cloud_task/task_model.h"

namespace cantiva::test {
namespace {

class SilentSensor : public SensorCenter {
 public:
  // Keeps one string for each finished task, "ok" or the failure reason, so a single comparison
  // checks both the outcome and the number of reports.
  void SendTaskResult(const QString&, bool success, const QString& reason) override {
    results.append(success ? QStringLiteral("ok") : reason);
  }
  QStringList results;
};

// The task list over the network client and the local application service, which knows the
// tasks by file hash and serves their results from its files folder.
class CloudTaskNetworkTest : public NetworkFixture {
 protected:
  CloudTaskNetworkTest() {
    // Only kept here: the service learns of files_dir when SetTask passes the whole configuration
    // on, so SetTask has to run before a result is downloaded.
    config_ = DefaultConfig();
    config_.insert("files_dir", files_.path());
  }

  QString Write(const QString& folder, const QString& name, const QByteArray& content) {
    QFile file(folder + "/" + name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
  }
  void SetTask(const QString& hash, const QJsonObject& reply) {
    // toObject() gives a copy, so the changed object must be put back. Tasks set earlier stay, and
    // the same hash replaces its reply.
    QJsonObject tasks = config_.value("tasks").toObject();
    tasks.insert(hash, reply);
    config_.insert("tasks", tasks);
    service_->Configure(config_);
  }
  QString Files(const QString& name) const { return service_->base_url() + "/files/" + name; }

  ManualUiClock clock_;
  CvToast toast_;
  // Each override is declared after the object it points to, so it is destroyed before that
  // object.
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  SilentSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};
  TrackModuleService tracks_;
  ScopedInstanceOverride<TrackModuleService> scoped_tracks_{&tracks_};
  QTemporaryDir files_;
  QTemporaryDir out_;
  QJsonObject config_;
};

TEST_F(CloudTaskNetworkTest, ASeparationDownloadsBothResultsAndHandsThemOver) {
  ASSERT_TRUE(service_);
  const QString source = Write(out_.path(), "song.wav", "sung audio");
  Write(files_.path(), "bgm.wav", "accompaniment");
  Write(files_.path(), "vocals.wav", "vocals");
  SetTask(PathUtils::GetFileMd5(source),
          {{"status", 200},
           {"message", QJsonObject{{"accompany_url", Files("bgm.wav")},
                                   {"vocals_url", Files("vocals.wav")}}}});
  StartProvider();
  QSignalSpy split(&tracks_, &TrackModuleService::SnWaveSplit);
  TaskLayout list(nullptr);
  list.AddTask(std::make_shared<TaskModel>("wavsplit", source, out_.path(), "wav", QString(), true,
                                           nullptr));
  // The order is part of the check: the vocals are handed over first, then the accompaniment.
  ASSERT_TRUE(WaitFor([&] { return split.size() == 2; }));
  EXPECT_EQ(split[0][0].toString(), out_.filePath("song_vocals.wav"));
  EXPECT_EQ(split[1][0].toString(), out_.filePath("song_bgm.wav"));
  QFile vocals(out_.filePath("song_vocals.wav"));
  ASSERT_TRUE(vocals.open(QIODevice::ReadOnly));
  EXPECT_EQ(vocals.readAll(), "vocals");
  EXPECT_EQ(service_->RequestsTo("/utils/").size(), 1) << "known to the service: no upload";
  EXPECT_EQ(sensor_.results, QStringList{"ok"});
  EXPECT_EQ(list.findChild<QListWidget*>("task_list_")->count(), 0);
}

TEST_F(CloudTaskNetworkTest, AVocalToMidiTaskUploadsPollsAndHandsTheMidiOver) {
  ASSERT_TRUE(service_);
  const QString source = Write(out_.path(), "sing.wav", "dry vocal");
  const QString hash = PathUtils::GetFileMd5(source);
  // The MIDI bytes travel as base64 inside the JSON result, so the test ends by comparing the
  // decoded file with "MThd-notes".
  Write(files_.path(), "result.json",
        R"({"file_midi": ")" + QByteArray("MThd-notes").toBase64() + R"(", "pitch": [60, 61]})");
  StartProvider();
  QSignalSpy handed(&tracks_, &TrackModuleService::SnA2MTask);
  int uploaded = 0;
  On(&ModelProvider::SnRepUploadFileSuccessByNet,
     [&uploaded](const QString&, const QString&) { ++uploaded; });
  TaskLayout list(nullptr);
  list.AddTask(std::make_shared<TaskModel>("wav2midi", source, QString(), QString(), QString(),
                                           true, nullptr));
  // Unknown to the service: uploaded, then asked again a quarter minute later.
  ASSERT_TRUE(WaitFor([&] { return uploaded == 1; }));
  // Lets events already queued by the upload's reply run before the requests are counted.
  QCoreApplication::processEvents();
  // One more than in the test above, where nothing had to be uploaded.
  EXPECT_EQ(service_->RequestsTo("/utils/").size(), 2);
  SetTask(hash, {{"status", 200}, {"message", QJsonObject{{"file_url", Files("result.json")}}}});
  // Counted before the clock moves, so that a higher number afterwards proves that the poll sent a
  // new request.
  const qsizetype asked = service_->RequestsTo("/utils/").size();
  clock_.Advance(TaskItem::kPollIntervalMs);
  ASSERT_TRUE(WaitFor([&] { return handed.size() == 1; }));
  EXPECT_GT(service_->RequestsTo("/utils/").size(), asked);
  // The reply above carries two pitch values.
  EXPECT_EQ(handed[0][2].toInt(), 2);
  QFile midi(handed[0][0].toString());
  ASSERT_TRUE(midi.open(QIODevice::ReadOnly));
  EXPECT_EQ(midi.readAll(), "MThd-notes");
}

}  // namespace
}  // namespace cantiva::test
