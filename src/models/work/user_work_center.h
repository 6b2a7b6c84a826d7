#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "models/database/user_work_info.h"
#include "models/rendering/work_rendering_statistics_info.h"
#include "models/work/song_write_key.h"
#include "works/bean/work.h"

namespace cantiva {

// The songs the user works on: the list of saved works from the works database, the works
// open in memory by work id, and the front work shown in the editor. Opening, saving and the
// automatic backup of every open work every 16 seconds run on the global thread pool.
//
// Threading rule (the same as Work's):
// - A Work is edited only on the user-interface thread. This centre changes an open work
//   (its id, its project path) only there, and it writes the open works, the front id and
//   the work-info list only there; mutex_ guards those three so that GetCurWork() and the
//   other lookups are safe from the rendering threads and the pool.
// - A pool task never touches a work that is open. Opening builds a new Work on the pool and
//   hands it over to the user-interface thread, which opens it. Saving and each backup take
//   a deep copy with Work::Clone() on the user-interface thread and write only that copy.
// - Records sent to the works database are copies; the database's answers are applied to
//   the list's own records on the user-interface thread.
// - Project and backup files are written whole or not at all (ProjectFileManager replaces a
//   file only once the new one is complete), and restoring a backup replaces the project only
//   after the backup has been read and checked.
class UserWorkCenter : public QObject {
  Q_OBJECT

 public:
  enum WorkOpenType : int { Existed = 0, New = 1, Template = 2, Path = 3, Restoration = 4 };

  static constexpr int kBackupIntervalSeconds = 16;
  static constexpr char kDefaultSingerId[] = "f532206c-47de-4103-9017-cbb91b3f9366";

  static UserWorkCenter* instance();

  UserWorkCenter();
  ~UserWorkCenter() override;

  // Work-info list (user-interface thread).
  void LoadUserWorkInfos(bool from_database);
  std::shared_ptr<UserWorkInfo> GetWorkInfoById(const int& id) const;
  bool IsContainsWorkByWorkInfoList(const QString& path) const;
  void DelWorkInfosByIds(const QList<int>& ids);
  void RenameWorkInfoById(const int& id, const QString& path);
  void AddWorkInfo(int work_temp_id, const QString& path);
  void UpdateWorkInfo(const std::shared_ptr<Work>& work, const std::shared_ptr<UserWorkInfo>& info);
  void SaveWorkSingers2Info(const std::shared_ptr<Work>& work,
                            const std::shared_ptr<UserWorkInfo>& info) const;
  void SortWorkInfos();
  QList<std::shared_ptr<UserWorkInfo>> work_infos() const;

  // Open works. GetCurWork() and GetFrontWorkId() may be called from any thread;
  // GetFrontWorkId() takes no lock, so a crash handler may read it. The front work is read
  // only: writing it takes the key that only the song's writers hold.
  std::shared_ptr<const Work> GetCurWork() const;
  std::shared_ptr<Work> EditableCurWork(SongWriteKey) const;
  int GetFrontWorkId() const;
  void SwitchFrontWork(int id);
  bool WorkIsUnSave(int id) const;
  QString GetWorkFilePath(int id) const;
  void OpenWork(const WorkOpenType& type, int id, const QString& path);
  // The user gave up waiting: every open started so far ends without a word once its file is
  // read, leaving the open works, the front work and the list as they are (a file opened by
  // a path new to the list keeps its new record). Opens started later are not affected.
  void CancelOpening();
  void ClearRenderingStatisticsInfo();
  WorkRenderingStatisticsInfo rendering_statistics() const;

  // Saving and backup.
  void SaveWork2File(int id, const QString& path, bool is_save_as);
  void GetWorkBackupPath(int id, QString& path) const;
  // Whether the backup of |id| is worth restoring: it exists and holds edits that its listed
  // project file does not (BackupHoldsUnsavedEdits).
  bool IsHasCrashWork(int id) const;
  bool HasBackupTimer(int id) const;

  // Edits not yet in the project file (user-interface thread). The song's writers report every
  // edit of the front work; a save clears them once the edits it wrote are all there were.
  // Only a work with such edits is backed up, so an untouched or fully saved work leaves no
  // backup behind that could later be offered over its project.
  void MarkFrontWorkEdited();
  bool HasUnsavedEdits(int id) const;
  // The id of the backup that holds edits not saved anywhere (0 when none): set once a backup
  // of the front work's unsaved edits is on disk, cleared when those edits are saved or the
  // work is closed. SnUnsavedBackupChanged follows each change. User-interface thread.
  int unsaved_backup_id() const { return unsaved_backup_.backup_id; }

  // The one place that sets how often open works are backed up; tests shorten it.
  std::chrono::milliseconds backup_interval() const { return backup_interval_; }
  void set_backup_interval(std::chrono::milliseconds interval) { backup_interval_ = interval; }

  // A new empty work with the preferences' tempo, key and time signature (any thread).
  static std::shared_ptr<Work> CreateEmptyWork();
  // Reads a song file through OpenSongFile, lyric tables first; null (and a warning) when it
  // cannot be read, with the reader's reason in |reason| when given (empty when the reader
  // named none). Blocks: pool threads only.
  static std::shared_ptr<Work> ParseWorkFile(const QString& path, QString* reason = nullptr);

 signals:
  void SnLoadUserWorkInfosSuccessByWorkCenter(
      const QList<std::shared_ptr<UserWorkInfo>>& user_work_list);
  void SnAddNewWorkInfoByWorkCenter(int work_id, const std::shared_ptr<UserWorkInfo>& new_work);
  void SnWorkModifyTimeChanged();
  void SnOpenWorkSuccessByWorkCenter(int work_id, const std::shared_ptr<Work>& work_ptr,
                                     bool is_opened = false);
  void SnOpenWorkFailByWorkCenter(const QString& work_path, const QString& tips);
  void SnSaveWork2FileSuccessByWorkCenter(bool is_save_as);
  void SnSaveWork2FileFailByWorkCenter(const QString& file_path, const QString& tips,
                                       bool is_save_as);
  void SnRemoveWorkAutoBackupByWorkCenter(int work_id, bool is_remove);
  void SnUnsavedBackupChanged(int backup_id);

 public slots:
  void SlLoadUserWorkInfosSuccess(QList<std::shared_ptr<UserWorkInfo>> user_work_info_list);
  void SlInsertWorkInfoSuccess(int new_id, int work_temp_id,
                               const std::shared_ptr<UserWorkInfo>& work_info_ptr);
  void SlInsertWorkInfoFail(int work_temp_id, const std::shared_ptr<UserWorkInfo>& work_info_ptr);
  void SlStartWorkAutoBackup(int work_id, const std::shared_ptr<Work>& work_ptr);
  void SlCloseWorkById(int id, bool is_remove = true);

 private:
  // Each open is numbered; the number goes with it to where its outcome is reported.
  using OpenTicket = int;
  // Pool side of opening: each reads files and hands the result to the user-interface thread.
  void OpenExistedWork(int id, const QString& path, OpenTicket ticket);
  void OpenNewWork(int, const QString&, OpenTicket ticket);
  void OpenTemplateWork(int, const QString& path, OpenTicket ticket);
  void OpenPathWork(int, const QString& path, OpenTicket ticket);
  void OpenRestorationWork(int id, const QString&, OpenTicket ticket);
  std::shared_ptr<Work> FrontWork() const;
  // User-interface side. A work restored from a backup without a project file exists only in
  // that backup: it opens with unsaved edits, and the backup holds them.
  void AddOpenedWork(int id, const std::shared_ptr<Work>& work, bool only_in_backup = false);
  // Moves an open work, its backup timer and the front id from one id to another.
  void RekeyOpenWork(int old_id, int new_id);
  void BackUp(const std::shared_ptr<Work>& work);
  void FinishSave(const std::shared_ptr<Work>& work, int id, const QString& path, bool is_save_as,
                  bool first_save, bool written, quint64 edits_written);
  // A backup of |work| holding its first |edits| edits is on disk under |backup_id|.
  void BackedUp(int backup_id, const std::shared_ptr<const Work>& work, quint64 edits);
  void SetUnsavedBackup(int backup_id, const std::shared_ptr<const Work>& work, quint64 edits);

  void RunOnUiThread(std::function<void()> task);
  // Runs an open's outcome on the user-interface thread unless the open was cancelled by then.
  void RunOpenOutcome(OpenTicket ticket, std::function<void()> task);
  // Emits the open failure on the user-interface thread, whichever thread finds it.
  void ReportOpenFailure(const QString& path, const QString& tips, OpenTicket ticket);
  std::shared_ptr<UserWorkInfo> FindListedRecordByPath(const QString& path) const;
  // The project file of the listed record |id|; empty when no record has it.
  QString ListedProjectPath(int id) const;
  static int NewTemporaryId();

  mutable std::mutex mutex_;
  QList<std::shared_ptr<UserWorkInfo>> work_infos_;
  QMap<int, std::shared_ptr<Work>> open_works_;
  // Written under mutex_, read without it.
  std::atomic<int> front_work_id_{-1};
  // User-interface thread only.
  QMap<int, std::shared_ptr<QTimer>> backup_timers_;
  // Per open work: how many edits were made, and how many of them its project file holds.
  struct EditCounts {
    quint64 made = 0;
    quint64 saved = 0;
  };
  QMap<int, EditCounts> edit_counts_;
  // The backup file's id stays the one it was written under when a save re-keys the work.
  struct UnsavedBackup {
    int backup_id = 0;
    std::weak_ptr<const Work> work;
    quint64 edits = 0;
  };
  UnsavedBackup unsaved_backup_;
  std::chrono::milliseconds backup_interval_{kBackupIntervalSeconds * 1000};
  WorkRenderingStatisticsInfo rendering_statistics_;
  // The last open started and the last one cancelled (all before it are too).
  std::atomic<OpenTicket> last_open_{0};
  std::atomic<OpenTicket> last_cancelled_open_{0};
  // User-interface thread only: the opens of paths new to the list, waiting for their record.
  QMap<QString, OpenTicket> path_opens_;
  // Copies sent to the database's insert, mapped to the list's records they stand for.
  QMap<const UserWorkInfo*, std::shared_ptr<UserWorkInfo>> pending_inserts_;
  // Saves and backups are written one at a time in the order they were asked for, so a
  // slower earlier save can never overwrite a later one's file.
  QThreadPool file_writes_;
};

}  // namespace cantiva
