/*
 * Runs the tour as a chain of steps over one bright rectangle, current_rect_, which painting,
 * placing of bubbles and press tests share. ShowTourStep() sets it from the target list, and a
 * bubble's NextGuide leads through OnTourAdvanced() to the next step. After the fifth bubble
 * control passes to the piano roll, whose answer with the note's rectangle starts the lesson. From
 * there presses on the overlay drive the stages through three flags, up to the final bubble. The
 * target rectangles must be set before the tour starts.
 */
#include "view/guide/beginner_guide_widget.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <array>

#include "models/module/create_module_service.h"
#include "models/module/piano_module_service.h"
#include "view/edit/audio/audio_control.h"
#include "view/guide/guide_dialog.h"
#include "view/guide/guide_overlay.h"
#include "view/guide/note_guide_dialog.h"

namespace cantiva {

namespace {

struct TourStep {
  const char* title;
  const char* content;
  BeginnerGuideWidget::Target target;
  GuideDialog::Direction direction;
};

// Steps count from 1, so step n is kSteps[n - 1]. The sixth entry is not reached by a tour bubble
// but by the end of the note lesson.
constexpr int kFirstStep = 1;
constexpr int kLastTourStep = 5;
// Bubbles 2 to 4 announce the step they move on to.
constexpr int kFirstAnnouncedStep = 3;

// The order is the step order, and BubblePosition() picks its placement by the same numbers, so
// moving an entry means changing its case there too.
constexpr std::array<TourStep, GuideDialog::kFinalStep> kSteps = {{
    {"这里是 【播放区】 , 你可以",
     "· 控制音频的播放、暂停、循环\n· 显示及调节播放指针所在时间和节拍信息",
     BeginnerGuideWidget::kPlayArea, GuideDialog::ArrowUp},
    {"这里是【歌曲信息区】，你可以", "· 修改曲速、拍号、调号信息\n· 开启和关闭节拍器",
     BeginnerGuideWidget::kSongInfoArea, GuideDialog::ArrowUp},
    {"这里是【歌手库】，你可以", "· 双击选择歌手，或拖拽头像对歌手进行替换",
     BeginnerGuideWidget::kSingerDock, GuideDialog::ArrowLeft},
    {"这里是【轨道区】，你可以",
     "· 对轨道进行静音、独唱、粘贴、复制、克隆、删除以及修改颜色\n"
     "· 右键音频，点击「升降调」可进行升降调操作",
     BeginnerGuideWidget::kTrackArea, GuideDialog::ArrowUp},
    {"这里是 【钢琴卷帘区】, 你可以",
     "· 在顶部工具栏编辑音符（点击选中、画笔、 橡皮、分割图标可以进行编辑工具的切换）\n"
     "· 对歌曲进行参数调节\n· 右键左侧的钢琴键盘可以切换显示音名或唱名",
     BeginnerGuideWidget::kPianoDock, GuideDialog::ArrowDown},
    {"大功告成！恭喜你顺利通过新手\n教学，快点击播放听听效果吧", "你还可以点击音符右键，添加呼吸",
     BeginnerGuideWidget::kPlayButton, GuideDialog::ArrowUp},
}};

// Gaps between a bubble's arrow tip and its target's edge.
constexpr int kBelowGap = 6;
constexpr int kTrackBelowGap = 1;
constexpr int kBesideGap = 1;
constexpr int kPlayButtonShift = 110;
// The lesson card stands above the note, its arrow near the note's left end.
constexpr QSize kLessonCardSize{320, 460};
constexpr int kLessonCardShift = 90;
constexpr int kLessonCardGap = 5;
// On the lyric card the bright area also takes in the lyric above the note.
constexpr int kLyricRise = 35;
// Presses anywhere that count as having drawn the note.
constexpr int kPressesToDraw = 3;

// r is in the overlay's coordinates and origin shifts the result. QRect::bottom() is top + height
// - 1: for step 1 with r at (0, 0), 300 wide and 60 high, the offset is (100, 59 + 6) = (100, 65).
// Step 5 instead subtracts the bubble's height, to stand above its target.
QPoint BubblePosition(int step, const QRect& r, const QPoint& origin) {
  const int bubble_height = guide::kBubbleSize.height();
  switch (step) {
    case 3:
      return origin + QPoint(r.right() + kBesideGap, r.top() + r.height() / 3);
    case 4:
      return origin + QPoint(r.left() + r.width() / 3, r.bottom() + kTrackBelowGap);
    case 5:
      return origin + QPoint(r.left() + r.width() / 3, r.top() - bubble_height);
    case 6:
      return origin + QPoint(r.left() - kPlayButtonShift, r.bottom() + kBelowGap);
    default:
      return origin + QPoint(r.left() + r.width() / 3, r.bottom() + kBelowGap);
  }
}

}  // namespace

BeginnerGuideWidget::BeginnerGuideWidget(QWidget* parent) : QWidget(parent) {
  // Closing also deletes the overlay with its child dialogs, so one instance serves for one tour.
  setAttribute(Qt::WA_DeleteOnClose);
}

void BeginnerGuideWidget::StartGuide(int, int) {
  show();
  ShowTourStep(kFirstStep);
}

void BeginnerGuideWidget::ShowStep2() { ShowTourStep(2); }
void BeginnerGuideWidget::ShowStep3() { ShowTourStep(3); }
void BeginnerGuideWidget::ShowStep4() { ShowTourStep(4); }
void BeginnerGuideWidget::ShowStep5() { ShowTourStep(5); }

void BeginnerGuideWidget::ShowTourStep(int step) {
  const TourStep& shown = kSteps[step - 1];
  current_rect_ = guide::TargetAt(target_rects_, shown.target);
  auto* bubble = new GuideDialog(QString::fromUtf8(shown.title), QString::fromUtf8(shown.content),
                                 shown.direction, this, -1);
  bubble->set_step(step);
  bubble->move(BubblePosition(step, current_rect_, guide::ScreenOrigin(this)));
  connect(bubble, &GuideDialog::NextGuide, this,
          [this, bubble](int next_step) { OnTourAdvanced(bubble, next_step); });
  // The final bubble has no CloseGuide handler here. It ends the tour through NextGuide, or the
  // user does by pressing the bright area.
  if (step != GuideDialog::kFinalStep) {
    connect(bubble, &GuideDialog::CloseGuide, this, [this, bubble] {
      bubble->close();
      close();
    });
  }
  bubble->show();
  update();
}

// From the fifth bubble a next_step of 6 starts the lesson, and from the final one 7 closes the
// overlay. NextGuide goes out before the new bubble is made, so a directly connected receiver can
// still replace the target rectangles that ShowTourStep() is about to read.
void BeginnerGuideWidget::OnTourAdvanced(GuideDialog* bubble, int next_step) {
  bubble->close();
  if (next_step > GuideDialog::kFinalStep) {
    close();
  } else if (next_step > kLastTourStep) {
    StartNoteLesson();
  } else {
    if (next_step >= kFirstAnnouncedStep) emit NextGuide(next_step);
    ShowTourStep(next_step);
  }
}

void BeginnerGuideWidget::StartNoteLesson() {
  // The roll answers with the note's place in its dock; the dock is the bright area now.
  const QPoint dock_offset = current_rect_.topLeft();
  // Connected before the request goes out, since the answer may come while the emit below is still
  // running. The offset is captured by value because OnNoteRect() overwrites current_rect_.
  connect(CreateModuleService::instance(), &CreateModuleService::SnGuideNoteRect, this,
          [this, dock_offset](QRect rect) { OnNoteRect(rect, dock_offset); });
  emit PianoModuleService::instance()->StartNoteGuide();
}

// Turns the rectangle from dock to overlay coordinates: with the dock at (200, 400), a note at
// (50, 30) lands at (250, 430).
void BeginnerGuideWidget::OnNoteRect(const QRect& rect, const QPoint& offset) {
  current_rect_ = rect.translated(offset);
  note_drawing_ = true;
  update();
  first_lesson_card_ = ShowLessonCard(0);
}

// Uses current_rect_ as it is now, so callers must set it first. For a note at left 250, top 600,
// the card goes to (250 - 90, 600 - 460 - 5) = (160, 135), plus the screen origin. Accepting a
// card ends the whole tour.
NoteGuideDialog* BeginnerGuideWidget::ShowLessonCard(int page) {
  auto* card = new NoteGuideDialog(page, this);
  card->move(guide::ScreenOrigin(this) +
             QPoint(current_rect_.left() - kLessonCardShift,
                    current_rect_.top() - kLessonCardSize.height() - kLessonCardGap));
  connect(card, &QDialog::accepted, this, &QWidget::close);
  card->show();
  return card;
}

void BeginnerGuideWidget::ShowNoteStep2() {
  lyric_editing_ = true;
  // setTop() keeps the bottom edge, so the area grows upwards: top 600 and height 20 become top
  // 565 and height 55. The second card is placed from this raised top.
  current_rect_.setTop(current_rect_.top() - kLyricRise);
  update();
  second_lesson_card_ = ShowLessonCard(1);
  emit PianoModuleService::instance()->NoteGuideShowEditLyric();
}

void BeginnerGuideWidget::ShowNoteStep3() {
  final_step_ = true;
  ShowTourStep(GuideDialog::kFinalStep);
}

// Each press is handled by one stage. ShowNoteStep2() raises lyric_editing_ while note_drawing_ is
// still set, but the else-if chain keeps the press that drew the note from ending the lyric stage
// as well. A press on the note counts at once, and a third press counts wherever it lands.
void BeginnerGuideWidget::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // The editor under the overlay never sees the press.
  event->accept();
  const QPoint point = event->position().toPoint();
  if (note_drawing_) {
    ++press_count_;
    if (current_rect_.contains(point) || press_count_ >= kPressesToDraw) {
      if (first_lesson_card_) first_lesson_card_->close();
      // The note is requested before ShowNoteStep2() asks for its lyric to be edited.
      emit PianoModuleService::instance()->InsertGuideNote();
      ShowNoteStep2();
      press_count_ = 0;
      note_drawing_ = false;
    }
  } else if (lyric_editing_) {
    if (second_lesson_card_) second_lesson_card_->close();
    ShowNoteStep3();
    press_count_ = 0;
    lyric_editing_ = false;
  } else if (final_step_ && current_rect_.contains(point)) {
    // Rewinds first, so that playback starts at the beginning of the song.
    AudioControl::instance()->Seek(0);
    emit AudioControl::instance()->ForcePlay();
    close();
  }
}

void BeginnerGuideWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  guide::PaintSpotlight(painter, size(), {current_rect_});
  // The frame marks the two lesson stages. Opacity, pen and brush are set again here, so it does
  // not depend on what the spotlight left in the painter.
  if (note_drawing_ || lyric_editing_) {
    painter.setOpacity(1.0);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(current_rect_);
  }
}

void BeginnerGuideWidget::closeEvent(QCloseEvent* event) {
  emit GuideFinish();
  QWidget::closeEvent(event);
}

}  // namespace cantiva
