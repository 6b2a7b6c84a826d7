/*
 * Sets up what the cloud task tests share. The constructor turns the hub's outgoing requests into
 * entries of three lists, so a test can read what a task asked for and answer by emitting the
 * hub's reply signals itself. The helpers supply input files, the two kinds of task model and the
 * toast messages shown.
 */
#include "task_fixture.h"

#include <QFile>

#include "util/path_utils.h"

namespace cantiva::test {

TaskTest::TaskTest() {
  QObject::connect(
      &hub_, &ModelProvider::SnReqCheckTaskStatus, &hub_,
      [this](const QString& hash, bool is_first, const QString& task, const QString& format) {
        queries_.append({hash, is_first, task, format});
      });
  // The type is kept as an int, since uploads and downloads have different enums; compare an entry
  // with the enum of its own direction.
  QObject::connect(&hub_, &ModelProvider::SnReqUploadFileByNet, &hub_,
                   [this](const QString& url, const QString& path,
                          NetworkProvider::UPLOAD_TYPE type, const QString& hash) {
                     uploads_.append({url, path, type, hash});
                   });
  QObject::connect(&hub_, &ModelProvider::SnReqDownloadFileByNet, &hub_,
                   [this](const QString& url, const QString& path,
                          NetworkProvider::DOWNLOAD_TYPE type, const QString& hash) {
                     downloads_.append({url, path, type, hash});
                   });
}

// WriteOnly truncates, so a repeated name replaces the content. QFile flushes and closes on
// leaving the scope, before a task reads the file.
QString TaskTest::MakeFile(const QString& name, const QByteArray& content) {
  const QString path = dir_.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return path;
}

// 30 s gives a retry limit of 4. For another limit, set the duration before the task starts.
std::shared_ptr<TaskModel> TaskTest::Separation(const QString& path, const QString& folder) {
  auto model =
      std::make_shared<TaskModel>("wavsplit", path, folder, "wav", QString(), true, nullptr);
  model->setDuration(30.0f);
  return model;
}

std::shared_ptr<TaskModel> TaskTest::VocalToMidi(const QString& path, bool add_pitch) {
  auto model = std::make_shared<TaskModel>("wav2midi", path, QString(), QString(), QString(),
                                           add_pitch, nullptr);
  model->setDuration(30.0f);
  return model;
}

// Equal messages in a row are returned once. The clock is shared with the tasks, so a pending poll
// may fire while the toasts run.
QStringList TaskTest::DrainToasts() {
  const auto* text = toast_.findChild<QLabel*>("content_text");
  QStringList shown;
  // Each message stays a few seconds; the next queued one follows.
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    if (!text->text().isEmpty() && (shown.isEmpty() || shown.last() != text->text()))
      shown.append(text->text());
    clock_.Advance(CvToast::kLongDisplayMs + 3 * CvToast::kFadeMs);
  }
  return shown;
}

QString TaskTest::Md5(const QString& path) { return PathUtils::GetFileMd5(path); }

}  // namespace cantiva::test
