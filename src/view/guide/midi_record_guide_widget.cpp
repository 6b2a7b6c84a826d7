/*
 * Leads the user through MIDI input in a chain: a notice, then four tips, where dismissing one
 * shows the next and the last closes the overlay. ShowTip holds what the tips have in common and
 * takes the following step as a callback. The first tip also opens a playable keyboard whose notes
 * go to AudioControl as MIDI input. Tips are hidden when dismissed and stay children of the
 * overlay, which deletes itself and them on closing.
 */
#include "view/guide/midi_record_guide_widget.h"

#include <QMouseEvent>

#include "view/edit/audio/audio_control.h"
#include "view/guide/function_tip_dialog.h"
#include "view/guide/function_update_dialog.h"
#include "view/guide/keyboard_shortcut_text.h"
#include "view/piano/keys/keyboard_piano.h"

namespace cantiva {

namespace {

// Serves both as the total given to each tip and as the number of the last one, so adding a step
// means changing this and ShowStep4.
constexpr int kTipCount = 4;
// The first tip stands right of and below the window's middle, beside the keyboard.
constexpr QPoint kFirstTipShift{260, 150};
// The tips' arrows stand 40 px into the tip (20 px on the last), so these shifts point them
// just right of the buttons.
constexpr QPoint kRecordTipShift{-30, 20};
// With the arrow 20 pixels into the last tip, -10 + 20 points it 10 pixels right of the given
// position, the same as -30 + 40 for the record button.
constexpr QPoint kQuantizeTipShift{-10, 50};

}  // namespace

MidiRecordGuideWidget::MidiRecordGuideWidget(const QPoint& quantize_pos, const QPoint& record_pos,
                                             QWidget* parent)
    : QWidget(parent), quantize_pos_(quantize_pos), record_pos_(record_pos) {
  setAttribute(Qt::WA_DeleteOnClose);
}

void MidiRecordGuideWidget::StartGuide() {
  show();
  auto* notice = new FunctionUpdateDialog(this);
  // The notice rejects on each of its buttons, "立即体验" included, so the tips follow whichever one
  // is pressed.
  connect(notice, &QDialog::rejected, this, &MidiRecordGuideWidget::ShowStep1);
  notice->show();
}

FunctionTipDialog* MidiRecordGuideWidget::ShowTip(const QString& title, const QString& content,
                                                  int index, const QPoint& position,
                                                  std::function<void()> then) {
  auto* tip = new FunctionTipDialog(title, content, index, kTipCount, this);
  tip->move(position);
  // A tip goes once, however many ways it is dismissed.
  connect(
      tip, &FunctionTipDialog::CloseTip, this,
      [tip, then = std::move(then)] {
        // The tip goes before the callback runs, so two tips do not show at once.
        tip->hide();
        then();
      },
      Qt::SingleShotConnection);
  tip->show();
  return tip;
}

void MidiRecordGuideWidget::ShowStep1() {
  FunctionTipDialog* tip =
      ShowTip(tr("Midi键盘已上线！"),
              tr("您可选择插入外接midi键盘或\n点击「视图」-「虚拟键盘」体验（快捷键：%1）")
                  .arg(guide::KeyboardShortcutText()),
              1, QPoint(width() / 2, height() / 2) + kFirstTipShift, [this] {
                // The pointer is read when the tip is dismissed, as the keyboard is created only
                // after this callback is made. If hiding it sends CloseTip again, the single-shot
                // connection is already gone and step 2 still starts once.
                if (keyboard_) keyboard_->hide();
                ShowStep2();
              });
  keyboard_ = new KeyboardPiano(this);
  // Closing the keyboard dismisses the tip as "我知道了" does.
  connect(keyboard_, &KeyboardPiano::KeyboardHide, tip, &FunctionTipDialog::CloseTip);
  // Press and release both go through MidiInput, told apart by the flag: pitch 60 gives (60,
  // true), then (60, false).
  connect(keyboard_, &KeyboardPiano::NoteOn, this,
          [](int pitch) { emit AudioControl::instance()->MidiInput(pitch, true); });
  connect(keyboard_, &KeyboardPiano::NoteOff, this,
          [](int pitch) { emit AudioControl::instance()->MidiInput(pitch, false); });
  keyboard_->show();
}

void MidiRecordGuideWidget::ShowStep2() {
  ShowTip(tr("点击录制按钮即开始录制"),
          tr("按钮红白闪烁为2小节等待时间\n按钮及轨道头变红即开始正式录制"), 2,
          record_pos_ + kRecordTipShift, [this] { ShowStep3(); });
}

void MidiRecordGuideWidget::ShowStep3() {
  ShowTip(tr("再次点击即完成录制"), tr("您还可以通过点击空格/播放/\n暂停按键结束录制"), 3,
          record_pos_ + kRecordTipShift, [this] { ShowStep4(); });
}

void MidiRecordGuideWidget::ShowStep4() {
  // Closing the overlay also deletes it, through WA_DeleteOnClose, along with the hidden tips and
  // the keyboard.
  ShowTip(tr("录制完毕后"), tr("选中音符并点击按钮「Q」\n即可对音符进行量化"), kTipCount,
          quantize_pos_ + kQuantizeTipShift, [this] { close(); });
}

// By default QWidget ignores a press, which would then travel on to the parent window; accepting
// it stops it here.
void MidiRecordGuideWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace cantiva
