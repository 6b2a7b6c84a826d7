// Edits of 2,000 selected notes in the editor as a user has it: the main window on an X display
// (a virtual X server of the benchmark's own when DISPLAY names none), the audio engine on the
// virtual output device, the rendering pipeline against the local synthesis service, the roll's
// parameter panel open. Shift+Up and Up on the roll's view, the selection moved a grid cell by
// the Right key, quantised by K, deleted and pasted, and the undo and redo of each but the
// delete, each timed from the key or the request to the end of the repaint it causes flushed to
// the display (the X server has taken every request of it). The last line compares each with
// the 16 ms frame, alternated in rounds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "editor_window_session.h"
#include "font_aliases.h"
#include "models/work/user_work_center.h"
#include "own_x_display.h"
#include "summary_reporter.h"
#include "test_environment.h"
#include "view/create/create_main_window.h"
#include "view/edit/session/song_session.h"
#include "view/piano/piano_area.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "virtual_audio/virtual_audio_system.h"
#include "widget_bench_main.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva {
namespace {

constexpr int kNotes = 2000;
// Every other note starts off the grid, so that quantising has work to do.
constexpr int kNoteTicks = 240;
constexpr int kOffGrid = 30;
constexpr int kLowPitch = 48;
constexpr int kPitchSpan = 24;
constexpr double kFrameSeconds = 0.016;
constexpr int kRounds = 7;
constexpr char kSingerId[] = "note-edit-bench-singer";

// An empty work with one singing track and one pattern of 2,000 notes.
std::shared_ptr<Work> MakeSong() {
  const std::shared_ptr<Work> work = UserWorkCenter::CreateEmptyWork();
  work->set_piano_cells(8);
  auto track =
      std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString::fromLatin1(kSingerId));
  work->AddTrack(track);
  auto pattern = std::make_shared<SingPattern>(0, kNotes * kNoteTicks);
  for (int i = 0; i < kNotes; ++i) {
    const int pos = i * kNoteTicks + (i % 2 == 1 ? kOffGrid : 0);
    pattern->AddNote(
        std::make_shared<Note>(pos, kNoteTicks - kOffGrid, kLowPitch + i % kPitchSpan));
  }
  pattern->set_singer_id(QString::fromLatin1(kSingerId));
  track->AddPattern(pattern);
  work->MarkNotes(pattern);
  work->set_duration(2 * kNotes * kNoteTicks);
  return work;
}

// The editor with the song open, its 2,000-note pattern in the roll, every note selected.
class Bench {
 public:
  Bench() {
    const QString error = session_.Start(MakeSong());
    if (!error.isEmpty()) {
      std::fprintf(stderr, "%s\n", error.toUtf8().constData());
      return;
    }
    if (!OpenBenchPattern()) return;
    roll_ = session_.roll();
    roll_->state()->ShowOrHideParamsArwa(true);
    CvClipBoard::instance()->set_focus_type(CvClipBoard::kFocusPiano);
    Refocus();
    SelectAll();
    Settle();
    ready_ = true;
  }

  bool ready() const { return ready_; }
  // A toast shown by an edit takes the activation from the window, as a click gives it back.
  void Refocus() {
    session_.window()->activateWindow();
    roll_->setFocus();
    Settle();
  }

  void SelectAll() {
    emit CvClipBoard::instance()->ExcuteOperate(CvClipBoard::kFocusPiano, CvClipBoard::kSelectAll);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(roll_, key, modifiers);
  }
  static void Undo() { SongSession::instance()->Undo(); }
  static void Redo() { SongSession::instance()->Redo(); }
  static void Clip(CvClipBoard::OperateType operate) {
    emit CvClipBoard::instance()->ExcuteOperate(CvClipBoard::kFocusPiano, operate);
  }
  // The repaints and every other event the edit posted, and the display's answer to a request
  // sent after them: it has drawn what they sent.
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QGuiApplication::sync();
  }

  // Seconds from |edit| to the end of what it posted.
  static double Timed(const std::function<void()>& edit) {
    return WallSeconds([&] {
      edit();
      Settle();
    });
  }

 private:
  // The song's pattern of 2,000 notes in the roll (the empty work's own track comes first).
  bool OpenBenchPattern() {
    const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
    auto* page = session_.window()->piano_dock()->findChild<PianoArea*>();
    if (!work || page == nullptr) return false;
    for (const auto& track : work->GetAllSingTrack()) {
      const auto sing = std::static_pointer_cast<const SingTrack>(track);
      for (const auto& pattern : sing->patterns()) {
        const auto notes = std::static_pointer_cast<const SingPattern>(pattern);
        if (notes->NoteCount() != kNotes) continue;
        page->SwitchPattern(sing, notes);
        return true;
      }
    }
    return false;
  }

  bench::EditorWindowSession session_;
  PianoWidget* roll_ = nullptr;
  bool ready_ = false;
};

Bench* g_bench = nullptr;

void ShiftUp() { g_bench->Key(Qt::Key_Up, Qt::ShiftModifier); }
void Up() { g_bench->Key(Qt::Key_Up); }
void Delete() { Bench::Clip(CvClipBoard::kDelete); }
void MoveRight() { g_bench->Key(Qt::Key_Right); }
void Quantise() { g_bench->Key(Qt::Key_K); }
void Paste() { Bench::Clip(CvClipBoard::kPaste); }
// Back to the song as built, its notes selected again.
void UndoAndSelect() {
  Bench::Undo();
  Bench::Settle();
  g_bench->SelectAll();
}
template <void (*First)(), void (*Second)()>
void Both() {
  First();
  Bench::Settle();
  Second();
}

// One edit and the step that takes it back, untimed, so that every run starts from the same
// song and selection; an undo or redo line first makes the edit (and takes it back) untimed,
// and afterwards returns to the song as built.
struct Edit {
  const char* name;
  std::function<void()> run;
  std::function<void()> restore;
  std::function<void()> prepare = [] {};
  std::function<void()> finish = [] {};
};

const Edit kEdits[] = {
    {"Shift+Up", ShiftUp, Bench::Undo},
    {"undo", Bench::Undo, Bench::Redo, ShiftUp, Bench::Undo},
    {"redo", Bench::Redo, Bench::Undo, Both<ShiftUp, Bench::Undo>},
    {"move", MoveRight, Bench::Undo},
    {"move undo", Bench::Undo, Bench::Redo, MoveRight, Bench::Undo},
    {"move redo", Bench::Redo, Bench::Undo, Both<MoveRight, Bench::Undo>},
    {"quantise", Quantise, Bench::Undo},
    {"quantise undo", Bench::Undo, Bench::Redo, Quantise, Bench::Undo},
    {"quantise redo", Bench::Redo, Bench::Undo, Both<Quantise, Bench::Undo>},
    {"Up", Up, Bench::Undo},
    {"delete", Delete, UndoAndSelect},
    {"delete undo", Bench::Undo, Bench::Redo, Delete, UndoAndSelect},
    {"delete redo", Bench::Redo, Bench::Undo, Both<Delete, Bench::Undo>,
     [] { g_bench->SelectAll(); }},
    {"paste", Paste, UndoAndSelect},
    {"paste undo", Bench::Undo, Bench::Redo, Paste, UndoAndSelect},
    {"paste redo", Bench::Redo, Bench::Undo, Both<Paste, Bench::Undo>,
     [] { g_bench->SelectAll(); }},
};

std::string BenchmarkName(const Edit& edit) {
  std::string name = std::string("BM_") + edit.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void Prepare(const Edit& edit) {
  g_bench->Refocus();
  edit.prepare();
  Bench::Settle();
}

void Finish(const Edit& edit) {
  g_bench->Refocus();
  edit.finish();
  Bench::Settle();
}

double RunOnce(const Edit& edit) {
  const double seconds = Bench::Timed(edit.run);
  g_bench->Refocus();
  edit.restore();
  Bench::Settle();
  return seconds;
}

void Measure(benchmark::State& state, const Edit* edit) {
  Prepare(*edit);
  for (auto _ : state) state.SetIterationTime(RunOnce(*edit));
  Finish(*edit);
}

void Register() {
  // The clipboard holds the selection for the paste.
  Bench::Clip(CvClipBoard::kCopy);
  for (const Edit& edit : kEdits) {
    benchmark::RegisterBenchmark(BenchmarkName(edit).c_str(), Measure, &edit)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  // The editor's settings, lock and caches go into a folder of this run.
  const auto environment = cantiva::test::TestEnvironment::Create();
  // Chinese texts are laid out in the program's own font, as it does at start.
  const QString font_error = cantiva::fonts::InstallFontAliases();
  if (!environment || !font_error.isEmpty()) {
    std::fprintf(stderr, "no private folders or fonts: %s\n", font_error.toUtf8().constData());
    return 1;
  }
  // The engine plays into the virtual output device at the real rate, as on a machine without a
  // sound card.
  setenv(virtual_audio::kSelectEnvironmentVariable, "1", 0);
  cantiva::bench::OwnXDisplay display;
  const QString error = display.Open();
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    return 1;
  }
  return cantiva::RunWidgetBenchmarks(
      argc, argv, cantiva::g_bench, cantiva::Register,
      [](const cantiva::SummaryReporter& reporter) {
        std::string figures = "2,000 selected notes, ms:";
        std::vector<std::string> ratios = {"frame budget (16 ms) over ours:"};
        for (const cantiva::Edit& edit : cantiva::kEdits) {
          char figure[64];
          std::snprintf(figure, sizeof figure, " %s %.2f", edit.name,
                        reporter.Seconds(cantiva::BenchmarkName(edit)) * 1e3);
          figures += figure;
          cantiva::Prepare(edit);
          ratios.push_back(cantiva::FormatRatio(
              edit.name,
              cantiva::CompareInRounds(cantiva::BudgetSide(cantiva::kFrameSeconds),
                                       {edit.name, [&] { return cantiva::RunOnce(edit); }},
                                       cantiva::kRounds)));
          cantiva::Finish(edit);
        }
        std::printf("%s\n", figures.c_str());
        cantiva::PrintRatioLine(ratios);
      });
}
