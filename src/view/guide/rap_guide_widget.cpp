/*
 * Runs a five-step tour over the main window, showing one bubble per step and leaving the
 * explained area lit. ShowStep is the centre: it looks up the step in a table, records the area to
 * highlight, places a bubble and connects its signals, and the bubble's next signal leads back
 * into ShowStep. The target rectangles must be set before the guide starts, since positions and
 * highlights are computed from them. Closing the widget is the common end, where both module
 * services are told that the guide is over.
 */
#include "view/guide/rap_guide_widget.h"

#include <QCloseEvent>
#include <QPainter>
#include <array>

#include "models/module/piano_module_service.h"
#include "models/module/track_module_service.h"
#include "view/guide/guide_overlay.h"
#include "view/guide/rap_guide_dialog.h"
#include "view/track/scene/track_state.h"
#include "works/bean/singer_center.h"

namespace cantiva {

namespace {

struct RapStep {
  const char* title;
  const char* content;
  RapGuideWidget::Target target;
  RapGuideDialog::Direction direction;
};

// Also the table's length, so a step added to the table needs the dialog's step count raised as
// well.
constexpr int kLastStep = RapGuideDialog::kStepCount;
// The first step's title is followed by the singer's name.
constexpr std::array<RapStep, kLastStep> kSteps = {{
    {"新增说唱歌手", "双击选择，或拖拽头像进入已创建的说唱轨", RapGuideWidget::kRapSingerRow,
     RapGuideDialog::ArrowLeft},
    {"新增【说唱轨】",
     "· 点击「+」可选择新增说唱轨，或通过双击说唱歌手头像创建说唱轨\n· 说唱歌手仅可拖入说唱轨",
     RapGuideWidget::kAddTrackButton, RapGuideDialog::ArrowUp},
    {"说唱可选【节奏】或【自由】模式",
     "· 节奏模式下，歌手将根据音符的节奏进行演唱\n"
     "· 自由模式下，歌手将根据音符的节奏和音高进行演唱",
     RapGuideWidget::kPianoDockForModes, RapGuideDialog::ArrowDown},
    {"新增【音高趋势】调节工具", "· 在说唱轨中打开参数调节视窗，可调节音高趋势",
     RapGuideWidget::kPianoDockForTrend, RapGuideDialog::ArrowUp},
    {"新增【素材库】",
     "· 内置伴奏与节奏型\n· 下载后可双击选择或拖拽到相应轨道\n· 伴奏可拖拽至伴奏轨\n"
     "· 节奏型可拖拽至说唱轨",
     RapGuideWidget::kMaterialButton, RapGuideDialog::ArrowUp},
}};

constexpr int kDemoTrackStep = 2;
constexpr int kPitchTrendStep = 4;
// The last bubble's arrow stands near its right end, under the material button.
constexpr int kMaterialArrowX = 300;
constexpr int kBesideGap = 6;
constexpr int kBelowGap = 6;
// The modes and trend bubbles stand over the roll, shifted from its middle by these.
constexpr int kModesShift = -124;
constexpr int kTrendShift = 101;
constexpr int kTrendDrop = 35;
constexpr int kMaterialDrop = 11;

// Without a singer, or with an unnamed one, the plain title is shown.
QString RapSingerTitle() {
  QString title = RapGuideWidget::tr(kSteps[0].title);
  const auto singer = SingerCenter::instance()->GetSingerById(TrackState::kDefaultRapSingerId);
  if (singer && !singer->getName().isEmpty()) title += "【" + singer->getName() + "】";
  return title;
}

}  // namespace

RapGuideWidget::RapGuideWidget(QWidget* parent) : QWidget(parent) {
  // The widget deletes itself once closed, so its owner must not keep using a plain pointer to it
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
}

QRect RapGuideWidget::TargetRect(int target) const {
  return guide::TargetAt(target_rects_, static_cast<std::size_t>(target));
}

void RapGuideWidget::StartGuide() {
  show();
  ShowStep(1);
}

void RapGuideWidget::ShowStep2() { ShowStep(2); }
void RapGuideWidget::ShowStep3() { ShowStep(3); }
void RapGuideWidget::ShowStep4() { ShowStep(4); }
void RapGuideWidget::ShowStep5() { ShowStep(5); }

// Reads current_rect_, so ShowStep has to set that first. The result is in screen coordinates, as
// the bubble is a window of its own.
QPoint RapGuideWidget::BubblePosition(int step) const {
  const QRect& r = current_rect_;
  const QRect singer_row = TargetRect(kRapSingerRow);
  // QRect::right() is left + width - 1, so a row 200 wide gives a span of 199.
  const int singer_row_span = singer_row.right() - singer_row.left();
  const int bubble_width = guide::kBubbleSize.width();
  const int bubble_height = guide::kBubbleSize.height();
  QPoint position;
  switch (step) {
    case 1:
      position = QPoint(r.right() + kBesideGap, r.top() - r.height() / 2);
      break;
    case 2:
      position = QPoint(r.left() - guide::kBubbleThird, r.bottom() + kBelowGap);
      break;
    // The x starts from the singer row's width, not from the dock's left edge; the bubble's full
    // height is taken off so that it ends at the dock's top.
    case 3:
      position = QPoint(singer_row_span + r.width() / 2 - guide::kBubbleThird + kModesShift,
                        r.top() - bubble_height);
      break;
    case 4:
      position = QPoint(singer_row_span + r.width() / 2 - guide::kBubbleThird + kTrendShift,
                        r.top() + kTrendDrop);
      break;
    // Step 5 puts the bubble's right end one button width past the button: left 1000 and width 40
    // with a 350 wide bubble give x = 1000 + 80 - 350 = 730. The y comes from the button's height
    // alone.
    default:
      position =
          QPoint(r.left() + 2 * r.width() - bubble_width, (r.bottom() - r.top()) + kMaterialDrop);
      break;
  }
  return guide::ScreenOrigin(this) + position;
}

// Steps count from 1 and the table from 0; a step outside 1 to 5 would index past the table.
void RapGuideWidget::ShowStep(int step) {
  const RapStep& shown = kSteps[step - 1];
  // Both fields are read by paintEvent, and the rectangle by BubblePosition below, so they change
  // before the bubble is placed.
  current_rect_ = TargetRect(shown.target);
  both_highlights_ = step == kLastStep;
  const QString title = step == 1 ? RapSingerTitle() : tr(shown.title);
  // The -1 makes the dialog fall back to the standard arrow of its direction.
  auto* bubble = new RapGuideDialog(title, tr(shown.content), shown.direction, this, step,
                                    step == kLastStep ? kMaterialArrowX : -1);
  bubble->move(BubblePosition(step));
  // The bubble sends its own step plus one, so step 5 sends 6, which ends the guide.
  connect(bubble, &RapGuideDialog::NextGuide, this, [this, bubble](int next_step) {
    bubble->close();
    if (next_step > kLastStep) {
      close();
    } else {
      ShowStep(next_step);
    }
  });
  // The last step paints no skip button, yet its hit place still reports a press; leaving the
  // signal unconnected makes that press do nothing.
  if (step != kLastStep) {
    connect(bubble, &RapGuideDialog::CloseGuide, this, [this, bubble] {
      bubble->close();
      close();
    });
  }
  bubble->show();
  // Moves the highlight to the new step's area.
  update();
  if (step == kDemoTrackStep) emit TrackModuleService::instance()->SnMaterialGuideOp(true);
  if (step == kPitchTrendStep) emit PianoModuleService::instance()->SnMaterialGuideOp(true);
}

void RapGuideWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The last step lights two areas, the material button and its dock, while current_rect_ holds
  // just the button.
  if (both_highlights_) {
    guide::PaintSpotlight(painter, size(),
                          {TargetRect(kMaterialButton), TargetRect(kMaterialDock)});
  } else {
    guide::PaintSpotlight(painter, size(), {current_rect_});
  }
}

// Both services get false whichever step was reached. A guide skipped at step 1 sends it without
// an earlier true, so receivers must accept that.
void RapGuideWidget::closeEvent(QCloseEvent* event) {
  emit TrackModuleService::instance()->SnMaterialGuideOp(false);
  emit PianoModuleService::instance()->SnMaterialGuideOp(false);
  QWidget::closeEvent(event);
}

}  // namespace cantiva
