/*
 * Takes the diagnosis dialog through its start, in-progress and result states with synthetic mouse
 * releases and a hand-moved clock. A release inside the start area sends one rendering request,
 * which the fixture's hub passes into a list, and starts the spinner. The spinner's painted
 * frames, not elapsed real time, decide when the result appears, so tests call Start() and then
 * RunFrames() to get there.
 */
#include "view/dialog/diagnosis/diagnosis_dialog.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "manual_ui_clock.h"
#include "models/hub/model_provider.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/telemetry/diagnosis_center.h"
#include "util/scoped_instance_override.h"

namespace cantiva {
namespace {

// The dialog on a manual clock; the diagnosis requests it starts reach a hub of the test's.
class DiagnosisDialogTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the hub, the centre and the clock are
  // already in place when the dialog is created.
  DiagnosisDialogTest() {
    QObject::connect(&hub_, &ModelProvider::SnReqRenderingByWorkRendering, &hub_,
                     [this](const WorkRenderingRequestEvent& event) { requests_.append(event); });
    dialog_ = new DiagnosisDialog(nullptr);
    dialog_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.data()));
  }
  // Runs before the members are destroyed, so the dialog goes while its hub and clock still exist.
  // If the dialog has already gone, the QPointer is null and the delete does nothing.
  ~DiagnosisDialogTest() override { delete dialog_.data(); }

  void Release(QPoint at) { QTest::mouseRelease(dialog_.data(), Qt::LeftButton, {}, at); }
  // Runs the spinner's timer |frames| times; each asks for the repaint that paints a frame.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock_.Advance(DiagnosisDialog::kFrameIntervalMs);
      // Needed on each turn: Qt merges pending repaints, so several clock steps without it could
      // end in a single painted frame.
      QCoreApplication::processEvents();
    }
  }
  // The release starts the spinner; its first frame is painted at once.
  void Start() {
    QTest::mousePress(dialog_.data(), Qt::LeftButton, {}, QPoint(300, 145));
    Release(QPoint(260, 130));
    QCoreApplication::processEvents();
  }

  ModelProvider hub_;
  // Declared after the object it points to and therefore destroyed before it; the same order holds
  // for the centre below.
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  DiagnosisCenter center_;
  ScopedInstanceOverride<DiagnosisCenter> scoped_center_{&center_};
  test::ManualUiClock clock_;
  QList<WorkRenderingRequestEvent> requests_;
  QPointer<DiagnosisDialog> dialog_;
};

TEST_F(DiagnosisDialogTest, IsAFramedDialogOnTheStartScreen) {
  EXPECT_EQ(dialog_->windowTitle(), "网络诊断");
  EXPECT_EQ(dialog_->size(), QSize(360, 180));
  EXPECT_FALSE(dialog_->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(dialog_->state(), DiagnosisDialog::kStart);
}

TEST_F(DiagnosisDialogTest, AReleaseOnStartStartsTheDiagnosisOnce) {
  Start();
  EXPECT_EQ(dialog_->state(), DiagnosisDialog::kInProgress);
  // A release while the diagnosis is running must not send a second request.
  Release(QPoint(300, 150));
  ASSERT_EQ(requests_.size(), 1);
  EXPECT_EQ(requests_.first().getType(), WorkRenderingRequestEvent::ChangeUrl);
  EXPECT_TRUE(requests_.first().getParameter().value(rendering_keys::kClearCache).toBool());
}

TEST_F(DiagnosisDialogTest, ReleasesOutsideStartStartNothing) {
  // The press lies inside the start area, which shows that the release point is what counts.
  QTest::mousePress(dialog_.data(), Qt::LeftButton, {}, QPoint(300, 145));
  Release(QPoint(341, 145));
  // One pixel left of x = 260, where Start() releases successfully.
  Release(QPoint(259, 130));
  Release(QPoint(300, 161));
  EXPECT_TRUE(requests_.isEmpty());
  EXPECT_EQ(dialog_->state(), DiagnosisDialog::kStart);
}

TEST_F(DiagnosisDialogTest, ResultScreenComesAfterOneHundredFrames) {
  Start();
  // Start() has painted frame 1, so 98 more make 99 and the dialog is still busy; the next one is
  // the hundredth and brings the result.
  RunFrames(98);
  EXPECT_EQ(dialog_->state(), DiagnosisDialog::kInProgress);
  RunFrames(1);
  EXPECT_EQ(dialog_->state(), DiagnosisDialog::kResult);
}

struct CloseCase {
  QPoint at;
  bool closes;
};

// The base fixture is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DiagnosisCloseTest : public DiagnosisDialogTest,
                           public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DiagnosisCloseTest, ReleaseOnTheResultScreen) {
  Start();
  RunFrames(99);
  ASSERT_EQ(dialog_->state(), DiagnosisDialog::kResult);
  QSignalSpy accepted(dialog_.data(), &QDialog::accepted);
  Release(GetParam().at);
  EXPECT_EQ(accepted.count(), GetParam().closes ? 1 : 0);
  // Still the request from Start(): a release on the result screen never begins another diagnosis.
  EXPECT_EQ(requests_.size(), 1);
}

// The corners (260, 130) and (339, 159) close the dialog, while (340, 160) and x = 259 fall just
// outside.
INSTANTIATE_TEST_SUITE_P(Positions, DiagnosisCloseTest,
                         ::testing::Values(CloseCase{QPoint(260, 130), true},
                                           CloseCase{QPoint(339, 159), true},
                                           CloseCase{QPoint(340, 160), false},
                                           CloseCase{QPoint(259, 145), false}));

}  // namespace
}  // namespace cantiva
