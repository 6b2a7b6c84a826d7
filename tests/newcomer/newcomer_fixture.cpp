/*
 * Drives the real program through its own widgets, from start-up to exit, for one test. SetUp
 * prepares the settings and the virtual audio device, then starts the program; the helpers then
 * follow a user's order: sign in, open the editor, draw a note, give it a lyric, play it. Widgets
 * are looked up again at each use, because the home window gives way to the editor on the way.
 * Waiting is done by polling a condition while the event loop runs, and a step that times out
 * records a test failure. TearDown runs the event loop once more so that the program can leave by
 * itself.
 */
#include "newcomer_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "dialog_finder.h"
#include "modal_answerer.h"
#include "models/account/user_account.h"
#include "models/work/user_work_center.h"
#include "util/path_utils.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/loading/cv_loading.h"
#include "view/create/create_main_window.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "view/dialog/login/login_dialog.h"
#include "view/dialog/login/user_agreement_dialog.h"
#include "view/edit/audio/audio_control.h"
#include "view/guide/guide_dialog.h"
#include "view/guide/guide_painting.h"
#include "view/home/home_widget.h"
#include "view/home/login_button.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/piano/roll/roll_units.h"
#include "view/shell/application_shut_down.h"
#include "view/shell/cantiva_application.h"
#include "virtual_audio/virtual_audio_system.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"
#include "world_services.h"

namespace cantiva::test {

namespace {

// Where the roll is scrolled to before a gesture: the tick this far into the viewport, the
// pitch's row in its middle.
constexpr int kRollLeftPixels = 150;

// The application's list of top-level widgets includes hidden ones, so visibility is checked as
// well. The first match wins; null when none is shown.
template <typename T>
T* ShownTopLevel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<T*>(widget); found != nullptr && found->isVisible()) {
      return found;
    }
  }
  return nullptr;
}

bool SpinnerShown() {
  auto* spinner = ShownTopLevel<CvLoading>();
  return spinner != nullptr;
}

// qWaitFor processes events between its checks, so timers and network replies go on meanwhile. A
// sleeping loop would stall the very program being waited for.
bool WaitFor(const std::function<bool()>& fact, int timeout_ms = kStepTimeoutMs) {
  return QTest::qWaitFor(fact, timeout_ms);
}

}  // namespace

void NewcomerTest::SetUp() {
  QString error;
  // The folder comes from the environment variable that newcomer_main.cpp also uses to recognise
  // the child process.
  world_ = local_world::EnsureLocalWorld(qEnvironmentVariable(kWorldDirVariable), &error);
  ASSERT_TRUE(world_) << error.toStdString();
  ASSERT_TRUE(local_world::WriteProgramSettings(PathUtils::GetConfigFilePath() + "/setting.ini",
                                                *world_, &error))
      << error.toStdString();
  // Set ahead of InitCantiva, so that the device is already under manual control when the program
  // starts up.
  virtual_audio::VirtualAudioSystem::instance().setPacing(virtual_audio::Pacing::kManual);
  auto* app = qobject_cast<CantivaApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(app->InitCantiva(0, nullptr));
  ASSERT_TRUE(WaitFor([] { return Home() != nullptr; }));
}

void NewcomerTest::TearDown() {
  // The program's own way out, from whichever window is up, then what its entry point does
  // after the event loop.
  if (CreateMainWindow* editor = Editor()) {
    // Only queued here: it runs once exec() below has started the event loop. A request to quit
    // made before the loop runs would have no effect, and exec() would then not return.
    QTimer::singleShot(0, editor, &CreateMainWindow::ExitCantiva);
  } else if (HomeWidget* home = Home()) {
    QTimer::singleShot(0, home, &HomeWidget::ImmExit);
  } else {
    // With neither window up, for instance after a failed SetUp, nothing else would end the loop.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  }
  EXPECT_EQ(QApplication::exec(), 0);
  ShutDownApplication();
}

HomeWidget* NewcomerTest::Home() { return ShownTopLevel<HomeWidget>(); }

CreateMainWindow* NewcomerTest::Editor() { return ShownTopLevel<CreateMainWindow>(); }

QString NewcomerTest::AccountName() const {
  // Needs the home window on screen: Home() is null once the editor has taken over, and it is
  // dereferenced here unchecked.
  return Home()->login_button()->findChild<QLabel*>("name_label_")->text();
}

void NewcomerTest::SignInWithQrCode() {
  // The silent start-up login (nothing stored yet) ends before the button is pressed.
  ASSERT_TRUE(WaitFor([] { return !UserAccount::instance()->isRefreshing() && !SpinnerShown(); }));
  // A failed ASSERT in this method returns from this method only. Callers that go on to other
  // steps have to look at HasFatalFailure() themselves.
  QTest::mouseClick(Home()->login_button(), Qt::LeftButton);
  auto* agreement = WaitForShownDialog<UserAgreementDialog>(kStepTimeoutMs);
  ASSERT_NE(agreement, nullptr) << "the agreement is not shown";
  auto* box = agreement->findChild<QCheckBox*>("agree_cb_");
  ASSERT_NE(box, nullptr);
  // Without a point QTest would click the widget's centre; this one lands close to the left edge,
  // at half height. The next line checks that the click took effect.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
  ASSERT_TRUE(box->isChecked());
  QTest::mouseClick(agreement->findChild<QAbstractButton*>("agree_bt_"), Qt::LeftButton);

  // A QPointer turns null if the dialog is deleted while events are processed, so the waits below
  // can test it instead of touching a dead object.
  QPointer<LoginDialog> login = WaitForShownDialog<LoginDialog>(kStepTimeoutMs);
  ASSERT_FALSE(login.isNull()) << "the QR login is not shown";
  const auto status = [&] {
    return login.isNull() ? QString() : login->findChild<QLabel*>("status_label_")->text();
  };
  // The code is shown (its loading cover gone) before the service reports it scanned.
  ASSERT_TRUE(WaitFor([&] {
    return login.isNull() || !login->findChild<QWidget*>("qr_overlay_")->isVisible();
  })) << "no code shown: "
      << status().toStdString();
  // The wait above also ends when the dialog disappears; this tells that case from a code being
  // shown.
  ASSERT_FALSE(login.isNull()) << "the dialog closed before it showed its code";
  // Deleted and merely hidden both count as closed. Neither proves a successful login, which is
  // why the account itself is asked next.
  ASSERT_TRUE(WaitFor([&] { return login.isNull() || !login->isVisible(); }))
      << "the QR login did not end: " << status().toStdString();
  ASSERT_TRUE(WaitFor([] { return UserAccount::instance()->isConnect(); }))
      << "not signed in after the QR login";
  // The label is polled too, since its text may follow the account's state with some delay.
  ASSERT_TRUE(WaitFor([&] { return AccountName() == local_world::kAccountName; }))
      << AccountName().toStdString();
}

CreateMainWindow* NewcomerTest::EnterEditor(const std::function<void()>& click) {
  // The creation notice comes modally; the newcomer acknowledges it.
  ModalAnswerer answerer({ModalAnswerer::Press("know_bt_")});
  // The answerer exists before the click, because a modal notice can keep the click from returning
  // until somebody answers it.
  click();
  if (!WaitFor([] { return Editor() != nullptr; })) {
    ADD_FAILURE() << "the editor did not open";
    return nullptr;
  }
  // A modal dialog the answerer had no reply for counts as a failure, though the editor did open.
  EXPECT_EQ(answerer.unanswered().size(), 0);
  // A first run starts the beginner guide a moment after the window shows; it is skipped.
  if (WaitFor(
          [] {
            return ShownTopLevel<GuideDialog>() != nullptr ||
                   Editor()->findChild<GuideDialog*>() != nullptr;
          },
          5000)) {
    // The guide can be a child of the editor or a window of its own, hence two lookups. When none
    // appears within 5 s, the wait ends quietly and the test goes on.
    GuideDialog* bubble = Editor()->findChild<GuideDialog*>();
    if (bubble == nullptr) bubble = ShownTopLevel<GuideDialog>();
    QTest::mouseClick(bubble, Qt::LeftButton, Qt::NoModifier, guide::kSkipRect.center());
  }
  // The window the newcomer works in has the keyboard: its shortcuts answer.
  CreateMainWindow* editor = Editor();
  editor->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
  return editor;
}

CreateMainWindow* NewcomerTest::StartCreation() {
  CreateMainWindow* editor =
      EnterEditor([] { QTest::mouseClick(Home()->start_button(), Qt::LeftButton); });
  if (editor == nullptr) return nullptr;
  // The editor window can be visible before the new pattern is open in the roll. If the pattern
  // stays away, a failure is added but the editor is still returned; null means that no editor
  // opened.
  if (!WaitFor([&] { return Roll() != nullptr && Roll()->state()->HasPattern(); })) {
    ADD_FAILURE() << "the new work's pattern is not open in the roll";
  }
  return editor;
}

PianoWidget* NewcomerTest::Roll() const {
  CreateMainWindow* editor = Editor();
  // Null as well while the dock holds no roll, so StartCreation can poll this from the start.
  return editor == nullptr ? nullptr : editor->piano_dock()->findChild<PianoWidget*>();
}

QPoint NewcomerTest::RollPoint(int tick, int pitch) const {
  PianoWidget* roll = Roll();
  PianoState* state = roll->state();
  // Scrolling comes first, because the mapping at the end depends on the scroll position. For the
  // same reason a point from an earlier call may no longer fit after a new one.
  roll->AlignTickToX(tick, kRollLeftPixels);
  roll->AlignPitchToY(pitch, roll->viewport()->height() / 2.0);
  // Rows count downwards from the highest pitch, and the half puts the point in the middle of a
  // row: a pitch two below the highest lies 2.5 row heights down the scene.
  const double row = roll::RowHeight(*state->scale_y());
  const QPointF scene_point(state->scale_x()->TickToSceneX(tick),
                            (roll::kHighestPitch - pitch + 0.5) * row);
  return roll->mapFromScene(scene_point);
}

bool NewcomerTest::AwaitEditing() {
  return WaitFor([] { return AudioControl::instance()->can_operate(); });
}

std::shared_ptr<const Note> NewcomerTest::DrawNote(int from_tick, int to_tick, int pitch) {
  PianoWidget* roll = Roll();
  auto* pen = Editor()->findChild<QAbstractButton*>("tool_pen");
  if (pen == nullptr) {
    ADD_FAILURE() << "no pen in the roll's tool bar";
    return nullptr;
  }
  QTest::mouseClick(pen, Qt::LeftButton);
  if (!AwaitEditing()) {
    ADD_FAILURE() << "the roll never took gestures";
    return nullptr;
  }
  const auto pattern = roll->state()->pattern();
  // Taken before the gesture, so that exactly one added note can be told from none or several.
  const qsizetype before = pattern->notes().size();
  const QPoint from = RollPoint(from_tick, pitch);
  // The drag's end is derived from the distance between the two ticks. A second RollPoint call
  // would scroll the roll and make |from| stale.
  const int width = static_cast<int>(roll->state()->scale_x()->TickToSceneX(to_tick) -
                                     roll->state()->scale_x()->TickToSceneX(from_tick));
  QWidget* viewport = roll->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  // A stop halfway gives the pen a movement in progress before it reaches the end, as a real drag
  // does.
  QTest::mouseMove(viewport, from + QPoint(width / 2, 0));
  QTest::mouseMove(viewport, from + QPoint(width, 0));
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(width, 0));
  if (pattern->notes().size() != before + 1) {
    ADD_FAILURE() << "the pen drew no note";
    return nullptr;
  }
  for (const auto& note : pattern->notes()) {
    // Note positions are relative to the pattern, so its song position is added. The note may
    // start up to 240 ticks after |from_tick| but must not end before it: for 3840, a start up to
    // 4080 and an end from 3840 on are accepted.
    if (note->pos() + pattern->real_pos() <= from_tick + 240 &&
        note->pos() + pattern->real_pos() + note->dur() >= from_tick) {
      return note;
    }
  }
  ADD_FAILURE() << "the drawn note is not where the pen went";
  return nullptr;
}

void NewcomerTest::TypeLyric(const std::shared_ptr<const Note>& note, const QString& lyric) {
  PianoWidget* roll = Roll();
  // The note's start as a song tick, which is what RollPoint expects; adding half the duration
  // aims the double click at the note's middle.
  const int start = roll->state()->pattern()->real_pos() + note->pos();
  // Lyrics are edited with the selection tool.
  QTest::mouseClick(Editor()->findChild<QAbstractButton*>("tool_mouse"), Qt::LeftButton);
  QTest::mouseDClick(roll->viewport(), Qt::LeftButton, Qt::NoModifier,
                     RollPoint(start + note->dur() / 2, note->pitch()));
  EditWordManager* words = EditWordManager::instance();
  ASSERT_TRUE(WaitFor([&] { return words->isEditMode(); }, 5000)) << "no lyric box opened";
  QLineEdit* box = words->line_edit();
  // With the old text selected, the committed string replaces it instead of being added to it.
  box->selectAll();
  // Chinese text comes from the input method as one committed string.
  QInputMethodEvent typed;
  typed.setCommitString(lyric);
  QApplication::sendEvent(box, &typed);
  QTest::keyClick(box, Qt::Key_Return);
  // No wait here: keyClick delivers the key before it returns, and Return has to close the box at
  // once.
  ASSERT_FALSE(words->isEditMode());
}

double Heard::Loudness(double from, double to) const {
  // Song seconds become seconds into the samples: for sound heard from second 2 on, 3 to 3.5 means
  // 1 to 1.5. The qualifier is needed because the plain name would find this member instead of the
  // free function.
  return test::Loudness(audio, from - start, to - start);
}

double Heard::PitchHz(double from, double to) const {
  return EstimatePitchHz(audio, from - start, to - start);
}

Heard NewcomerTest::PlayAndHear(double until) {
  AudioControl* control = AudioControl::instance();
  const TopToolBarForm& bar = Editor()->top_tool_bar()->form();
  // The start is the playhead before play is pressed. The samples stay empty on the early returns
  // below.
  Heard heard{control->cur_play_time(), {"tap", DeviceRate(), {}}};
  QTest::mouseClick(bar.play_or_pause_btn_, Qt::LeftButton);
  if (!WaitFor([&] { return control->IsSdkPlayIng(); })) {
    ADD_FAILURE() << "the engine never played";
    return heard;
  }
  // The device has not moved yet: the service sings the whole song meanwhile.
  if (!WaitUntilSung(*CurrentWork())) {
    ADD_FAILURE() << "the song was never sung";
    return heard;
  }
  auto& device = virtual_audio::VirtualAudioSystem::instance();
  // From second 1 to 3.5 at a rate of 48000 this is 120000 frames. |until| has to lie after the
  // playhead.
  const int frames = static_cast<int>((until - heard.start) * heard.audio.sample_rate);
  // The tap opens before rendering, so the recording begins with the first frame rendered, which
  // Heard takes to be at |start|.
  device.startTap(frames);
  EXPECT_EQ(device.render(frames), frames);
  // The same button pauses the playback again.
  QTest::mouseClick(bar.play_or_pause_btn_, Qt::LeftButton);
  heard.audio.samples = device.tap(0);
  return heard;
}

QJsonObject NewcomerTest::WorldConfig() const {
  QFile file(world_->app_service_config);
  // An unreadable file gives an empty object, so callers check that what they look up in it is not
  // empty.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

std::shared_ptr<const Work> NewcomerTest::CurrentWork() {
  return UserWorkCenter::instance()->GetCurWork();
}

bool NewcomerTest::WaitUntilSung(const Work& work) {
  const auto sung = [&work] {
    // Set once a pattern with notes is fully sung. Without it, a work that has no notes would pass
    // as sung at once.
    bool any = false;
    for (int i = 0; i < work.TrackSize(); ++i) {
      const auto track = work.GetTrackByIndex(i);
      const auto* sing = dynamic_cast<const SingTrack*>(track.get());
      if (sing == nullptr) continue;
      for (const auto& pattern : sing->patterns()) {
        const auto* notes = dynamic_cast<const SingPattern*>(pattern.get());
        // Other tracks and empty patterns are skipped, since they have nothing to sing.
        if (notes == nullptr || notes->notes().isEmpty()) continue;
        const auto& fragments = notes->GetFragmentsInfo();
        // No fragments yet means that singing has not got that far, not that nothing is left to
        // do.
        if (fragments.isEmpty()) return false;
        for (const auto& info : fragments) {
          if (!info.success) return false;
        }
        any = true;
      }
    }
    return any;
  };
  return WaitFor(sung);
}

int NewcomerTest::DeviceRate() {
  return static_cast<int>(
      virtual_audio::VirtualAudioSystem::instance().runningDevice().sample_rate);
}

}  // namespace cantiva::test
