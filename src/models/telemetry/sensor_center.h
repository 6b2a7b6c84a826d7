#pragma once

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <optional>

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

  virtual void SendLaunchEvent(bool const& is_successful, const QString& reason, bool flush_now);
  // Tracks "exit_cantiva", flushes and shuts the kit down on the global pool, then emits
  // ExitSensorSuccess; disabled, emits it at once on the caller's thread.
  virtual void SendExitAppEvent();
  // A note was drawn with the pen in the piano roll.
  virtual void SendDrawNote();
  virtual void SendChangeTool(const QString& paramsType, const QString& useTool);
  // "finish_rendering": whether the rendering succeeded, why it failed, the model ids of the
  // current work's catalogued singers joined by "-" and the time in seconds (two decimals).
  // Callable from any thread: the work is read on the user-interface thread, so the event is
  // tracked there.
  virtual void SendFinishRendingEvent(const bool& success, const QString& reason,
                                      qint64 milliseconds);

 signals:
  void ExitSensorSuccess();

 private:
  std::atomic<int> later_flush_count_{0};
  const bool enabled_;
  mutable QMutex mutex_;
  QString device_id_;
  std::optional<QDateTime> app_start_time_;
};

}  // namespace cantiva
