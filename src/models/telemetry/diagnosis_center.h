#pragma once

#include <QMutex>
#include <QString>
#include <chrono>
#include <functional>

namespace cantiva {

// The render diagnosis: collects the service errors met while rendering and restarts the
// synthesis service endpoints when calls keep failing, at most once a minute and at most 20
// times in a run. Callable from any thread; the restart request is emitted on the caller's
// thread (on the rendering provider's own thread it is handled at once).
class DiagnosisCenter {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::chrono::seconds kRestartInterval{60};
  static constexpr int kMaxRestarts = 20;

  static DiagnosisCenter* instance();

  // `clock` paces the restarts; tests pass their own.
  explicit DiagnosisCenter(Clock clock = std::chrono::steady_clock::now);

  // Notes "grpc error code: <code>;" once per code, then restarts the endpoints without
  // clearing unless more than 20 restarts were made or the last one (before the first: the
  // creation of the centre) is at most 60 seconds ago.
  void RetryConnect(int code);

  // A change-address request pointing every call kind at the default endpoint.
  void RenderRestart(bool clear_cache);

  QString diagnosis() const;
  int restarts() const;

  // The endpoint a restart points at: the configured synthesis endpoint unless a program
  // runs its own service.
  QString default_endpoint() const;
  void set_default_endpoint(const QString& endpoint);

 private:
  mutable QMutex mutex_;
  Clock clock_;
  QString diagnosis_;
  QString default_endpoint_;
  int restarts_ = 0;
  std::chrono::steady_clock::time_point last_restart_;
};

}  // namespace cantiva
