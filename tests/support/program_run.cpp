#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace cantiva::test {

namespace {

constexpr auto kLimit = std::chrono::minutes(1);
constexpr int kCannotStart = 127;

// Closes a descriptor once, when its owner goes.
class Descriptor {
 public:
  Descriptor() = default;
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void adopt(int fd) {
    reset();
    fd_ = fd;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read;
  Descriptor write;
};

bool OpenPipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe.read.adopt(fds[0]);
  pipe.write.adopt(fds[1]);
  return true;
}

// Reads both pipes to their ends, or until the deadline; false at the deadline.
bool ReadBoth(int out, int err, QByteArray& outText, QByteArray& errText) {
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  std::array<pollfd, 2> fds{pollfd{out, POLLIN, 0}, pollfd{err, POLLIN, 0}};
  std::array<QByteArray*, 2> texts{&outText, &errText};
  int open = 2;
  std::array<char, 4096> buffer;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t count = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (count > 0) {
        texts[i]->append(buffer.data(), static_cast<qsizetype>(count));
      } else if (count == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

}  // namespace

// fork and exec rather than QProcess: QProcess starts children through a vfork-style clone
// that ThreadSanitizer cannot follow, and the child's brief run on the parent's memory leaves
// the starting thread's later synchronisation invisible to it, so correct hand-overs from that
// thread are reported as races.
ProgramRun RunProgram(const QString& program, const QStringList& arguments) {
  ProgramRun run;
  std::vector<std::string> words{program.toStdString()};
  for (const QString& argument : arguments) words.push_back(argument.toStdString());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  Pipe out;
  Pipe err;
  if (!OpenPipe(out) || !OpenPipe(err)) return run;
  const pid_t child = ::fork();
  if (child < 0) return run;
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0 ||
        ::dup2(out.write.get(), STDOUT_FILENO) < 0 || ::dup2(err.write.get(), STDERR_FILENO) < 0) {
      ::_exit(kCannotStart);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(kCannotStart);
  }
  out.write.reset();
  err.write.reset();
  const bool finished = ReadBoth(out.read.get(), err.read.get(), run.out, run.err);
  if (!finished) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (finished && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}

}  // namespace cantiva::test
