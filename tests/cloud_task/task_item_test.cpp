/*
 * Follows a cloud task row from its first status query through upload, polling and download to the
 * hand-over of its results, or to failure, retry and removal. TaskTest records the requests, and
 * the tests play the server by emitting the hub's reply signals. A reply finds its row by the
 * content hash, so Start has to run before a test can answer with hash_. Polling runs on the
 * manual clock, while MIDI results are analysed on the global thread pool and have to be waited
 * for.
 */
#include "view/create/cloud_task/task_item.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "models/network/network_settings.h"
#include "task_fixture.h"
#include "util/path_utils.h"
#include "view/create/cloud_task/task_kind.h"

namespace cantiva::test {
namespace {

// Holds one row at a time, with a spy on its TaskCancel, which is emitted when a task has finished
// as well as when it is dropped.
class TaskItemTest : public TaskTest {
 protected:
  // The spy is attached before StartTask, so a cancellation during the start is not missed. A
  // second call overwrites item_ without deleting the old row; delete that one first.
  TaskItem* Start(const std::shared_ptr<TaskModel>& model) {
    item_ = new TaskItem(model, nullptr);
    cancelled_ = std::make_unique<QSignalSpy>(item_.data(), &TaskItem::TaskCancel);
    item_->StartTask(model->getPath());
    hash_ = item_->cur_hash();
    return item_;
  }
  QString Label(const char* name) const { return item_->findChild<QLabel*>(name)->text(); }
  bool Shown(const char* name) const {
    // The row is not shown on screen, so isVisible() would be false for all its children.
    // isVisibleTo tells whether the child would appear if the row did.
    return item_->findChild<QWidget*>(name)->isVisibleTo(item_);
  }

  ~TaskItemTest() override {
    // An analysis job may still be running. It has to end before the row, and after it the hub and
    // services of the base class, are destroyed.
    QThreadPool::globalInstance()->waitForDone();
    delete item_.data();
  }

  // Turns null when a test deletes the row itself, which keeps the destructor from deleting it
  // twice.
  QPointer<TaskItem> item_;
  std::unique_ptr<QSignalSpy> cancelled_;
  QString hash_;
};

TEST_F(TaskItemTest, RetryLimitAndWaitGrowWithTheDuration) {
  struct Case {
    float seconds;
    int limit;
    int minutes;
  };
  // The longer cases fit a fifteenth of the duration, cut to a whole number: 400 / 15 = 26.67
  // gives 26. At 30 s that would be 2, but the limit is 4.
  for (const Case& c : {Case{30, 4, 1}, Case{100, 6, 1}, Case{300, 20, 1}, Case{400, 26, 2}}) {
    EXPECT_EQ(task_kind::RetryLimit(c.seconds), c.limit) << c.seconds;
    EXPECT_EQ(task_kind::WaitMinutes(c.seconds), c.minutes) << c.seconds;
  }
  auto model = Separation(MakeFile("song.wav", "abc"), dir_.path());
  // Set before Start, so that the row's wait label shows the 2 minutes that belong to 400 s.
  model->setDuration(400);
  Start(model);
  EXPECT_EQ(Label("time_label_"), "预计等待2min");
  EXPECT_EQ(Label("task_label_"), "人声伴奏分离");
  EXPECT_EQ(Label("name_label"), "song.wav");
  EXPECT_EQ(Label("state_label"), "转换中");
  EXPECT_FALSE(Shown("retry_btn_"));
}

TEST_F(TaskItemTest, StartsWithAFirstQueryByTheContentsHash) {
  const QString path = MakeFile("song.wav", "abc");
  Start(Separation(path, dir_.path()));
  // The hash comes from the file's bytes, so files of equal content share it whatever their names.
  EXPECT_EQ(hash_, Md5(path));
  ASSERT_EQ(queries_.size(), 1);
  EXPECT_EQ(queries_[0].hash, hash_);
  EXPECT_TRUE(queries_[0].is_first);
  EXPECT_EQ(queries_[0].task, "wavsplit");
  EXPECT_EQ(queries_[0].format, "wav");
  EXPECT_TRUE(item_->is_progress());
}

TEST_F(TaskItemTest, AnUnknownFileIsUploadedThenPolledEveryQuarterMinute) {
  Start(Separation(MakeFile("song.wav", "abc"), dir_.path()));
  // The hub's signals reach all rows that listen, so a row has to drop replies with a foreign
  // hash.
  emit hub_.SnRepTaskStartUpload("another hash");
  EXPECT_TRUE(uploads_.isEmpty()) << "another task's reply changes nothing";
  emit hub_.SnRepTaskStartUpload(hash_);
  ASSERT_EQ(uploads_.size(), 1);
  EXPECT_EQ(uploads_[0].url, NetworkSettings::AppServiceUrl() + "/utils/");
  EXPECT_EQ(uploads_[0].type, NetworkProvider::UPLOAD_VOCAL_SPLIT);
  emit hub_.SnRepUploadFileSuccessByNet("{}", hash_);
  // The wait counts from the upload's success; one millisecond short of the interval nothing has
  // been asked yet.
  clock_.Advance(TaskItem::kPollIntervalMs - 1);
  EXPECT_EQ(queries_.size(), 1);
  clock_.Advance(1);
  ASSERT_EQ(queries_.size(), 2);
  EXPECT_FALSE(queries_[1].is_first);
}

TEST_F(TaskItemTest, TheFifthCheckOverALimitOfFourFails) {
  Start(Separation(MakeFile("song.wav", "abc"), dir_.path()));
  QSignalSpy failed(item_.data(), &TaskItem::TaskFail);
  // Each reply that asks for another check starts one wait and then one query, which with the
  // first query makes check + 1. The fifth reply exceeds the limit and fails at once, without the
  // clock moving.
  for (int check = 1; check <= 4; ++check) {
    emit hub_.SnRepTaskNeedCheckStatus(hash_);
    clock_.Advance(TaskItem::kPollIntervalMs);
    EXPECT_EQ(queries_.size(), check + 1);
  }
  EXPECT_TRUE(failed.isEmpty());
  emit hub_.SnRepTaskNeedCheckStatus(hash_);
  ASSERT_EQ(failed.size(), 1);
  EXPECT_EQ(failed[0][0].toString(), "超过最大重试次数");
  EXPECT_FALSE(item_->is_progress());
}

TEST_F(TaskItemTest, AFirstFinishedAnswerSkipsTheUpload) {
  Start(VocalToMidi(MakeFile("sing.wav", "abc"), false));
  // The result already exists on the server, so the row goes straight to the download. The model
  // has no output folder, and the file is named by the hash in the task folder.
  emit hub_.SnRepTaskServerSuccess(hash_, "http://x/r.json", false);
  EXPECT_TRUE(uploads_.isEmpty());
  ASSERT_EQ(downloads_.size(), 1);
  EXPECT_EQ(downloads_[0].path, PathUtils::GetTaskFilePath() + "/" + hash_ + ".json");
  EXPECT_EQ(downloads_[0].type, NetworkProvider::DOWNLOAD_VOCAL_TO_MIDI_RESULT);
}

TEST_F(TaskItemTest, ASeparationDownloadsBothFilesAndHandsVocalsThenAccompaniment) {
  QSignalSpy split(&tracks_, &TrackModuleService::SnWaveSplit);
  const QString source = MakeFile("song.wav", "abc");
  Start(Separation(source, "/out"));
  // The last argument tells the two answers apart: true is the accompaniment, false the vocals.
  // The target name is the source's base name plus a suffix, in the model's folder.
  emit hub_.SnRepTaskServerSuccess(hash_, "http://x/bgm", true);
  emit hub_.SnRepTaskServerSuccess(hash_, "http://x/vocals", false);
  ASSERT_EQ(downloads_.size(), 2);
  EXPECT_EQ(downloads_[0].path, "/out/song_bgm.wav");
  EXPECT_EQ(downloads_[0].type, NetworkProvider::DOWNLOAD_SPLIT_ACCOMPANIMENT);
  EXPECT_EQ(downloads_[1].path, "/out/song_vocals.wav");
  EXPECT_EQ(downloads_[1].type, NetworkProvider::DOWNLOAD_SPLIT_VOCALS);
  // One finished download hands over nothing. Once the second is there both go out, vocals first,
  // although the accompaniment was requested first.
  emit hub_.SnRepDownloadSuccessByNet("http://x/vocals", "/out/song_vocals.wav",
                                      NetworkProvider::DOWNLOAD_SPLIT_VOCALS, hash_);
  EXPECT_TRUE(split.isEmpty());
  emit hub_.SnRepDownloadSuccessByNet("http://x/bgm", "/out/song_bgm.wav",
                                      NetworkProvider::DOWNLOAD_SPLIT_ACCOMPANIMENT, hash_);
  ASSERT_EQ(split.size(), 2);
  EXPECT_EQ(split[0][0].toString(), "/out/song_vocals.wav");
  EXPECT_EQ(split[1][0].toString(), "/out/song_bgm.wav");
  EXPECT_EQ(cancelled_->size(), 1) << "a finished task leaves the list";
  ASSERT_EQ(sensor_.results.size(), 1);
  EXPECT_EQ(sensor_.results[0].kind, "人声伴奏分离");
  EXPECT_TRUE(sensor_.results[0].success);
  EXPECT_EQ(DrainToasts(), QStringList{"分离完成： " + source});
}

TEST_F(TaskItemTest, ASeparationReportsOneDownloadFailure) {
  QSignalSpy split(&tracks_, &TrackModuleService::SnWaveSplit);
  Start(Separation(MakeFile("song.wav", "abc"), "/out"));
  emit hub_.SnRepDownloadFailByNet("http://x/bgm", "gone",
                                   NetworkProvider::DOWNLOAD_SPLIT_ACCOMPANIMENT, hash_);
  // The second failure and the late success meet a task that has already failed. They neither
  // report again nor hand over a file, hence one result and one toast.
  emit hub_.SnRepDownloadFailByNet("http://x/vocals", "gone",
                                   NetworkProvider::DOWNLOAD_SPLIT_VOCALS, hash_);
  emit hub_.SnRepDownloadSuccessByNet("http://x/vocals", "/out/song_vocals.wav",
                                      NetworkProvider::DOWNLOAD_SPLIT_VOCALS, hash_);
  EXPECT_TRUE(split.isEmpty());
  ASSERT_EQ(sensor_.results.size(), 1);
  EXPECT_EQ(sensor_.results[0].reason, "文件下载失败");
  EXPECT_EQ(DrainToasts(), QStringList{"任务失败： 文件下载失败"});
  EXPECT_EQ(Label("state_label"), "已失败");
  EXPECT_TRUE(Shown("retry_btn_"));
  EXPECT_FALSE(Shown("time_label_"));
}

TEST_F(TaskItemTest, RetryAfterAFailureRestartsFromTheFirstQuery) {
  Start(Separation(MakeFile("song.wav", "abc"), "/out"));
  QSignalSpy restarted(item_.data(), &TaskItem::TaskRestart);
  emit hub_.SnRepCheckTaskStatusFailByNet(hash_, "server says no");
  EXPECT_EQ(Label("state_label"), "已失败");
  // The reason is the fixed text for a failed status check; the server's own words are not in it.
  // value(0) yields a default entry when the list is empty, so the check fails without an index
  // error.
  EXPECT_EQ(sensor_.results.value(0).reason, "检查状态失败");
  QTest::mouseClick(item_->findChild<QPushButton*>("retry_btn_"), Qt::LeftButton);
  EXPECT_EQ(restarted.size(), 1);
  EXPECT_EQ(Label("state_label"), "转换中");
  // The retry sends a first query again and not a poll, and does so without waiting for the clock.
  ASSERT_EQ(queries_.size(), 2);
  EXPECT_TRUE(queries_[1].is_first);
  EXPECT_TRUE(item_->is_progress());
}

TEST_F(TaskItemTest, TheDailyLimitRemovesTheTask) {
  Start(Separation(MakeFile("song.wav", "abc"), "/out"));
  emit hub_.SnRepTaskCountLimit("another hash");
  EXPECT_TRUE(cancelled_->isEmpty());
  emit hub_.SnRepTaskCountLimit(hash_);
  EXPECT_EQ(cancelled_->size(), 1);
  EXPECT_EQ(DrainToasts(), QStringList{"任务已取消：超出当日限制次数"});
  // A reply may still arrive after the cancellation, and the row has to ignore it even if nobody
  // has deleted it yet.
  emit hub_.SnRepTaskStartUpload(hash_);
  EXPECT_TRUE(uploads_.isEmpty()) << "a cancelled task no longer listens";
}

// Adds the last stage of a vocal-to-MIDI task: the downloaded JSON is read in a pool job, whose
// answer comes back to the test's thread as an event.
class MidiResultTest : public TaskItemTest {
 protected:
  // Lets the analysis job finish and its answer arrive.
  void Analyse(const QByteArray& json) {
    const QString file = MakeFile("result.json", json);
    emit hub_.SnRepDownloadSuccessByNet("http://x/r.json", file,
                                        NetworkProvider::DOWNLOAD_VOCAL_TO_MIDI_RESULT, hash_);
    // The order matters: once waitForDone returns, the job has posted its answer, and
    // processEvents can deliver it.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
  }
};

TEST_F(MidiResultTest, TheMidiBytesBecomeAFileAndThePitchComesOnlyWhenAsked) {
  for (bool add_pitch : {false, true}) {
    SCOPED_TRACE(add_pitch);
    QSignalSpy handed(&tracks_, &TrackModuleService::SnA2MTask);
    // Start would lose the row of the previous round. The rounds also use different content, hence
    // different hashes and MIDI files, so the second cannot pass on the file of the first.
    delete item_.data();
    Start(VocalToMidi(MakeFile(add_pitch ? "b.wav" : "a.wav", add_pitch ? "b" : "a"), add_pitch));
    Analyse(R"({"file_midi": ")" + QByteArray("MThd-bytes").toBase64() +
            R"(", "pitch": [60.5, 61, 62], "consonant_dur": [0.25]})");
    ASSERT_EQ(handed.size(), 1);
    const QString midi = PathUtils::GetTaskFilePath() + "/" + hash_ + ".mid";
    EXPECT_EQ(handed[0][0].toString(), midi);
    // Arguments 2 and 4 are the lengths of the pitch and consonant arrays, three and one as in the
    // JSON. Both are 0 when no pitch was asked for, although the JSON holds the same values.
    EXPECT_EQ(handed[0][2].toInt(), add_pitch ? 3 : 0);
    EXPECT_EQ(handed[0][4].toInt(), add_pitch ? 1 : 0);
    QFile written(midi);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "MThd-bytes");
    EXPECT_EQ(cancelled_->size(), 1);
  }
}

TEST_F(MidiResultTest, AResultWithoutMidiBytesFails) {
  Start(VocalToMidi(MakeFile("a.wav", "a"), true));
  // One row takes all these results, so a failed analysis does not keep it from handling the next
  // download. The spies are new in each round, and the single failure belongs to that round's
  // JSON.
  for (const QByteArray& json : {QByteArray(R"({"pitch": []})"), QByteArray(R"({"file_midi": ""})"),
                                 QByteArray("not json")}) {
    SCOPED_TRACE(json.toStdString());
    QSignalSpy handed(&tracks_, &TrackModuleService::SnA2MTask);
    QSignalSpy failed(item_.data(), &TaskItem::TaskFail);
    Analyse(json);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), "midi文件解析失败");
    EXPECT_TRUE(handed.isEmpty());
  }
}

TEST_F(MidiResultTest, ARowClosedDuringTheAnalysisIsLeftAlone) {
  QSignalSpy handed(&tracks_, &TrackModuleService::SnA2MTask);
  Start(VocalToMidi(MakeFile("a.wav", "a"), false));
  // The result does carry MIDI data, so it is the closed row that keeps the spy empty.
  const QString file = MakeFile("result.json", R"({"file_midi": "TVRoZA=="})");
  emit hub_.SnRepDownloadSuccessByNet("http://x/r.json", file,
                                      NetworkProvider::DOWNLOAD_VOCAL_TO_MIDI_RESULT, hash_);
  // The job may be waiting, running or done by now, and its answer must not reach the deleted row.
  // The wait and the event processing still follow, to give a stray answer the chance to show.
  delete item_.data();
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  EXPECT_TRUE(handed.isEmpty());
}

}  // namespace
}  // namespace cantiva::test
