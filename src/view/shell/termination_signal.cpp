#include "view/shell/termination_signal.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace cantiva {

namespace {

// The socket pair's ends: the handler writes to the first, the notifier reads the second.
int wake_fds[2] = {-1, -1};
struct sigaction previous_action {};

void WakeOnSignal(int) {
  const int saved_errno = errno;
  const char byte = 1;
  // A full socket already holds a wake-up; nothing more is needed.
  [[maybe_unused]] const ssize_t written = ::write(wake_fds[0], &byte, 1);
  errno = saved_errno;
}

void CloseWakeFds() {
  for (int& fd : wake_fds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace

TerminationSignal::TerminationSignal(std::function<void()> leave) : leave_(std::move(leave)) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wake_fds) != 0) return;
  struct sigaction action {};
  action.sa_handler = WakeOnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (::sigaction(SIGTERM, &action, &previous_action) != 0) {
    CloseWakeFds();
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(wake_fds[1], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignal::Received);
}

TerminationSignal::~TerminationSignal() {
  if (!installed()) return;
  ::sigaction(SIGTERM, &previous_action, nullptr);
  notifier_.reset();
  CloseWakeFds();
}

void TerminationSignal::Received() {
  char bytes[16];
  while (::read(wake_fds[1], bytes, sizeof(bytes)) > 0) {
  }
  // A second signal while the exit sequence runs changes nothing.
  if (left_) return;
  left_ = true;
  leave_();
}

}  // namespace cantiva
