#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "models/network/network_provider.h"
#include "view/create/cloud_task/midi_result_reader.h"

class QLabel;
class QPushButton;

namespace cantiva {

class TaskModel;
class UiTimer;

// One row of the background task list, and the task it runs: the source file is known to the
// service by the MD5 of its contents; when the service does not know it, it is uploaded; the
// service is then asked every 15 s until the task has finished (at most a retry limit that
// grows with the source's length), the results are downloaded and handed to the track view.
// Every reply of the network client carries the hash and is ignored unless it is this row's.
// A failed row stays with its retry button; a finished, cancelled or refused one asks its list
// to remove it (TaskCancel). User-interface thread; the vocal-to-MIDI result is read on the
// global thread pool from copies and comes back only while the row exists.
class TaskItem : public QWidget {
  Q_OBJECT

 public:
  // Between two status queries.
  static constexpr int kPollIntervalMs = 15000;

  TaskItem(const std::shared_ptr<TaskModel>& model, QWidget* parent);
  ~TaskItem() override;

  const QString& cur_hash() const { return hash_; }
  QString cur_path() const;
  bool is_progress() const { return in_progress_; }

  void StartTask(const QString& path);
  void Cancel();
  // Stops listening to the network client's replies.
  void DisConnect();
  void ChangeState(bool failed);
  void StartAnalysis(const QString& json_path);

 signals:
  void TaskFail(const QString& reason);
  void TaskSuccess(const QString& path);
  void TaskCancel(TaskItem* item);
  void TaskRestart();

 public slots:
  void StartUpload(const QString& hash);
  void UploadSuccess(const QString& result, const QString& hash);
  void UploadFail(const QString& message, const QString& hash);
  void StartCheck(const QString& hash);
  void CheckStatusFail(const QString& hash, const QString& message);
  void CheckStatusSuccess(const QString& hash, const QString& file_url, bool is_accompaniment);
  void DownloadSuccess(const QString& url, const QString& file, NetworkProvider::DOWNLOAD_TYPE type,
                       const QString& hash);
  void DownloadFail(const QString& url, const QString& message, NetworkProvider::DOWNLOAD_TYPE type,
                    const QString& hash);
  bool IsWave2Midi() const;

 private:
  void BuildForm();
  void InitSn();
  void OnSuccess();
  void OnFailure(const QString& reason);
  void OnCountLimit(const QString& hash);
  void OnRetry();
  void HandOverMidi();
  void SendStatusQuery(bool is_first);
  void ShowToast(const QString& text);
  // The task folder's file for this hash with |suffix| (".json", ".mid").
  QString TaskFile(const QString& suffix) const;

  QLabel* task_label_ = nullptr;
  QLabel* name_label_ = nullptr;
  QLabel* state_label_ = nullptr;
  QPushButton* retry_btn_ = nullptr;
  QLabel* time_label_ = nullptr;
  QPushButton* close_btn_ = nullptr;
  std::shared_ptr<TaskModel> model_;
  QString hash_;
  MidiResult midi_;
  bool in_progress_ = false;
  bool succeeded_ = false;
  bool download_failure_reported_ = false;
  bool accompaniment_arrived_ = false;
  bool vocals_arrived_ = false;
  QString accompaniment_path_;
  QString vocals_path_;
  bool first_start_ = true;
  int retry_limit_ = 4;
  int retry_count_ = 0;
  UiTimer* poll_timer_ = nullptr;
  QList<QMetaObject::Connection> hub_connections_;
};

}  // namespace cantiva
