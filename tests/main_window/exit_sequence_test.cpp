// Closing the editor window: the prompt for a changed work, then the ordered exit through the
// analytics flush and the rendering service's "released" answer, ending the event loop with 0.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "audio/context_bridge.h"
#include "log_capture.h"
#include "main_window_fixture.h"
#include "modal_answerer.h"
#include "models/local/setting_keys.h"
#include "models/module/undo_module_service.h"
#include "view/common/contract/program_exit.h"
#include "view/create/create_main_presenter.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/piano_cell_command.h"

namespace cantiva::test {
namespace {

// Longer than any step of the sequence may take here.
constexpr int kLoopGuardMs = 10000;

// Kept at file scope because the function handed to ProgramExit::Install() captures nothing. The
// count outlives a test, so the test that uses it sets it to 0 first.
int shell_exits = 0;
void CountShellExit() { ++shell_exits; }

// Records what the exit does, in order, as text in steps_, so a test can compare the whole
// sequence at once. The tests play the rendering service with Respond(): 3 is the released answer,
// while 2 leaves the exit waiting.
class ExitSequenceTest : public MainWindowTest {
 protected:
  // The end of the program is replaced by a record in steps_ and a flag, so reaching it does not
  // stop the test run.
  ExitSequenceTest() {
    connect_.append(QObject::connect(&control_, &AudioControl::ForcePause,
                                     [this] { steps_.append(QStringLiteral("pause")); }));
    connect_.append(QObject::connect(&hub_, &ModelProvider::SnReqRenderingByWorkRendering,
                                     [this](const WorkRenderingRequestEvent& request) {
                                       steps_.append(
                                           QStringLiteral("request %1").arg(request.getType()));
                                     }));
    connect_.append(QObject::connect(UndoModuleService::instance(),
                                     &UndoModuleService::ClearUndoStack,
                                     [this] { steps_.append(QStringLiteral("clear history")); }));
    connect_.append(QObject::connect(&hub_, &ModelProvider::SnRelease,
                                     [this] { steps_.append(QStringLiteral("release")); }));
    parts_.end_program = [this] {
      steps_.append(QStringLiteral("end"));
      ended_ = true;
    };
  }
  ~ExitSequenceTest() override {
    // The lambdas capture |this| and were connected without a context object, so Qt would not drop
    // them with the fixture; a later signal from the shared undo service would then call into a
    // destroyed test.
    for (const auto& connection : connect_) QObject::disconnect(connection);
    // The pointer is null if the sequence already deleted the window, and deleting null does
    // nothing; otherwise this frees a window whose exit did not finish.
    delete exiting_.data();
  }

  // The window on a new work, with what opening it sent forgotten.
  void MakeWindowToClose() {
    MakeWindow();
    steps_.clear();
    sensor_.events.clear();
    geometry_at_pause_.clear();
  }
  // Hands the window to the sequence, which deletes it at its end.
  void LetTheSequenceOwnTheWindow() { exiting_ = window_.release(); }
  // Closes the window and lets events run; whether the program was told to end.
  bool CloseAndRunToExit(const std::function<void()>& answer_release) {
    // The hand-over comes before close(), as the window may be gone once the release is answered.
    // An ASSERT inside |answer_release| only leaves that callback, so the events still run and the
    // result is still returned.
    LetTheSequenceOwnTheWindow();
    exiting_->close();
    answer_release();
    ProcessEvents();
    return ended_;
  }
  int ReleaseRequests() const {
    // count() compares whole entries, so "request 5" does not match a request of another type that
    // merely starts with the same digit.
    return static_cast<int>(steps_.count(QStringLiteral("request 5")));
  }
  QByteArray StoredGeometry() {
    return hub_.LocalReqGetByteData(settings::kGroupPreferences, settings::kPreferencesGeometry,
                                    settings::kPreferencesGeometryDefault);
  }

  QStringList steps_;
  QByteArray geometry_at_pause_;
  bool ended_ = false;
  QList<QMetaObject::Connection> connect_;
  QPointer<TipNotingWindow> exiting_;
};

TEST_F(ExitSequenceTest, ACleanWorkLeavesInOrderAndEndsTheProgram) {
  MakeWindowToClose();
  const bool ended = CloseAndRunToExit([this] {
    // The flush answers first; the rendering service answers the release request after it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return ReleaseRequests() == 1; }, kLoopGuardMs));
    // Answer 2 must not be taken for the released answer: the release step may not appear until
    // answer 3 arrives.
    Respond(2);
    EXPECT_FALSE(steps_.contains(QStringLiteral("release")));
    Respond(3);
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(sensor_.events, QStringList({"exit_create flush=0", "exit_cantiva"}));
  EXPECT_EQ(steps_, QStringList({"clear history", "pause", "request 5", "release", "end"}));
  EXPECT_NE(geometry_at_pause_, settings::kPreferencesGeometryDefault);
  EXPECT_FALSE(ContextBridge::exist());
  ProcessEvents();
  // Processing events outside a running event loop need not carry out deleteLater(), so the
  // deferred deletes are sent explicitly before checking that the window is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(exiting_.isNull());
}

// The shell's sequence is the one that clears the run marker: an editor that ended the loop
// itself made every next start offer a backup, as after a killed run.
TEST_F(ExitSequenceTest, TheEditorEndsThroughTheExitSequenceTheShellInstalled) {
  MakeWindowToClose();
  // Takes the default end of the program in place of the recording one, so that the exit runs
  // through ProgramExit and reaches the function installed below.
  parts_.end_program = MainWindowParts().end_program;
  shell_exits = 0;
  ProgramExit::Install(&CountShellExit, nullptr);
  CloseAndRunToExit([this] {
    ASSERT_TRUE(QTest::qWaitFor([this] { return ReleaseRequests() == 1; }, kLoopGuardMs));
    Respond(3);
  });
  // Removes the counting function again, so that it does not stay installed for later tests.
  ProgramExit::Install(nullptr, nullptr);
  EXPECT_EQ(shell_exits, 1);
}

// In contrast to the clean exit, no exit_create event is sent; exit_cantiva still is.
TEST_F(ExitSequenceTest, ClosedWhileMinimisedSendsNoEditingPeriodEnd) {
  MakeWindowToClose();
  window_->setWindowState(Qt::WindowMinimized);
  ProcessEvents();
  EXPECT_TRUE(CloseAndRunToExit([this] {
    ASSERT_TRUE(QTest::qWaitFor([this] { return ReleaseRequests() == 1; }, kLoopGuardMs));
    Respond(3);
  }));
  EXPECT_EQ(sensor_.events, QStringList({"exit_cantiva"}));
}

// The test keeps the window in window_ through both closes, because it still needs it, and hands
// it over only just before the answer that lets the sequence delete it. The spinner is cleared
// first, so a single "show" proves that the second close did not start it again.
TEST_F(ExitSequenceTest, ASecondCloseDuringTheExitStartsNothing) {
  MakeWindowToClose();
  window_->spinner.clear();
  window_->close();
  EXPECT_TRUE(window_->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([this] { return ReleaseRequests() == 1; }, kLoopGuardMs));
  window_->close();
  ProcessEvents();
  EXPECT_EQ(ReleaseRequests(), 1);
  EXPECT_EQ(sensor_.events.count(QStringLiteral("exit_cantiva")), 1);
  EXPECT_EQ(window_->spinner, QStringList({"show"}));
  LetTheSequenceOwnTheWindow();
  Respond(3);
  EXPECT_EQ(steps_.count(QStringLiteral("release")), 1);
  EXPECT_TRUE(ended_);
}

TEST_F(ExitSequenceTest, WithoutTheReleasedAnswerTheExitEndsOnceTheSpinnerWouldHide) {
  MakeWindowToClose();
  LogCapture log;
  window_->close();
  ASSERT_TRUE(QTest::qWaitFor([this] { return ReleaseRequests() == 1; }, kLoopGuardMs));
  Respond(2);
  // Stops one millisecond short of the limit, where nothing may be released yet; the single
  // millisecond added below then crosses it. The window is handed over in between, since that step
  // ends the exit.
  clock_.Advance(CreateMainWindow::kReleasedAnswerWaitMs - 1);
  EXPECT_FALSE(steps_.contains(QStringLiteral("release")));
  EXPECT_TRUE(ContextBridge::exist());
  LetTheSequenceOwnTheWindow();
  clock_.Advance(1);
  EXPECT_TRUE(steps_.contains(QStringLiteral("release")));
  EXPECT_TRUE(ended_);
  EXPECT_FALSE(ContextBridge::exist());
  EXPECT_TRUE(log.QtContains(QtWarningMsg, "did not report released"));
  // A late answer changes nothing.
  Respond(3);
  EXPECT_EQ(steps_.count(QStringLiteral("release")), 1);
}

// One window runs through all the cases, so "discard" has to come last: it starts the exit, and
// the cases before it must leave the window usable. The flag is set again in each round, which
// makes the work count as changed every time.
TEST_F(ExitSequenceTest, ADirtyWorkAsksFirstAndOnlyDiscardOrASavedWorkLeaves) {
  const struct {
    const char* name;
    ModalAnswerer::Answer answer;
    QString save_to;
    bool leaves;
  } cases[] = {
      {"cancel", ModalAnswerer::Press(QStringLiteral("取消")), QString(), false},
      {"escape", ModalAnswerer::Escape(), QString(), false},
      {"save, dialog cancelled", ModalAnswerer::Press(QStringLiteral("保存")), QString(), false},
      {"save fails", ModalAnswerer::Press(QStringLiteral("保存")),
       QStringLiteral("/nonexistent-folder/x.mela3"), false},
      {"discard", ModalAnswerer::Press(QStringLiteral("不保存")), QString(), true},
  };
  MakeWindowToClose();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window_->presenter()->set_save_works(true);
    files_.answers.clear();
    // With no answer queued, the save dialog counts as cancelled, which is what the row with an
    // empty |save_to| needs.
    if (!c.save_to.isEmpty()) files_.answers = {c.save_to};
    sensor_.events.clear();
    steps_.clear();
    {
      ModalAnswerer answerer({c.answer});
      window_->close();
      EXPECT_TRUE(answerer.unanswered().isEmpty());
    }
    // The failure is reported after close() has returned, so it is waited for before checking that
    // the window stayed.
    if (!c.save_to.isEmpty()) {
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return window_->tips.contains(QStringLiteral("1 保存失败，请重试~")); },
          kLoopGuardMs));
    }
    ProcessEvents();
    // The pending action stays kPendingExit even when the user chose to stay, so it does not tell
    // whether an exit is running.
    EXPECT_EQ(window_->pending_action(), CreateMainWindow::kPendingExit);
    EXPECT_EQ(sensor_.events.contains(QStringLiteral("exit_cantiva")), c.leaves);
    EXPECT_EQ(ReleaseRequests() == 1, c.leaves);
    EXPECT_EQ(steps_.contains(QStringLiteral("clear history")), c.leaves);
    // Holds for "discard" as well, as the window stays on screen until the released answer
    // arrives.
    EXPECT_TRUE(window_->isVisible());
  }
  LetTheSequenceOwnTheWindow();
  Respond(3);
  EXPECT_TRUE(ended_);
}

TEST_F(ExitSequenceTest, TheFileMenuEndsWithQuitWhichLeavesLikeClosingTheWindow) {
  MakeWindowToClose();
  QAction* quit = Menu(QStringLiteral("文件"))->actions().last();
  EXPECT_EQ(quit->text(), "退出");
  EXPECT_EQ(quit->menuRole(), QAction::QuitRole);
  EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  // A pushed command makes the work unsaved through the normal edit path, so quitting has to ask
  // first.
  SongSession::instance()->Push(new PianoCellCommand(8, 16));
  ASSERT_TRUE(window_->presenter()->need_save_works());
  Activate();
  {
    ModalAnswerer answerer({ModalAnswerer::Press(QStringLiteral("不保存"))});
    QTest::keyClick(window_.get(), Qt::Key_Q, Qt::ControlModifier);
    // Exactly one prompt: a single Ctrl+Q must not start the closing twice.
    ASSERT_EQ(answerer.seen().size(), 1);
    EXPECT_TRUE(answerer.unanswered().isEmpty());
  }
  ASSERT_TRUE(QTest::qWaitFor([this] { return ReleaseRequests() == 1; }, kLoopGuardMs));
  LetTheSequenceOwnTheWindow();
  Respond(3);
  EXPECT_EQ(steps_, QStringList({"clear history", "pause", "request 5", "release", "end"}));
  EXPECT_TRUE(ended_);
}

}  // namespace
}  // namespace cantiva::test
