#pragma once

#include <QFutureSynchronizer>
#include <QMutex>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>

namespace cantiva {

// The render diagnosis: collects the service errors met while rendering, restarts the
// synthesis service channels when calls keep failing (at most 21 times in a run, at least 61
// seconds apart, the first no sooner than 61 seconds after the centre was made), and on
// the user's request restarts them at once and reports what was collected together with a
// ping of the synthesis host as the analytics log "render_diagnosis".
//
// Callable from any thread. One mutex guards the text, the counts and the throttle; it is
// never held while the ping runs or a request goes out. A restart request is emitted on the
// caller's thread (on the rendering provider's own thread it is handled at once).
class DiagnosisCenter {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::chrono::seconds kRestartInterval{61};
  static constexpr int kMaxRestarts = 21;
  // Lines written to the text in the whole run; later lines are dropped.
  static constexpr int kMaxLines = 11;
  // A ping that has not ended by then is killed.
  static constexpr std::chrono::milliseconds kPingTimeout{4000};

  static DiagnosisCenter* instance();

  // `clock` paces the restarts; tests pass their own.
  explicit DiagnosisCenter(Clock clock = std::chrono::steady_clock::now);
  // Waits for a check still running on the pool: it works on this object.
  ~DiagnosisCenter();
  DiagnosisCenter(const DiagnosisCenter&) = delete;
  DiagnosisCenter& operator=(const DiagnosisCenter&) = delete;

  // Restarts the channels with cache clearing (neither counted nor throttled), then pings the
  // synthesis host on the global pool and reports the text, which starts again empty.
  // Returns at once.
  void StartDiagnosis();

  // Writes "grpc error code: <code>;" once per code since the last report, then restarts the
  // channels without clearing when the throttle allows.
  void RetryConnect(int code);

  // A change-address request pointing every call kind at the default endpoint.
  void RenderRestart(bool clear_cache);

  // Appends the line and a line break while fewer than kMaxLines lines were written.
  void WriteLog(const QString& line);

  QString diagnosis() const;
  int restarts() const;

  // The endpoint a restart points at: the configured synthesis endpoint unless a program
  // runs its own service. The ping goes to its host.
  QString default_endpoint() const;
  void set_default_endpoint(const QString& endpoint);

  // The one place tests shorten the ping's time limit.
  void set_ping_timeout(std::chrono::milliseconds timeout);

 private:
  void WriteLogLocked(const QString& line);
  void RunNetworkCheck();

  mutable QMutex mutex_;
  Clock clock_;
  QString diagnosis_;
  // Codes written since the last report.
  QSet<int> written_codes_;
  int written_lines_ = 0;
  int restarts_ = 0;
  std::chrono::steady_clock::time_point last_restart_;
  QString default_endpoint_;
  std::chrono::milliseconds ping_timeout_ = kPingTimeout;
  // Declared last, so that it waits for the running checks before any member goes.
  QFutureSynchronizer<void> checks_;
};

}  // namespace cantiva
