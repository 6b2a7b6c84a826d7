/*
 * Drives one cloud task from a local audio file to its imported result, as a row widget. StartTask
 * hashes the file and asks for the task's status; the hub's answers lead to an upload, another
 * timed query or the downloads. A vocal-to-MIDI result is then parsed on a pool thread, while a
 * separation waits for both of its files. Each attempt ends in TaskFail, TaskSuccess or the count
 * limit. All answers arrive as hub signals, told apart by the file's hash, so the hash must be set
 * before anything is sent.
 */
#include "view/create/cloud_task/task_item.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

#include "models/hub/model_provider.h"
#include "models/module/track_module_service.h"
#include "models/network/network_settings.h"
#include "models/telemetry/log_center.h"
#include "models/telemetry/sensor_center.h"
#include "util/path_utils.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/clock/ui_timer.h"
#include "view/common/toast/cv_toast.h"
#include "view/create/cloud_task/task_kind.h"
#include "view/create/cloud_task/task_model.h"

namespace cantiva {

namespace {

constexpr char kUploadPath[] = "/utils/";

}  // namespace

TaskItem::TaskItem(const std::shared_ptr<TaskModel>& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setObjectName("TaskItem");
  poll_timer_ = UiClock::instance()->CreateTimer(this);
  poll_timer_->setSingleShot(true);
  BuildForm();
  // Comes last because it connects the timer and both buttons, which must exist by then.
  InitSn();
}

TaskItem::~TaskItem() = default;

QString TaskItem::cur_path() const { return model_->getPath(); }

bool TaskItem::IsWave2Midi() const { return task_kind::IsWave2Midi(*model_); }

void TaskItem::InitSn() {
  ModelProvider* hub = ModelProvider::instance();
  // These connections are kept so that DisConnect can cut exactly them; the ones made below stay
  // in place after it.
  hub_connections_ = {
      connect(hub, &ModelProvider::SnRepUploadFileSuccessByNet, this, &TaskItem::UploadSuccess),
      connect(hub, &ModelProvider::SnRepUploadFileFailByNet, this, &TaskItem::UploadFail),
      connect(hub, &ModelProvider::SnRepCheckTaskStatusFailByNet, this, &TaskItem::CheckStatusFail),
      connect(hub, &ModelProvider::SnRepTaskStartUpload, this, &TaskItem::StartUpload),
      connect(hub, &ModelProvider::SnRepTaskNeedCheckStatus, this, &TaskItem::StartCheck),
      connect(hub, &ModelProvider::SnRepTaskServerSuccess, this, &TaskItem::CheckStatusSuccess),
      connect(hub, &ModelProvider::SnRepDownloadFailByNet, this, &TaskItem::DownloadFail),
      connect(hub, &ModelProvider::SnRepDownloadSuccessByNet, this, &TaskItem::DownloadSuccess),
  };
  connect(hub, &ModelProvider::SnRepTaskCountLimit, this, &TaskItem::OnCountLimit);
  connect(this, &TaskItem::TaskFail, this, &TaskItem::OnFailure);
  connect(this, &TaskItem::TaskSuccess, this, &TaskItem::OnSuccess);
  connect(close_btn_, &QPushButton::clicked, this, &TaskItem::Cancel);
  connect(retry_btn_, &QPushButton::clicked, this, &TaskItem::OnRetry);
  connect(poll_timer_, &UiTimer::timeout, this, [this] { SendStatusQuery(false); });
}

void TaskItem::DisConnect() {
  for (const QMetaObject::Connection& connection : hub_connections_) disconnect(connection);
  hub_connections_.clear();
}

void TaskItem::StartTask(const QString& path) {
  ChangeState(false);
  model_->setPath(path);
  // The MD5 of the content names the task, both in the requests and in the names of its files. It
  // is taken anew at every start, so a file edited before a retry counts as another task.
  hash_ = PathUtils::GetFileMd5(path);
  in_progress_ = true;
  succeeded_ = false;
  download_failure_reported_ = false;
  // Without these resets a retry could pair one new download with a file left from the attempt
  // before and report success too early.
  accompaniment_arrived_ = false;
  vocals_arrived_ = false;
  accompaniment_path_.clear();
  vocals_path_.clear();
  retry_count_ = 0;
  qDebug().noquote() << "task start task check status: " + hash_;
  SendStatusQuery(true);
  // Emitted from the second start on, so the first one is not taken for a restart.
  if (!first_start_) emit TaskRestart();
  first_start_ = false;
}

// |is_first| is true only for the query StartTask sends; those sent by the poll timer pass false.
void TaskItem::SendStatusQuery(bool is_first) {
  emit ModelProvider::instance()->SnReqCheckTaskStatus(hash_, is_first, model_->getTask(),
                                                       model_->getFormat());
}

void TaskItem::StartUpload(const QString& hash) {
  // The hub's signals reach every connected row, so each handler first drops answers that carry
  // another task's hash.
  if (hash != hash_) return;
  qDebug().noquote() << "task start upload: " + hash;
  const QString configured = LogCenter::instance()->getA2MUrl();
  const QString address =
      configured.isEmpty() ? NetworkSettings::AppServiceUrl() + kUploadPath : configured;
  // A configured address replaces the default one as a whole; kUploadPath is added only to the app
  // service's address.
  emit ModelProvider::instance()->SnReqUploadFileByNet(address, model_->getPath(),
                                                       task_kind::UploadType(*model_), hash);
}

void TaskItem::UploadSuccess(const QString&, const QString& hash) {
  if (hash != hash_) return;
  qDebug().noquote() << "task upload success: " + hash;
  // Goes through StartCheck, so the first query after an upload also waits one interval and counts
  // towards the limit.
  StartCheck(hash);
}

void TaskItem::UploadFail(const QString&, const QString& hash) {
  if (hash != hash_) return;
  qDebug().noquote() << "task upload fail.";
  emit TaskFail(tr("上传文件失败"));
}

void TaskItem::CheckStatusFail(const QString& hash, const QString&) {
  if (hash != hash_) return;
  emit TaskFail(tr("检查状态失败"));
}

void TaskItem::StartCheck(const QString& hash) {
  if (hash != hash_) return;
  ++retry_count_;
  qDebug().noquote() << "task start check：" + hash << " retry cur: " << retry_count_
                     << " retry count: " << retry_limit_;
  // The count goes up before the test: with a limit of 3, the first three calls each start the
  // timer and the fourth fails the task.
  if (retry_count_ > retry_limit_) {
    qDebug().noquote() << "task retry count: " << retry_count_;
    emit TaskFail(tr("超过最大重试次数"));
    return;
  }
  // The timer fires once, and only another answer asking for a check starts it again. A slow
  // server therefore never has polls piling up from this timer.
  poll_timer_->start(kPollIntervalMs);
}

void TaskItem::CheckStatusSuccess(const QString& hash, const QString& file_url,
                                  bool is_accompaniment) {
  if (hash != hash_) return;
  qDebug().noquote() << "task server success: " + file_url;
  ModelProvider* hub = ModelProvider::instance();
  if (IsWave2Midi()) {
    emit hub->SnReqDownloadFileByNet(file_url, TaskFile(".json"),
                                     NetworkProvider::DOWNLOAD_VOCAL_TO_MIDI_RESULT, hash);
    return;
  }
  // A separation yields two files, each announced by its own signal; |is_accompaniment| selects
  // both the target path and the type by which DownloadSuccess tells them apart.
  emit hub->SnReqDownloadFileByNet(file_url, task_kind::SeparationTarget(*model_, is_accompaniment),
                                   is_accompaniment ? NetworkProvider::DOWNLOAD_SPLIT_ACCOMPANIMENT
                                                    : NetworkProvider::DOWNLOAD_SPLIT_VOCALS,
                                   hash);
}

void TaskItem::DownloadFail(const QString&, const QString&, NetworkProvider::DOWNLOAD_TYPE type,
                            const QString& hash) {
  if (hash != hash_ || download_failure_reported_) return;
  const bool separation_file = type == NetworkProvider::DOWNLOAD_SPLIT_ACCOMPANIMENT ||
                               type == NetworkProvider::DOWNLOAD_SPLIT_VOCALS;
  // Both files of a separation can fail. The flag lets only the first failure through, so the user
  // gets one message and one result is sent; StartTask clears it.
  if (!IsWave2Midi() && separation_file) download_failure_reported_ = true;
  emit TaskFail(tr("文件下载失败"));
}

void TaskItem::DownloadSuccess(const QString&, const QString& file,
                               NetworkProvider::DOWNLOAD_TYPE type, const QString& hash) {
  if (hash != hash_) return;
  qDebug().noquote() << "task file download success: " + hash << " path: " << file;
  if (IsWave2Midi()) {
    if (type == NetworkProvider::DOWNLOAD_VOCAL_TO_MIDI_RESULT) StartAnalysis(file);
    return;
  }
  if (type == NetworkProvider::DOWNLOAD_SPLIT_VOCALS) {
    vocals_path_ = file;
    vocals_arrived_ = true;
  } else if (type == NetworkProvider::DOWNLOAD_SPLIT_ACCOMPANIMENT) {
    accompaniment_path_ = file;
    accompaniment_arrived_ = true;
  }
  // The files may arrive in either order. The signal carries whichever came last, but OnSuccess
  // takes both from the stored paths.
  if (vocals_arrived_ && accompaniment_arrived_) emit TaskSuccess(file);
}

void TaskItem::StartAnalysis(const QString& json_path) {
  // The job reads copies only; its answer is dropped with the watcher when the row goes first.
  auto* watcher = new QFutureWatcher<MidiResult>(this);
  connect(watcher, &QFutureWatcher<MidiResult>::finished, this, [this, watcher] {
    MidiResult result = watcher->result();
    watcher->deleteLater();
    if (!result.ok) {
      emit TaskFail(tr("midi文件解析失败"));
      return;
    }
    // Moved into the row before the signal, because HandOverMidi passes on pointers into midi_ and
    // not into the local result.
    midi_ = std::move(result);
    qDebug().noquote() << "task midi success: " + midi_.midi_path;
    emit TaskSuccess(midi_.midi_path);
  });
  // Set only after finished is connected, so a job that ends at once is not missed.
  watcher->setFuture(
      QtConcurrent::run(&ReadMidiResult, json_path, TaskFile(".mid"), model_->isAddPitch()));
}

QString TaskItem::TaskFile(const QString& suffix) const {
  return PathUtils::FileInFolder(PathUtils::GetTaskFilePath(), hash_ + suffix);
}

void TaskItem::ShowToast(const QString& text) {
  CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, text);
}

void TaskItem::OnSuccess() {
  in_progress_ = false;
  succeeded_ = true;
  SensorCenter::instance()->SendTaskResult(task_kind::AnalyticsName(*model_), true, QString());
  if (IsWave2Midi()) {
    ShowToast(tr("转换完成： ") + model_->getPath());
    HandOverMidi();
  } else {
    ShowToast(tr("分离完成： ") + model_->getPath());
    TrackModuleService* tracks = TrackModuleService::instance();
    if (!vocals_path_.isEmpty()) emit tracks->SnWaveSplit(vocals_path_);
    if (!accompaniment_path_.isEmpty()) emit tracks->SnWaveSplit(accompaniment_path_);
  }
  // Ends the row after the results are handed over, since whoever receives TaskCancel may dispose
  // of the row.
  Cancel();
}

void TaskItem::HandOverMidi() {
  // The pointers lead into midi_'s own vectors and hold only while the row lives and midi_ is not
  // replaced, so a receiver that needs the numbers later has to copy them. Without a pitch request
  // both counts are 0 and the pointers must not be read.
  emit TrackModuleService::instance()->SnA2MTask(
      midi_.midi_path, midi_.pitch.data(), static_cast<int>(midi_.pitch.size()),
      midi_.consonant_durations.data(), static_cast<int>(midi_.consonant_durations.size()),
      model_->getAudioPattern());
}

void TaskItem::OnFailure(const QString& reason) {
  in_progress_ = false;
  succeeded_ = false;
  // A poll still waiting would otherwise send a query for a task already reported as failed.
  poll_timer_->stop();
  SensorCenter::instance()->SendTaskResult(task_kind::AnalyticsName(*model_), false, reason);
  ShowToast(tr("任务失败： ") + reason);
  ChangeState(true);
}

void TaskItem::OnCountLimit(const QString& hash) {
  if (hash != hash_) return;
  ShowToast(tr("任务已取消：超出当日限制次数"));
  Cancel();
}

void TaskItem::OnRetry() {
  if (succeeded_) {
    HandOverMidi();
    Cancel();
    return;
  }
  // Starts over from the status query with a fresh hash and a full retry count, not from the step
  // that failed.
  StartTask(model_->getPath());
}

// Also the normal end after a success or a reached count limit, so TaskCancel means that the row
// is done, not that the user gave up. Nothing is sent to the hub: the row stops polling and no
// longer hears the answers that its task still brings.
void TaskItem::Cancel() {
  qDebug().noquote() << "task task cancel: " + hash_;
  poll_timer_->stop();
  DisConnect();
  emit TaskCancel(this);
}

}  // namespace cantiva
