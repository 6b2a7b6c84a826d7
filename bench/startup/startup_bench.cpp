// Start-up to the home window: "cantiva --quit-at-home" against a minimal Qt widgets program of
// ours (a window shown, then an exit once the event loop is idle), both offscreen in the same
// sandbox (fresh HOME, the local services), started alternately in rounds. Each start is timed
// from the spawn to the moment the program reports its window shown with the event loop idle
// (the start-up), and to its exit (the shut-down included); its peak resident memory is taken
// from the kernel. The last line is cantiva over the minimal program for the start-up, the
// whole run and the memory (goal: at most 2 for the start-up and the memory), medians with
// min-max; the line before it gives the medians themselves.
#include <QCoreApplication>
#include <cstdio>
#include <vector>

#include "alternating_rounds.h"
#include "app_launcher.h"
#include "child_run.h"

namespace cantiva::bench {
namespace {

// More rounds than the rule's least: a start is short and the machine is shared.
constexpr int kRounds = 9;

struct Sides {
  std::vector<double> seconds_to_window;
  std::vector<double> seconds_to_exit;
  std::vector<double> peak_mib;
};

}  // namespace
}  // namespace cantiva::bench

int main(int argc, char** argv) {
  using namespace cantiva;
  using namespace cantiva::bench;
  QCoreApplication app(argc, argv);
  const std::unique_ptr<test::AppSandbox> sandbox = test::AppSandbox::Create();
  if (!sandbox) {
    std::fprintf(stderr, "the sandbox could not be made\n");
    return 1;
  }
  // Offscreen, as the sandbox sets it.
  const QProcessEnvironment environment = sandbox->Environment();
  const QString minimal = QStringLiteral(CANTIVA_MINIMAL_WINDOW_PATH);
  const QString cantiva = test::CantivaProgram();
  const QStringList quit_at_home{QStringLiteral("--quit-at-home")};

  // The first start of each makes its caches (fonts, the program's settings): not measured.
  bool failed = !RunChild(minimal, {}, environment).exited_well ||
                !RunChild(cantiva, quit_at_home, environment).exited_well;
  Sides reference;
  Sides ours;
  const auto run = [&](const QString& program, const QStringList& arguments, Sides& side) {
    const ChildRun child = RunChild(program, arguments, environment);
    failed |= !child.exited_well;
    side.seconds_to_window.push_back(child.seconds_to_window);
    side.seconds_to_exit.push_back(child.seconds_to_exit);
    side.peak_mib.push_back(child.peak_mib);
    return child.seconds_to_window;
  };
  RunInRounds({"minimal", [&] { return run(minimal, {}, reference); }},
              {"cantiva", [&] { return run(cantiva, quit_at_home, ours); }}, kRounds);
  if (failed) {
    std::fprintf(stderr, "a start did not end cleanly\n");
    return 1;
  }
  std::printf(
      "medians: cantiva %.3f s to its window, %.3f s to its exit, %.1f MiB; minimal %.3f s, "
      "%.3f s, %.1f MiB\n",
      Median(ours.seconds_to_window), Median(ours.seconds_to_exit), Median(ours.peak_mib),
      Median(reference.seconds_to_window), Median(reference.seconds_to_exit),
      Median(reference.peak_mib));
  // Here ours over the reference: the goal is stated as a multiple of the minimal program.
  PrintRatioLine(
      {"cantiva over minimal (goal at most 2):",
       FormatRatio("start-up", SpreadOf(ours.seconds_to_window, reference.seconds_to_window)),
       FormatRatio("to the exit", SpreadOf(ours.seconds_to_exit, reference.seconds_to_exit)),
       FormatRatio("peak memory", SpreadOf(ours.peak_mib, reference.peak_mib))});
  return 0;
}
