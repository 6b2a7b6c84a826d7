#include "guide_entries.h"

#include <QLabel>
#include <QPainter>

#include "view/common/theme/guide_theme.h"
#include "view/guide/beginner_guide_widget.h"
#include "view/guide/function_figure_guide_dialog.h"
#include "view/guide/function_guide_dialog.h"
#include "view/guide/function_tip_dialog.h"
#include "view/guide/function_update_dialog.h"
#include "view/guide/guide_dialog.h"
#include "view/guide/mark_guide_dialog.h"
#include "view/guide/midi_record_guide_widget.h"
#include "view/guide/note_guide_dialog.h"
#include "view/guide/rap_guide_dialog.h"
#include "view/piano/keys/keyboard_piano.h"

namespace cantiva::gallery {

namespace {

constexpr QSize kStandInWindowSize{900, 560};
constexpr QSize kTipHostSize{200, 150};
// An editor window of a common laptop size, so that the lesson's keyboard and tip fit in it.
constexpr QSize kLessonWindowSize{1280, 800};
// The stand-in's quantize and record buttons, which only the lesson's later tips point at.
constexpr QPoint kLessonQuantizeButton{700, 420};
constexpr QPoint kLessonRecordButton{430, 25};

// The editor's layout in plain panels: the top bar, the singer dock, the tracks and the roll.
const std::vector<QRect> kStandInPanels = {
    {0, 0, 900, 50}, {0, 52, 200, 508}, {202, 52, 698, 220}, {202, 274, 698, 286}};
// The areas the tour lights, in the panels' coordinates.
const std::vector<QRect> kTourTargets = {{250, 8, 220, 34},    {520, 8, 220, 34},
                                         {0, 52, 200, 508},    {202, 52, 698, 220},
                                         {202, 274, 698, 286}, {300, 15, 20, 20}};

// The panels stretch with the window's size.
class StandInEditorWindow : public QWidget {
 public:
  explicit StandInEditorWindow(const QSize& size = kStandInWindowSize, QWidget* parent = nullptr)
      : QWidget(parent) {
    setFixedSize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(guide_theme::kNoticeTitleBar));
    painter.scale(static_cast<double>(width()) / kStandInWindowSize.width(),
                  static_cast<double>(height()) / kStandInWindowSize.height());
    for (const QRect& panel : kStandInPanels) {
      painter.fillRect(panel, QColor(guide_theme::kNoticeBody));
    }
    // A few notes in the roll, so the dimming shows over something.
    painter.setBrush(guide_theme::kAccent);
    painter.setPen(Qt::NoPen);
    for (int note = 0; note < 6; ++note) {
      painter.drawRoundedRect(QRect(260 + note * 70, 330 + (note % 3) * 30, 60, 14), 2, 2);
    }
  }
};

std::unique_ptr<QWidget> TourBubble(int step, GuideDialog::Direction direction, const char* title,
                                    const char* content) {
  auto bubble = std::make_unique<GuideDialog>(QString::fromUtf8(title), QString::fromUtf8(content),
                                              direction, nullptr, -1);
  bubble->set_step(step);
  return bubble;
}

std::unique_ptr<QWidget> RapBubble() {
  return std::make_unique<RapGuideDialog>("新增【素材库】",
                                          "· 内置伴奏与节奏型\n· 下载后可双击选择或拖拽到相应轨道",
                                          RapGuideDialog::ArrowUp, nullptr, 5, 300);
}

std::unique_ptr<QWidget> MarkBubble() {
  auto bubble = std::make_unique<MarkGuideDialog>(nullptr, false);
  bubble->SetDialogText("新增【标记轨道】", "- 点击【轨道设置】按钮");
  return bubble;
}

std::unique_ptr<QWidget> LastTip() {
  auto host = std::make_unique<QWidget>();
  host->setFixedSize(kTipHostSize);
  auto* tip = new FunctionTipDialog("录制完毕后", "选中音符并点击按钮「Q」\n即可对音符进行量化", 4,
                                    4, host.get());
  tip->show();
  return host;
}

std::unique_ptr<QWidget> Spotlight() {
  auto window = std::make_unique<StandInEditorWindow>();
  auto* guide = new BeginnerGuideWidget(window.get());
  guide->SetTargetRects(kTourTargets);
  guide->resize(window->size());
  guide->StartGuide();
  return window;
}

// The MIDI lesson's first step: its tip in the editor window and the keyboard window above it,
// where a dialog first shows, centred on its window. The keyboard is a window of its own, so
// the picture holds what it painted.
std::unique_ptr<QWidget> MidiLessonKeyboard() {
  auto window = std::make_unique<StandInEditorWindow>(kLessonWindowSize);
  auto* lesson =
      new MidiRecordGuideWidget(kLessonQuantizeButton, kLessonRecordButton, window.get());
  lesson->resize(window->size());
  lesson->ShowStep1();
  auto* keyboard = lesson->findChild<KeyboardPiano*>();
  auto* keyboard_picture = new QLabel(window.get());
  keyboard_picture->setPixmap(keyboard->grab());
  keyboard_picture->move(QRect(QPoint(), window->size()).center() - keyboard->rect().center());
  // The owner's hide: the tip stays, as it does while the real keyboard shows.
  keyboard->hide();
  return window;
}

}  // namespace

std::vector<GalleryEntry> GuideEntries() {
  return {
      {"guide_bubble_step1",
       [] {
         return TourBubble(1, GuideDialog::ArrowUp, "这里是 【播放区】 , 你可以",
                           "· 控制音频的播放、暂停、循环\n· 显示及调节播放指针所在时间和节拍信息");
       }},
      {"guide_bubble_step5",
       [] {
         return TourBubble(5, GuideDialog::ArrowDown, "这里是 【钢琴卷帘区】, 你可以",
                           "· 在顶部工具栏编辑音符\n· 对歌曲进行参数调节");
       }},
      {"guide_bubble_step6",
       [] {
         return TourBubble(6, GuideDialog::ArrowUp,
                           "大功告成！恭喜你顺利通过新手\n教学，快点击播放听听效果吧",
                           "你还可以点击音符右键，添加呼吸");
       }},
      {"guide_rap_bubble", RapBubble},
      {"guide_mark_bubble", MarkBubble},
      {"guide_new_interface", [] { return std::make_unique<FunctionGuideDialog>(nullptr); }},
      {"guide_tools_card", [] { return std::make_unique<FunctionFigureGuideDialog>(nullptr); }},
      {"guide_lesson_page1", [] { return std::make_unique<NoteGuideDialog>(0, nullptr); }},
      {"guide_lesson_page2", [] { return std::make_unique<NoteGuideDialog>(1, nullptr); }},
      {"guide_tip_last", LastTip},
      {"guide_midi_notice", [] { return std::make_unique<FunctionUpdateDialog>(nullptr); }},
      {"guide_midi_lesson_keyboard", MidiLessonKeyboard},
      {"guide_spotlight", Spotlight},
  };
}

}  // namespace cantiva::gallery
