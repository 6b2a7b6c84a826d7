/*
 * Calls the starter functions on a plain window and checks the result they share: an overlay that
 * is a visible child of the window, fills it, and already shows its first card. The starters
 * differ in arguments and card type, so a small lambda for each hides this and hands back the
 * overlay and card as plain widgets.
 */
#include "view/guide/guide_starters.h"

#include <gtest/gtest.h>

#include <functional>

#include "guide_test_kit.h"
#include "view/guide/beginner_guide_widget.h"
#include "view/guide/function_guide_dialog.h"
#include "view/guide/function_guide_widget.h"
#include "view/guide/function_update_dialog.h"
#include "view/guide/guide_dialog.h"
#include "view/guide/mark_guide_dialog.h"
#include "view/guide/mark_guide_widget.h"
#include "view/guide/midi_record_guide_widget.h"
#include "view/guide/rap_guide_dialog.h"
#include "view/guide/rap_guide_widget.h"

namespace cantiva {
namespace {

// Six equal areas serve both guides that take a list; where the bubbles land is not tested here.
const std::vector<QRect> kTargets(6, QRect(100, 100, 200, 100));

struct StarterCase {
  const char* name;
  // Starts the guide over the window; returns the overlay and its first card.
  std::function<std::pair<QWidget*, QWidget*>(QWidget*)> start;
};

// The card type cannot be deduced, so the caller names it. The card is null when none of that type
// is shown, and the test reports that.
template <typename Card>
std::pair<QWidget*, QWidget*> Shown(QWidget* overlay) {
  return {overlay, test::ShownChild<Card>(overlay)};
}

class GuideStarterTest : public ::testing::TestWithParam<StarterCase> {};

TEST_P(GuideStarterTest, CoversTheWindowAndShowsTheFirstCard) {
  auto window = test::MakeStandInWindow();
  // The overlay belongs to the window, so the test must not delete it.
  const auto [overlay, card] = GetParam().start(window.get());
  EXPECT_EQ(overlay->parentWidget(), window.get());
  // A child's geometry is relative to its parent, hence the comparison with rect(), which starts
  // at (0, 0), and not with the window's own geometry.
  EXPECT_EQ(overlay->geometry(), window->rect());
  EXPECT_TRUE(overlay->isVisible());
  ASSERT_NE(card, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Guides, GuideStarterTest,
    ::testing::Values(
        StarterCase{"Beginner",
                    [](QWidget* window) {
                      return Shown<GuideDialog>(guide::StartBeginnerGuide(window, kTargets));
                    }},
        StarterCase{"MarkTrack",
                    [](QWidget* window) {
                      return Shown<MarkGuideDialog>(
                          guide::StartMarkTrackGuide(window, QRect(400, 300, 20, 20)));
                    }},
        StarterCase{"NewUi",
                    [](QWidget* window) {
                      return Shown<FunctionGuideDialog>(guide::StartNewUiGuide(window));
                    }},
        StarterCase{"MidiInput",
                    [](QWidget* window) {
                      return Shown<FunctionUpdateDialog>(
                          guide::StartMidiInputGuide(window, QPoint(600, 500), QPoint(300, 20)));
                    }},
        StarterCase{"Material",
                    [](QWidget* window) {
                      return Shown<RapGuideDialog>(guide::StartMaterialGuide(window, kTargets));
                    }}),
    [](const ::testing::TestParamInfo<StarterCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cantiva
