/*
 * Checks how power values delivered by the service reach the canvas and the fader when the user
 * has not edited the curve. The fixture stores one scripted fragment of constant energy, then adds
 * a panel on the plain pattern. The service's values stay in the work's own store, while the
 * pattern's curve keeps -1 for unset ticks until a stroke writes to it.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "fastspeech_singing_v3.pb.h"
#include "panel_fixture.h"
#include "scripted_fragment.h"
#include "view/piano/params/curve_values.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

using namespace Nesko::Singing;

// On the 100 px canvas this power lies at row 70, as (1 - 0.3) * 100.
constexpr float kServicePower = 0.3f;
// The scripted fragment's power covers these pattern ticks (0.5 s to 2 s at 120 BPM).
constexpr int kServiceFirst = 480;
// At 480 ticks to a beat, 2 s at 120 BPM is four beats, or 1920 ticks.
constexpr int kServiceLast = 1920;

// The service's power for the open pattern, as the rendering pipeline stores it: one fragment
// from 0.5 s with a constant energy.
class ServiceValuesTest : public PanelTest {
 protected:
  ServiceValuesTest() {
    work().ResetParams();
    auto fragment = ScriptedFragment(*pattern_);
    fragment->addition_reply_ = std::make_shared<MetadataReply>();
    for (int i = 0; i < kScriptedFrameCount; ++i) {
      fragment->addition_reply_->add_energy(kServicePower);
    }
    work().AddAdditionParameter(fragment);
    AddPanel();
    canvas_ = Canvas(0);
  }

  RightWidget* canvas_;
};

TEST_F(ServiceValuesTest, TheStoresHoldTheScriptedPower) {
  const PatternID& id = pattern_->pattern_id();
  // Tick 479 is just before the fragment and has no value; both end ticks checked below belong to
  // the covered range.
  EXPECT_FLOAT_EQ(work().GetValue(id, CurveType::kPower, kServiceFirst - 1), -1.0f);
  EXPECT_FLOAT_EQ(work().GetValue(id, CurveType::kPower, kServiceFirst), kServicePower);
  EXPECT_FLOAT_EQ(work().GetValue(id, CurveType::kPower, kServiceLast), kServicePower);
}

TEST_F(ServiceValuesTest, UneditedPowerShowsTheServiceLineUnderTheEditCurve) {
  // Painting the canvas comes first, so that the columns read below belong to the current view.
  canvas_->grab();
  // Column lists start at the pattern's first visible column, so a canvas column has to be reduced
  // by that start.
  const int i = Column(1200) - std::max(0, Column(0));
  EXPECT_FLOAT_EQ(canvas_->reference_columns().at(i), 70);
  EXPECT_FLOAT_EQ(canvas_->edit_columns().at(i), 70);
  const int before = Column(200) - std::max(0, Column(0));
  EXPECT_FALSE(params::HasValue(canvas_->reference_columns().at(before)));
}

TEST_F(ServiceValuesTest, TheFaderStartsUnsetPowerFromTheServicesValue) {
  auto note = std::make_shared<Note>(960, 480, 60);
  note->set_select(true);
  pattern_->AddNote(note);
  Bar(0)->OnFaderButtonClicked();
  canvas_->grab();
  const QPoint press(Column(1200), 50);
  QTest::mousePress(canvas_, Qt::LeftButton, Qt::NoModifier, press);
  QTest::mouseMove(canvas_, press + QPoint(0, 10));
  QTest::mouseRelease(canvas_, Qt::LeftButton, Qt::NoModifier, press + QPoint(0, 10));
  // 10 px down on the 100 px canvas lowers the value by 0.1, from the service's 0.3 to 0.2.
  EXPECT_NEAR(pattern_->GetCurve(CurveType::kPower).at(1200), kServicePower - 0.1f, 1e-6);
  // Tick 900 lies before the selected note, which starts at 960, so it stays unset.
  EXPECT_FLOAT_EQ(pattern_->GetCurve(CurveType::kPower).at(900), -1.0f);
  Undo();
  // Undo restores the unset mark, not a copy of the service's value.
  EXPECT_FLOAT_EQ(pattern_->GetCurve(CurveType::kPower).at(1200), -1.0f);
}

}  // namespace
}  // namespace cantiva::test
