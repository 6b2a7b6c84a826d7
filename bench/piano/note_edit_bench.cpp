// Edits of 2,000 selected notes in the piano-roll page as the editor builds it (the roll, its
// tool bar and an open parameter panel, on the song's undo history): Shift+Up on the roll's
// view, the selection moved a grid cell by the Right key, quantised by K, deleted and pasted,
// and the undo and redo of each but the delete, each timed from the key or the request to the
// end of the repaint it causes. The last line compares each with the 16 ms frame, alternated
// in rounds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "canvas_stage.h"
#include "models/rendering/work_rendering_event.h"
#include "summary_reporter.h"
#include "view/edit/session/song_session.h"
#include "view/piano/piano_area.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "view/undo/undo_presenter.h"
#include "widget_bench_main.h"

namespace cantiva {
namespace {

constexpr int kNotes = 2000;
// Every other note starts off the grid, so that quantising has work to do.
constexpr int kNoteTicks = 240;
constexpr int kOffGrid = 30;
constexpr int kLowPitch = 48;
constexpr int kPitchSpan = 24;
constexpr QSize kPageSize(1920, 1000);
constexpr double kFrameSeconds = 0.016;
constexpr int kRounds = 7;

// The song with one pattern of 2,000 notes open in the page, every note selected.
class Bench {
 public:
  Bench() {
    if (!stage_.work()) return;
    Work& work = *stage_.work();
    work.set_piano_cells(8);
    track_ = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
    work.AddTrack(track_);
    pattern_ = std::make_shared<SingPattern>(0, kNotes * kNoteTicks);
    for (int i = 0; i < kNotes; ++i) {
      const int pos = i * kNoteTicks + (i % 2 == 1 ? kOffGrid : 0);
      pattern_->AddNote(
          std::make_shared<Note>(pos, kNoteTicks - kOffGrid, kLowPitch + i % kPitchSpan));
    }
    track_->AddPattern(pattern_);
    work.MarkNotes(pattern_);
    work.set_duration(2 * kNotes * kNoteTicks);
    // The pipeline's part: a request for parameters, which locks editing, is answered at once.
    ModelProvider* hub = ModelProvider::instance();
    QObject::connect(hub, &ModelProvider::SnReqRenderingByWorkRendering, hub,
                     [hub](const WorkRenderingRequestEvent& request) {
                       if (request.getType() != WorkRenderingRequestEvent::Parameter) return;
                       emit hub->SnRepRenderingByWorkRendering(
                           WorkRenderingResponseEvent(WorkRenderingResponseEvent::UnBlocking));
                     });
    presenter_.InitSn();
    page_.InitView();
    page_.InitData();
    page_.resize(kPageSize);
    page_.show();
    page_.activateWindow();
    if (!QTest::qWaitForWindowActive(&page_)) return;
    page_.SwitchPattern(track_, pattern_);
    page_.state()->ShowOrHideParamsArwa(true);
    page_.view()->setFocus();
    CvClipBoard::instance()->set_focus_type(CvClipBoard::kFocusPiano);
    SelectAll();
    Settle();
    ready_ = true;
  }

  bool ready() const { return ready_; }
  // A toast shown by an edit takes the activation from the page, as a click gives it back.
  void Refocus() {
    page_.activateWindow();
    page_.view()->setFocus();
    Settle();
  }

  void SelectAll() {
    emit CvClipBoard::instance()->ExcuteOperate(CvClipBoard::kFocusPiano, CvClipBoard::kSelectAll);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(page_.view(), key, modifiers);
  }
  static void Undo() { SongSession::instance()->Undo(); }
  static void Redo() { SongSession::instance()->Redo(); }
  static void Clip(CvClipBoard::OperateType operate) {
    emit CvClipBoard::instance()->ExcuteOperate(CvClipBoard::kFocusPiano, operate);
  }
  // The repaints and every other event the edit posted.
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // Seconds from |edit| to the end of what it posted.
  static double Timed(const std::function<void()>& edit) {
    return WallSeconds([&] {
      edit();
      Settle();
    });
  }

 private:
  stage::CanvasStage stage_;
  UndoPresenter presenter_{nullptr, nullptr};
  PianoArea page_{nullptr};
  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
  bool ready_ = false;
};

Bench* g_bench = nullptr;

void ShiftUp() { g_bench->Key(Qt::Key_Up, Qt::ShiftModifier); }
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
    {"delete", [] { Bench::Clip(CvClipBoard::kDelete); }, UndoAndSelect},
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
