#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <optional>

#include "analytics/properties_node.h"

namespace cantiva {

// The process-wide analytics centre: configures the analytics kit once (Init), offers one
// operation per event and decides when the kit's queue is flushed. Turned off by the setting
// "crash_with_log"/"cl_need_sensor_flush": then every operation does nothing and the exit
// handshake completes at once. Tests install a stand-in with ScopedInstanceOverride.
class SensorCenter : public QObject {
  Q_OBJECT

 public:
  // The tenth event of the "later" kind flushes the queue.
  static constexpr int kLaterFlushEvery = 10;
  // One "draw_note" is sent per this many drawn notes.
  static constexpr int kDrawNoteSampling = 10;
  static constexpr int kMaxStagedRecords = 99;

  static SensorCenter* instance();

  SensorCenter();

  // The analytics server's address: the build's host (CANTIVA_ANALYTICS_HOST, which the
  // environment variable of the same name overrides), path "/sa", the project query.
  static QString ServerUrl();

  bool enabled() const { return enabled_; }

  virtual void Init();
  // The program's start-up hands over its start time here, on the user-interface thread: a
  // null time once the application object exists, the moment the home page was shown once
  // it was. The exit event reports the seconds since it, and only a program that handed one
  // over reports that event at all.
  void setAppStartTime(const QDateTime& start);
  QString getDeviceId() const;
  void setDeviceId(const QString& id);

  // One flush on the global thread pool; |name| labels the log line.
  void ImmFlush(const QString& name);
  void LaterFlush(const QString& name);

  // Tells the kit the signed-in user's union id, flushes, and sets the user's
  // "$first_visit_time" once.
  virtual void Login();

  // One operation per event: the properties in the order given, then the event's flush
  // (Imm: at once on the pool; Later: the tenth "later" event flushes; none: waits).
  virtual void ClickLogin();
  // "launch_cantiva", after "AppInstall" on a first start; |flush_now| flushes on the
  // caller's thread, so a failure is sent before the process ends.
  virtual void SendLaunchEvent(bool const& is_successful, const QString& reason, bool flush_now);
  virtual void SendGoToMainPageEvent(const QString& reason);
  // Tracks "exit_cantiva", flushes and shuts the kit down on the global pool, then emits
  // ExitSensorSuccess; disabled, emits it at once on the caller's thread.
  virtual void SendExitAppEvent();
  virtual void SendStartCreate(bool flush, bool from_background);
  virtual void SendExitCreate(double using_time, bool flush);
  // "finish_rendering": whether the rendering succeeded, why it failed, the current work's
  // catalogued singer models and the time in seconds (two decimals). Callable from any
  // thread: the work is read on the user-interface thread, so the event is tracked there.
  virtual void SendFinishRendingEvent(const bool& success, const QString& reason,
                                      qint64 milliseconds);
  // "export_file": the singer models count a singer missing from the catalogue by its id;
  // |how_long| is a duration text in seconds (0 when it is not a number).
  virtual void SendExportFileEvent(const bool& is_successful, const QString& reason,
                                   const bool& is_adjusted, const QList<QString>& params,
                                   int rendering_times, int rendering_failed_times,
                                   const QString& how_long, const QString& file_name,
                                   const QString& export_way);
  virtual void SendMidiImportEvent(bool is_successful, const QString& reason,
                                   bool is_material_drop);
  virtual void SendAudioImportEvent(bool is_successful, const QString& reason,
                                    bool is_material_drop);
  virtual void SendCrashEvent(const QString& dump_id);
  virtual void SendClickChat();
  virtual void SendChatContent(const QString& text);
  virtual void SendClickLike(bool like);
  virtual void SendClickBanner(const QString& url);
  // "log_info" with the signed-in user's union id; callable from any thread.
  virtual void SendLog(const QString& content, const QString& type);
  virtual void SendClickKeyboard();
  virtual void SendClickHistory();
  virtual void SendClickMaterial();
  // One "draw_note" stands for ten drawn notes: only every tenth call sends it.
  virtual void SendDrawNote();
  virtual void SendChangeParams(const QString& params_type);
  virtual void SendChangeTool(const QString& paramsType, const QString& useTool);
  virtual void SendTaskEvent(const QString& task_type, const QString& task_from);
  virtual void SendTaskResult(const QString& task_type, bool task_success,
                              const QString& task_reason);

 signals:
  void ExitSensorSuccess();

 private:
  enum class Flush { kImm, kLater, kNone };
  // Hands the event to the kit (the property-less form without properties), then flushes.
  void Track(const QString& event, Flush flush);
  void Track(const QString& event, const sensors_analytics::PropertiesNode& properties,
             Flush flush);
  void FlushAs(Flush flush, const QString& event);

  std::atomic<int> later_flush_count_{0};
  // User-interface thread only.
  int drawn_note_count_ = 0;
  const bool enabled_;
  mutable QMutex mutex_;
  QString device_id_;
  std::optional<QDateTime> app_start_time_;
};

}  // namespace cantiva
