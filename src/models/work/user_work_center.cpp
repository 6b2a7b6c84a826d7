/*
 * Keeps the list of known works and the works now open, and carries an open from request to front
 * work. OpenWork numbers the request and reads the file on a pool thread; the outcome returns to
 * this object's thread, where it is dropped if cancelled, or else AddOpenedWork registers the
 * work, puts it in front and announces it. Bringing another work to the front closes the previous
 * one through a signal this object also listens to. mutex_ guards the list, its records and the
 * open works, which pool threads read too; signals are emitted after it is released.
 */
#include "models/work/user_work_center.h"

#include <QDateTime>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <QUuid>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/piano_module_service.h"
#include "models/util/model_log.h"
#include "util/single_instance.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/singer_center.h"
#include "works/bean/temp_work_center.h"
#include "works/bean/track/sing_track.h"
#include "works/project/song_file_opener.h"

namespace cantiva {

namespace {

// Ticks, as UpdateWorkInfo's use of TickToSeconds on the duration shows. The loop end and the
// pattern length both stay below this duration.
constexpr int kEmptyWorkDuration = 115200;
constexpr int kEmptyWorkLoopEnd = 7680;
constexpr int kEmptyWorkPatternLength = 21120;

// The user is told why the reader refused the file, not only the log.
QString WithReason(const QString& tips, const QString& reason) {
  return reason.isEmpty() ? tips : tips + "（" + reason + "）";
}

QString OpenFailedTips(const QString& path, const QString& reason = QString()) {
  return WithReason("打开工程失败，请重试：" + path, reason);
}

}  // namespace

UserWorkCenter* UserWorkCenter::instance() { return SingleInstance<UserWorkCenter>::Get(); }

UserWorkCenter::UserWorkCenter() {
  // With one thread, two tasks of this pool cannot run at the same time.
  file_writes_.setMaxThreadCount(1);
  // Qt needs the type registered to carry it through a queued connection.
  qRegisterMetaType<std::shared_ptr<Work>>("std::shared_ptr<Work>");
  ModelProvider* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnRepGetUserWorksSuccessByDB, this,
          &UserWorkCenter::SlLoadUserWorkInfosSuccess);
  connect(hub, &ModelProvider::SnRepInsertWorkInfoSuccessByDb, this,
          &UserWorkCenter::SlInsertWorkInfoSuccess);
  connect(hub, &ModelProvider::SnRepInsertWorkInfoFailByDb, this,
          &UserWorkCenter::SlInsertWorkInfoFail);
  connect(this, &UserWorkCenter::SnOpenWorkSuccessByWorkCenter, this,
          &UserWorkCenter::SlStartWorkAutoBackup);
  // SwitchFrontWork relies on this connection: its signal is what closes the work that leaves the
  // front.
  connect(this, &UserWorkCenter::SnRemoveWorkAutoBackupByWorkCenter, this,
          &UserWorkCenter::SlCloseWorkById);
}

UserWorkCenter::~UserWorkCenter() {
  // Passing false only stops the backup timers; open_works_ itself is not changed by these calls.
  for (int id : open_works_.keys()) SlCloseWorkById(id, false);
}

// Runs the task at once on this object's own thread, otherwise queues it to that thread's event
// loop. A caller on a pool thread must therefore not count on the task having run when this
// returns, and the task has to capture what it needs by value.
void UserWorkCenter::RunOnUiThread(std::function<void()> task) {
  if (QThread::currentThread() == thread()) {
    task();
    return;
  }
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

// The ticket is compared when the task runs, not when it is queued, so a cancel that arrives in
// between still counts. If tickets 3 and 4 are under way and CancelOpening sets the mark to 4,
// both outcomes are dropped, while the next open gets 5 and goes through.
void UserWorkCenter::RunOpenOutcome(OpenTicket ticket, std::function<void()> task) {
  RunOnUiThread([this, ticket, task = std::move(task)] {
    if (ticket > last_cancelled_open_) task();
  });
}

// Goes through the ticket check as well, so a cancelled open reports no failure.
void UserWorkCenter::ReportOpenFailure(const QString& path, const QString& tips,
                                       OpenTicket ticket) {
  RunOpenOutcome(ticket, [this, path, tips] { emit SnOpenWorkFailByWorkCenter(path, tips); });
}

// Takes 32 random bits as a signed number and drops the sign: 0xFFFFFFFE reads as -2 and gives 2.
// INT_MIN has no positive counterpart, so std::abs on it would be undefined. The result is not
// negative and so cannot be mistaken for -1, which stands for no work or no row id.
int UserWorkCenter::NewTemporaryId() {
  const int value = static_cast<int>(QUuid::createUuid().data1);
  return value == INT_MIN ? INT_MAX : std::abs(value);
}

// ---- Work-info list -----------------------------------------------------------------

QList<std::shared_ptr<UserWorkInfo>> UserWorkCenter::work_infos() const {
  std::lock_guard lock(mutex_);
  return work_infos_;
}

// The database is asked only while the list is empty; its answer arrives in
// SlLoadUserWorkInfosSuccess, which emits the same signal. Otherwise the list in memory is sent at
// once, even if it is empty.
void UserWorkCenter::LoadUserWorkInfos(bool from_database) {
  const QList<std::shared_ptr<UserWorkInfo>> list = work_infos();
  if (from_database && list.isEmpty()) {
    emit ModelProvider::instance()->SnReqGetUserWorkInfoListByDB();
    return;
  }
  emit SnLoadUserWorkInfosSuccessByWorkCenter(list);
}

void UserWorkCenter::SlLoadUserWorkInfosSuccess(
    QList<std::shared_ptr<UserWorkInfo>> user_work_info_list) {
  {
    std::lock_guard lock(mutex_);
    work_infos_ = user_work_info_list;
  }
  emit SnLoadUserWorkInfosSuccessByWorkCenter(user_work_info_list);
}

// Returns the shared record itself, not a copy, or null for an unknown id. The lock ends with this
// call, so callers take mutex_ again before they touch the record's fields.
std::shared_ptr<UserWorkInfo> UserWorkCenter::GetWorkInfoById(const int& id) const {
  std::lock_guard lock(mutex_);
  for (const auto& record : work_infos_) {
    if (record->GetId() == id) return record;
  }
  return nullptr;
}

// Compares the path text exactly and, unlike FindListedRecordByPath, also counts records that are
// still waiting for their row id.
bool UserWorkCenter::IsContainsWorkByWorkInfoList(const QString& path) const {
  std::lock_guard lock(mutex_);
  return std::any_of(work_infos_.begin(), work_infos_.end(),
                     [&](const auto& record) { return record->GetPath() == path; });
}

// Records still waiting for their row id (-1) are never taken as listed works.
std::shared_ptr<UserWorkInfo> UserWorkCenter::FindListedRecordByPath(const QString& path) const {
  std::lock_guard lock(mutex_);
  for (const auto& record : work_infos_) {
    if (record->GetId() != -1 && record->GetPath() == path) return record;
  }
  return nullptr;
}

// An id that is not in the list is skipped here but still passed on to the database with the
// others.
void UserWorkCenter::DelWorkInfosByIds(const QList<int>& ids) {
  {
    std::lock_guard lock(mutex_);
    for (int id : ids) {
      auto found = std::find_if(work_infos_.begin(), work_infos_.end(),
                                [id](const auto& record) { return record->GetId() == id; });
      if (found != work_infos_.end()) work_infos_.erase(found);
    }
  }
  emit ModelProvider::instance()->SnReqDeleteUserWorkInfoListByDB(ids);
}

void UserWorkCenter::RenameWorkInfoById(const int& id, const QString& path) {
  std::shared_ptr<UserWorkInfo> record = GetWorkInfoById(id);
  if (!record) return;
  {
    // Pool threads read the path under this mutex in OpenExistedWork, so it must not change
    // outside it.
    std::lock_guard lock(mutex_);
    record->SetPath(path);
  }
  emit ModelProvider::instance()->SnReqUpdateUserWorkInfoPathByDB(id, path);
}

// Makes two objects: one stays in the list under mutex_, and a copy goes to the database side,
// which can then read it without the lock. The reply hands the copy back, and pending_inserts_
// finds the listed record by the copy's address. That entry is made before the signal, so even an
// immediate reply finds it.
void UserWorkCenter::AddWorkInfo(int work_temp_id, const QString& path) {
  auto record = std::make_shared<UserWorkInfo>();
  record->SetPath(path);
  record->SetOperateTime(QDateTime::currentDateTime());
  auto sent = std::make_shared<UserWorkInfo>(*record);
  {
    std::lock_guard lock(mutex_);
    work_infos_.append(record);
    pending_inserts_.insert(sent.get(), record);
  }
  emit ModelProvider::instance()->SnReqInsertWorkInfoByDB(work_temp_id, sent);
}

// Collects each singer name once, in track order, so two tracks with the same singer give one
// name. Tracks whose singer is not in the catalogue add nothing. UpdateWorkInfo calls this with
// mutex_ held, because it writes to a listed record.
void UserWorkCenter::SaveWorkSingers2Info(const std::shared_ptr<Work>& work,
                                          const std::shared_ptr<UserWorkInfo>& info) const {
  QStringList names;
  for (const auto& track : work->GetAllSingTrack()) {
    const auto sing_track = std::dynamic_pointer_cast<SingTrack>(track);
    if (!sing_track) continue;
    const auto singer = SingerCenter::instance()->GetSingerById(sing_track->singer_id());
    if (!singer || names.contains(singer->getName(), Qt::CaseSensitive)) continue;
    names.append(singer->getName());
  }
  info->setSingers(names);
}

// Newest first. Takes mutex_ itself, which is why UpdateWorkInfo ends its own locked block before
// calling it.
void UserWorkCenter::SortWorkInfos() {
  std::lock_guard lock(mutex_);
  std::sort(work_infos_.begin(), work_infos_.end(),
            [](const auto& a, const auto& b) { return a->GetOperateTime() > b->GetOperateTime(); });
}

// Refreshes the record from the work and stamps it with the current time before sorting, which
// moves it towards the top. The database gets a copy taken under the lock, so later changes to the
// listed record do not reach what was sent.
void UserWorkCenter::UpdateWorkInfo(const std::shared_ptr<Work>& work,
                                    const std::shared_ptr<UserWorkInfo>& info) {
  {
    std::lock_guard lock(mutex_);
    // The cast drops the fraction: 59.9 seconds are stored as 59.
    info->SetDuration(static_cast<int>(work->TickToSeconds(work->duration())));
    SaveWorkSingers2Info(work, info);
    info->SetOperateTime(QDateTime::currentDateTime());
  }
  SortWorkInfos();
  std::shared_ptr<UserWorkInfo> sent;
  {
    std::lock_guard lock(mutex_);
    sent = std::make_shared<UserWorkInfo>(*info);
  }
  emit ModelProvider::instance()->SnReqUpdateUserWorkInfoByDB(sent);
  emit SnWorkModifyTimeChanged();
}

// Finishes an insert in one of two ways. A temporary id of -1, as OpenPathWork passes, or one
// equal to the row id means that the file still has to be read and opened. Any other id names a
// work that is already open under it, which only has to move to its row id.
void UserWorkCenter::SlInsertWorkInfoSuccess(int new_id, int work_temp_id,
                                             const std::shared_ptr<UserWorkInfo>& work_info_ptr) {
  std::shared_ptr<UserWorkInfo> record;
  {
    std::lock_guard lock(mutex_);
    record = pending_inserts_.take(work_info_ptr.get());
    if (record) record->SetId(new_id);
  }
  // A reply with no pending entry is served with the record it brought.
  if (!record) record = work_info_ptr;
  QString path;
  {
    std::lock_guard lock(mutex_);
    path = record->GetPath();
  }
  const bool opened_by_path = work_temp_id == -1 || work_temp_id == new_id;
  if (opened_by_path) {
    // An insert no open is waiting for counts as started now.
    const OpenTicket ticket = path_opens_.contains(path) ? path_opens_.take(path) : ++last_open_;
    // The file is read on the pool; the listed work opens back here.
    QThreadPool::globalInstance()->start([this, new_id, record, path, ticket] {
      QString reason;
      const std::shared_ptr<Work> work = ParseWorkFile(path, &reason);
      // The ticket governs only the opening: a cancelled open leaves the record in the list with
      // its row id.
      RunOpenOutcome(ticket, [this, new_id, record, path, work, reason] {
        if (!work) {
          emit SnOpenWorkFailByWorkCenter(path, OpenFailedTips(path, reason));
          return;
        }
        work->SetId(new_id);
        // Runs before the work is announced, so listeners find the record's duration, singers and
        // time up to date.
        UpdateWorkInfo(work, record);
        AddOpenedWork(new_id, work);
        emit SnAddNewWorkInfoByWorkCenter(new_id, record);
      });
    });
    return;
  }
  std::shared_ptr<Work> work;
  {
    std::lock_guard lock(mutex_);
    work = open_works_.value(work_temp_id);
  }
  // The work may have been closed while the database was inserting its row.
  if (!work) {
    emit SnOpenWorkFailByWorkCenter(path, OpenFailedTips(path));
    return;
  }
  // The work keeps its object and its place in front; only the id changes, so nothing is read from
  // disk again.
  work->SetId(new_id);
  RekeyOpenWork(work_temp_id, new_id);
  UpdateWorkInfo(work, record);
}

// A failed insert takes its record out of the list again, so that no later save or open can
// pick up a record without a row id; the work itself stays open and in front.
void UserWorkCenter::SlInsertWorkInfoFail(int, const std::shared_ptr<UserWorkInfo>& work_info_ptr) {
  {
    std::lock_guard lock(mutex_);
    // The ticket kept for the path goes too; otherwise a later insert of the same path would take
    // this old one, which may already be cancelled.
    const std::shared_ptr<UserWorkInfo> record = pending_inserts_.take(work_info_ptr.get());
    work_infos_.removeOne(record ? record : work_info_ptr);
    path_opens_.remove((record ? record : work_info_ptr)->GetPath());
  }
  emit SnOpenWorkFailByWorkCenter(QString(), "保存工程失败");
}

// ---- Open works ---------------------------------------------------------------------

std::shared_ptr<const Work> UserWorkCenter::GetCurWork() const { return FrontWork(); }

// Returns the same object as GetCurWork but not const; the key parameter limits the callers to the
// classes that can make a SongWriteKey.
std::shared_ptr<Work> UserWorkCenter::EditableCurWork(SongWriteKey) const { return FrontWork(); }

// Null when no open work has the front id. The returned pointer keeps the work alive even if it is
// closed meanwhile.
std::shared_ptr<Work> UserWorkCenter::FrontWork() const {
  std::lock_guard lock(mutex_);
  return open_works_.value(front_work_id_);
}

int UserWorkCenter::GetFrontWorkId() const { return front_work_id_.load(); }

// Makes the work the front one and thereby closes the previous: the signal reaches SlCloseWorkById
// with true. The new id is stored first, so that listeners already see the new front work. The
// early return matters, since without it switching to the work already in front would close that
// work.
void UserWorkCenter::SwitchFrontWork(int id) {
  int previous;
  {
    std::lock_guard lock(mutex_);
    previous = front_work_id_;
    if (id == previous) return;
    front_work_id_ = id;
  }
  if (previous != -1) emit SnRemoveWorkAutoBackupByWorkCenter(previous, true);
}

// Tells whether the work has no project file yet, not whether it has pending edits; an id that is
// not open gives false.
bool UserWorkCenter::WorkIsUnSave(int id) const {
  std::lock_guard lock(mutex_);
  const std::shared_ptr<Work> work = open_works_.value(id);
  return work && work->project_file_path().isEmpty();
}

QString UserWorkCenter::GetWorkFilePath(int id) const {
  std::lock_guard lock(mutex_);
  const std::shared_ptr<Work> work = open_works_.value(id);
  return work ? work->project_file_path() : QString();
}

void UserWorkCenter::ClearRenderingStatisticsInfo() {
  std::lock_guard lock(mutex_);
  rendering_statistics_.ClearInfo();
}

WorkRenderingStatisticsInfo UserWorkCenter::rendering_statistics() const {
  std::lock_guard lock(mutex_);
  return rendering_statistics_;
}

// Registers the work before switching to it, so that FrontWork finds it as soon as the id is in
// front. A work that exists only in its backup starts with the counts {1, 0} instead of {0, 0}.
// The success signal comes last, because it starts the auto backup and may be answered by code
// that reads all of this state. Its last argument is false for a work just added and true for one
// that was already open.
void UserWorkCenter::AddOpenedWork(int id, const std::shared_ptr<Work>& work, bool only_in_backup) {
  work->SetId(id);
  {
    std::lock_guard lock(mutex_);
    open_works_.insert(id, work);
  }
  const EditCounts counts{only_in_backup ? 1u : 0u, 0};
  edit_counts_.insert(id, counts);
  SwitchFrontWork(id);
  if (only_in_backup) SetUnsavedBackup(id, work, counts.made);
  emit SnOpenWorkSuccessByWorkCenter(id, work, false);
}

// Moves the work, its backup timer and its edit counts to the new id together; one left behind
// could no longer be found through the new id. If the work is in front, the front id is changed
// directly, as SwitchFrontWork would announce the old id as closed. If it is not, it is brought to
// the front, which closes the work that was there.
void UserWorkCenter::RekeyOpenWork(int old_id, int new_id) {
  if (old_id == new_id) return;
  bool was_front;
  {
    std::lock_guard lock(mutex_);
    const std::shared_ptr<Work> work = open_works_.take(old_id);
    if (work) open_works_.insert(new_id, work);
    was_front = front_work_id_ == old_id;
    if (was_front) front_work_id_ = new_id;
  }
  if (const std::shared_ptr<QTimer> timer = backup_timers_.take(old_id)) {
    backup_timers_.insert(new_id, timer);
  }
  if (edit_counts_.contains(old_id)) edit_counts_.insert(new_id, edit_counts_.take(old_id));
  if (!was_front) SwitchFrontWork(new_id);
}

// With is_remove false only the backup timer is stopped and the work stays open; with true its
// counts and the work itself are dropped as well. An unknown id does no harm, since taking a
// missing key yields an empty pointer.
void UserWorkCenter::SlCloseWorkById(int id, bool is_remove) {
  if (const std::shared_ptr<QTimer> timer = backup_timers_.take(id)) {
    if (timer->isActive()) timer->stop();
  }
  if (!is_remove) return;
  edit_counts_.remove(id);
  // Declared outside the locked block, so that if this is the last reference, the work is
  // destroyed after mutex_ is released.
  std::shared_ptr<const Work> closed;
  {
    std::lock_guard lock(mutex_);
    closed = open_works_.take(id);
  }
  // Closing a work leaves its edits behind on purpose (saved, or given up by the user).
  if (closed && unsaved_backup_.work.lock() == closed) SetUnsavedBackup(0, nullptr, 0);
}

// Raises the mark to the newest ticket, which cancels the opens requested so far. Reading already
// under way is not interrupted; only its outcome is discarded.
void UserWorkCenter::CancelOpening() { last_cancelled_open_ = last_open_.load(); }

void UserWorkCenter::OpenWork(const WorkOpenType& type, int id, const QString& path) {
  emit PianoModuleService::instance()->SwitchPattern(nullptr, nullptr);
  // Taken here and not on the pool, so tickets follow the order of the calls and a CancelOpening
  // right after this one covers it.
  const OpenTicket ticket = ++last_open_;
  QThreadPool::globalInstance()->start([this, type, id, path, ticket] {
    MODEL_LOG(INFO, LOG_CAT_WORK) << static_cast<int>(type) << "，" << id << "，" << path;
    switch (type) {
      case Existed:
        OpenExistedWork(id, path, ticket);
        break;
      case Template:
        OpenTemplateWork(id, path, ticket);
        break;
      case Path:
        OpenPathWork(id, path, ticket);
        break;
      case Restoration:
        OpenRestorationWork(id, path, ticket);
        break;
      case New:
      default:
        OpenNewWork(id, path, ticket);
        break;
    }
  });
}

// Returns null on a parse error and writes the reason only then, preferring the detailed text to
// the general one. The reason pointer may be null. It touches none of this object's state, so pool
// threads call it without the lock.
std::shared_ptr<Work> UserWorkCenter::ParseWorkFile(const QString& path, QString* reason) {
  WorksParseError error(WorksParseError::kNoError);
  std::shared_ptr<Work> work = OpenSongFile(path, &error);
  if (error.code() != WorksParseError::kNoError) {
    const QString text = error.detail().isEmpty() ? error.errorString() : error.detail();
    MODEL_LOG(WARNING, LOG_CAT_WORK) << "打开工程失败：" << text;
    if (reason != nullptr) *reason = text;
    return nullptr;
  }
  return work;
}

// Builds the starting song from the user's preferred tempo, key and beat, each with a default, and
// one singing track holding one pattern that starts at 0. If the default singer is not in the
// catalogue, the track is simply not given a name.
std::shared_ptr<Work> UserWorkCenter::CreateEmptyWork() {
  ModelProvider* hub = ModelProvider::instance();
  auto work = std::make_shared<Work>();
  work->AddTempo(0, static_cast<float>(hub->LocalReqGetDoubleData(
                        settings::kGroupPreferences, settings::kPreferencesBpm,
                        settings::kPreferencesBpmDefault)));
  work->AddTone(0, hub->LocalReqGetQStrData(settings::kGroupPreferences, settings::kPreferencesTone,
                                            settings::kPreferencesToneDefault));
  work->AddBeat(0,
                hub->LocalReqGetIntData(settings::kGroupPreferences, settings::kPreferencesBeatX,
                                        settings::kPreferencesBeatXDefault),
                hub->LocalReqGetIntData(settings::kGroupPreferences, settings::kPreferencesBeatY,
                                        settings::kPreferencesBeatYDefault));
  work->set_duration(kEmptyWorkDuration);
  work->master().set_volume(1.0f);
  work->set_loop_start(0);
  work->set_loop_end(kEmptyWorkLoopEnd);
  auto track = std::make_shared<SingTrack>(TempWorkCenter::instance()->GetWorkNxtColor(-1),
                                           kDefaultSingerId);
  if (const auto singer = SingerCenter::instance()->GetSingerById(kDefaultSingerId)) {
    track->set_name(singer->getName());
  }
  track->AddPattern(std::make_shared<SingPattern>(0, kEmptyWorkPatternLength));
  work->AddTrack(track);
  return work;
}

void UserWorkCenter::OpenExistedWork(int id, const QString& path, OpenTicket ticket) {
  std::shared_ptr<Work> open;
  {
    std::lock_guard lock(mutex_);
    open = open_works_.value(id);
  }
  // A work that is already open is brought to the front as it is, with the edits it holds in
  // memory; its file is not read again.
  if (open) {
    RunOpenOutcome(ticket, [this, id, open] {
      SwitchFrontWork(id);
      emit SnOpenWorkSuccessByWorkCenter(id, open, true);
    });
    return;
  }
  const std::shared_ptr<UserWorkInfo> record = GetWorkInfoById(id);
  if (!record) {
    ReportOpenFailure(path, OpenFailedTips(path), ticket);
    return;
  }
  // The record's own path is opened, not the argument, which serves only for the message when
  // there is no record. It is copied under the lock because a rename can change it.
  QString record_path;
  {
    std::lock_guard lock(mutex_);
    record_path = record->GetPath();
  }
  QString reason;
  const std::shared_ptr<Work> work = ParseWorkFile(record_path, &reason);
  if (!work) {
    ReportOpenFailure(record_path, OpenFailedTips(record_path, reason), ticket);
    return;
  }
  RunOpenOutcome(ticket, [this, id, work, record] {
    AddOpenedWork(id, work);
    UpdateWorkInfo(work, record);
  });
}

// The work gets a temporary id and no record in the list.
void UserWorkCenter::OpenNewWork(int, const QString&, OpenTicket ticket) {
  const int id = NewTemporaryId();
  const std::shared_ptr<Work> work = CreateEmptyWork();
  RunOpenOutcome(ticket, [this, id, work] { AddOpenedWork(id, work); });
}

// Opens the file's content as a new, unsaved work under a temporary id. No record is added to the
// list.
void UserWorkCenter::OpenTemplateWork(int, const QString& path, OpenTicket ticket) {
  const int id = NewTemporaryId();
  QString reason;
  const std::shared_ptr<Work> work = ParseWorkFile(path, &reason);
  if (!work) {
    ReportOpenFailure(path, WithReason("打开模版工程失败，请重试：" + path, reason), ticket);
    return;
  }
  // The template file is never overwritten: the first save asks for a path.
  work->set_project_file_path(QString());
  RunOpenOutcome(ticket, [this, id, work] { AddOpenedWork(id, work); });
}

// The order of the checks decides how a path opens. A listed path goes to OpenExistedWork even if
// it ends in ".mela"; an unlisted ".mela" file opens as a template; any other file is first given
// a record, and SlInsertWorkInfoSuccess reads it once the row id is known.
void UserWorkCenter::OpenPathWork(int, const QString& path, OpenTicket ticket) {
  if (!QFile::exists(path)) {
    ReportOpenFailure(path, "工程不存在：" + path, ticket);
    return;
  }
  if (const std::shared_ptr<UserWorkInfo> record = FindListedRecordByPath(path)) {
    OpenExistedWork(record->GetId(), path, ticket);
    return;
  }
  if (path.endsWith(".mela", Qt::CaseSensitive)) {
    OpenTemplateWork(-1, path, ticket);
    return;
  }
  // path_opens_ is not covered by the mutex here, so it is changed on this object's thread. The
  // ticket is stored before the insert is requested, because the reply looks it up by path.
  RunOnUiThread([this, path, ticket] {
    path_opens_.insert(path, ticket);
    AddWorkInfo(-1, path);
  });
}

}  // namespace cantiva
