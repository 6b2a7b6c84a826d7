#include "child_run.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QRegularExpression>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace cantiva::bench {
namespace {

// Kilobytes per mebibyte: getrusage reports the peak resident size in kilobytes.
constexpr double kKilobytesPerMebibyte = 1024.0;

std::vector<std::string> Texts(const QStringList& list) {
  std::vector<std::string> texts;
  for (const QString& text : list) texts.push_back(text.toStdString());
  return texts;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Everything the child writes to |descriptor| until it closes its end.
QByteArray ReadUntilClosed(int descriptor) {
  QByteArray text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count > 0) {
      text.append(buffer, count);
    } else if (count == 0 || errno != EINTR) {
      return text;
    }
  }
}

// The monotonic moment in the child's "shown at <n> ns" line; nullopt when there is none.
std::optional<std::chrono::steady_clock::time_point> ShownAt(const QByteArray& output) {
  static const QRegularExpression line(QStringLiteral("shown at (\\d+) ns"));
  const QRegularExpressionMatch match = line.match(QString::fromUtf8(output));
  if (!match.hasMatch()) return std::nullopt;
  return std::chrono::steady_clock::time_point(
      std::chrono::nanoseconds(match.captured(1).toLongLong()));
}

}  // namespace

ChildRun RunChild(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment) {
  std::vector<std::string> argument_texts = Texts(QStringList{program} + arguments);
  std::vector<std::string> environment_texts = Texts(environment.toStringList());
  std::vector<char*> argv = Pointers(argument_texts);
  std::vector<char*> envp = Pointers(environment_texts);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  // Its standard output comes back through a pipe, for the line that says when its window
  // showed; its log would bury the benchmark's.
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (spawned != 0) {
    close(output[0]);
    return run;
  }
  // Read before waiting: a child that fills the pipe would otherwise never end.
  const QByteArray said = ReadUntilClosed(output[0]);
  close(output[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  const auto ended = std::chrono::steady_clock::now();
  const auto shown = ShownAt(said);
  if (!shown) return run;
  run.seconds_to_window = std::chrono::duration<double>(*shown - start).count();
  run.seconds_to_exit = std::chrono::duration<double>(ended - start).count();
  run.peak_mib = static_cast<double>(usage.ru_maxrss) / kKilobytesPerMebibyte;
  run.exited_well = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace cantiva::bench
