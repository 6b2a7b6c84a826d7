/*
 * Measures a tempo from taps and hands it over through SpeedChange. Key releases, mouse releases
 * on the window and clicks of the tap button all end in Update, which counts the tap and computes
 * the average since the first one. speed_ keeps the raw value; clamping to the dialog limits
 * happens separately for the display in ShowSpeed and for the result in OnConfirm. StartTesting
 * resets the count before it shows the window.
 */
#include "view/dialog/speed_test/manual_speed_ing_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "view/common/clock/ui_clock.h"
#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/song_common/song_dialog_parts.h"
#include "view/dialog/song_common/tempo_limits.h"

namespace cantiva {

namespace {

using song_dialog_parts::TextKind;

constexpr int kWidth = 340;
constexpr int kMinHeight = 220;
constexpr int kMaxHeight = 226;
constexpr int kTapButtonWidth = 300;
constexpr int kTapButtonMaxHeight = 55;
constexpr int kSpeedTextWidth = 50;
constexpr int kBodyTopMargin = 20;
constexpr int kSpeedRowSpacing = 8;
constexpr song_dialog_parts::ButtonRowShape kButtonRow{0, QMargins(0, 0, 24, 24), 20,
                                                       theme::kDialogButtonSize, false};
constexpr char kHeldProperty[] = "held";
constexpr double kMsPerMinute = 60000.0;
// Before the second tap.
constexpr char kNoSpeedText[] = "0.0";

// Written with one decimal, and read back so, as the tempo the window hands over.
float WithOneDecimal(double bpm) { return QString::number(bpm, 'f', 1).toFloat(); }

}  // namespace

ManualSpeedIngDialog::ManualSpeedIngDialog(QWidget* parent) : QDialog(parent) {
  BuildForm();
  speed_text_->setText(kNoSpeedText);
}

void ManualSpeedIngDialog::BuildForm() {
  setObjectName("ManualSpeedIngDialog");
  setFixedWidth(kWidth);
  setMinimumHeight(kMinHeight);
  setMaximumHeight(kMaxHeight);
  setModal(true);
  dialog_parts::MakeFramelessTranslucent(this);

  QWidget* body =
      dialog_parts::MakeTitledPanels(
          this, song_dialog_parts::MakeText(tr("输入速度"), TextKind::kTitle, "title_label", this))
          .body;

  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, kBodyTopMargin, 0, 0);
  column->setSpacing(kBodyTopMargin);
  speed_start_button_ = new QPushButton(tr("敲击空格或鼠标输入速度"), body);
  speed_start_button_->setObjectName("speed_start_button");
  speed_start_button_->setFixedWidth(kTapButtonWidth);
  speed_start_button_->setMinimumHeight(kTapButtonMaxHeight);
  speed_start_button_->setMaximumHeight(kTapButtonMaxHeight);
  column->addWidget(speed_start_button_, 0, Qt::AlignHCenter);

  auto* speed_row = new QHBoxLayout();
  speed_row->setSpacing(kSpeedRowSpacing);
  speed_row->addStretch();
  speed_row->addWidget(song_dialog_parts::MakeText(tr("速度"), TextKind::kLabel, "label", body));
  speed_text_ = song_dialog_parts::MakeText(QString(), TextKind::kSoftLabel, "speed_text", body);
  speed_text_->setFixedWidth(kSpeedTextWidth);
  speed_text_->setAlignment(Qt::AlignCenter);
  speed_row->addWidget(speed_text_);
  speed_row->addStretch();
  column->addLayout(speed_row);
  column->addStretch();
  const auto buttons = song_dialog_parts::AddButtonRow(column, body, kButtonRow);
  // Keys belong to the window: no button takes the focus, or Space would press it.
  for (QPushButton* button : {speed_start_button_, buttons.cancel, buttons.confirm}) {
    button->setFocusPolicy(Qt::NoFocus);
  }
  SetHeld(false);
  song_dialog_parts::ApplyStyle(this);

  connect(buttons.cancel, &QPushButton::clicked, this, &ManualSpeedIngDialog::OnCancel);
  connect(buttons.confirm, &QPushButton::clicked, this, &ManualSpeedIngDialog::OnConfirm);
  connect(speed_start_button_, &QPushButton::clicked, this, &ManualSpeedIngDialog::Update);
}

void ManualSpeedIngDialog::StartTesting() {
  speed_ = 0.0f;
  // A count of 0 is enough to restart the timing: the next tap then overwrites first_tap_ms_.
  tap_count_ = 0;
  speed_text_->setText(kNoSpeedText);
  show();
}

void ManualSpeedIngDialog::Update() {
  // A monotonic reading is not affected by changes of the system time between taps.
  const qint64 now_ms = UiClock::instance()->MonotonicMs();
  if (tap_count_ == 0) first_tap_ms_ = now_ms;
  if (tap_count_ > 0) {
    // The intervals tapped so far over their whole length; taps within one millisecond are
    // faster than any tempo shown.
    const qint64 elapsed_ms = now_ms - first_tap_ms_;
    // tap_count_ does not include this tap yet, so it equals the number of intervals: the third
    // tap, 1000 ms after the first, gives 2 * 60000 / 1000 = 120.
    speed_ = elapsed_ms > 0
                 ? static_cast<float>(tap_count_ * kMsPerMinute / static_cast<double>(elapsed_ms))
                 : std::numeric_limits<float>::infinity();
    ShowSpeed();
  }
  ++tap_count_;
  update();
}

void ManualSpeedIngDialog::ShowSpeed() {
  // Infinity from taps within one millisecond takes this branch too. The limits are written
  // without a decimal, as "400" and "30".
  if (speed_ > kMaxDialogTempo) {
    speed_text_->setText(QString::number(kMaxDialogTempo));
  } else if (speed_ < kMinDialogTempo) {
    speed_text_->setText(QString::number(kMinDialogTempo));
  } else {
    speed_text_->setText(QString::number(speed_, 'f', 1));
  }
}

void ManualSpeedIngDialog::OnConfirm() {
  // With fewer than two taps speed_ is still 0 and the result is 30; infinity becomes 400, and
  // 98.64 is sent as 98.6.
  emit SpeedChange(WithOneDecimal(ClampDialogTempo(speed_)));
  // Confirm rejects as Cancel does, so the dialog's result code does not tell them apart; the
  // signal does.
  reject();
}

void ManualSpeedIngDialog::OnCancel() { reject(); }

void ManualSpeedIngDialog::SetHeld(bool held) {
  song_dialog_parts::SetStyleProperty(speed_start_button_, kHeldProperty, held);
}

void ManualSpeedIngDialog::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (event->isAutoRepeat()) return;
  SetHeld(true);
}

void ManualSpeedIngDialog::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  // Some platforms send repeated releases for a held key; counting those would add taps that were
  // not made.
  if (event->isAutoRepeat()) return;
  SetHeld(false);
  // The tap counts at the release, so intervals run from release to release, as with a clicked
  // button.
  Update();
}

void ManualSpeedIngDialog::mousePressEvent(QMouseEvent* event) {
  event->accept();
  SetHeld(true);
}

// A press on the tap button is handled by the button and reaches Update through clicked, so one
// click is not counted twice.
void ManualSpeedIngDialog::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  SetHeld(false);
  Update();
}

}  // namespace cantiva
