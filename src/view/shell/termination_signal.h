#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace cantiva {

// A desktop logout (and a service manager's stop) ends the program with SIGTERM, which by
// default kills it where it stands. While this object lives, SIGTERM only wakes the
// user-interface thread (the handler writes one byte to a socket pair, which is all a signal
// handler may safely do), and there |leave| is called once, so the program leaves through its
// exit sequence. User-interface thread only; one at a time.
class TerminationSignal : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignal(std::function<void()> leave);
  // Puts the previous action for SIGTERM back.
  ~TerminationSignal() override;

  // False when the socket pair or the handler could not be set up: SIGTERM then acts as before.
  bool installed() const { return notifier_ != nullptr; }

 private:
  void Received();

  std::function<void()> leave_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool left_ = false;
};

}  // namespace cantiva
