#include "view/piano/roll/piano_roll_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <array>

#include "view/canvas/time_scale_widget.h"
#include "view/common/theme/piano_theme.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/piano/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/piano/roll/roll_units.h"

namespace cantiva {

namespace {

namespace colours = theme::piano;

constexpr int kOctave = 12;
constexpr int kWhiteKeysPerOctave = 7;
constexpr std::array<int, kWhiteKeysPerOctave> kWhiteKeyClasses = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<const char*, kOctave> kNoteNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                         "F#", "G",  "G#", "A",  "A#", "B"};
constexpr int kKeyLineWidth = 2;
constexpr int kLabelInset = 4;
constexpr int kOctaveLabelWidth = 78;

}  // namespace

PianoRollWidget::PianoRollWidget(PianoState* state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setMouseTracking(true);
}

PianoScaleYAxis* PianoRollWidget::scale_y() const { return state_->scale_y(); }

double PianoRollWidget::RowHeight() const { return roll::RowHeight(*scale_y()); }

QSize PianoRollWidget::sizeHint() const {
  return {kWidth, static_cast<int>(roll::kPitchCount * RowHeight())};
}

void PianoRollWidget::set_hover_pitch(int pitch) {
  hover_pitch_ = pitch;
  update();
}

QColor PianoRollWidget::hover_color() const {
  if (state_->track()) return QColor(state_->track()->color());
  return QColor(colours::kDefaultHover);
}

bool PianoRollWidget::IsCKey(int pitch) { return pitch % kOctave == 0; }

bool PianoRollWidget::IsBlackKey(int pitch) {
  switch (pitch % kOctave) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
      return true;
    default:
      return false;
  }
}

int PianoRollWidget::WhiteKey2PitchValue(int white_index) {
  return white_index / kWhiteKeysPerOctave * kOctave +
         kWhiteKeyClasses[white_index % kWhiteKeysPerOctave];
}

QString PianoRollWidget::GetKeySign(int pitch) {
  return QString::fromLatin1(kNoteNames[pitch % kOctave]) + QString::number(pitch / kOctave - 1);
}

void PianoRollWidget::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  pressed_ = true;
  AudioBridge::instance()->PlayPitch(hover_pitch_);
}

void PianoRollWidget::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  pressed_ = false;
}

void PianoRollWidget::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  PianoWidget* view = state_->widget();
  if (view == nullptr) return;
  const QPoint point(event->position().toPoint().x(),
                     event->position().toPoint().y() - view->time_scale()->height());
  state_->set_move_y(mapToParent(point).y());
  view->RefreshPianoRollHover();
  if (pressed_) AudioBridge::instance()->PlayPitch(hover_pitch_);
}

void PianoRollWidget::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::AltModifier) {
    emit scale_y()->OtherWidgetScaleYChanged(event->angleDelta().y(),
                                             mapToParent(event->position()));
  } else if (event->angleDelta().x() == 0 && event->angleDelta().y() != 0) {
    emit scale_y()->OtherWidgetScrollChanged(event);
  }
}

void PianoRollWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(QColor(colours::kKeyLine), kKeyLineWidth));
  painter.setBrush(QColor(colours::kWhiteKey));
  DrawKeys(painter);
  const double r = RowHeight();
  painter.setPen(Qt::NoPen);
  painter.setOpacity(colours::kUnsingableKeyShade);
  painter.setBrush(Qt::black);
  const double sung_top = (roll::kPitchCount - roll::kHighestSungPitch - 1) * r;
  const double sung_bottom = (roll::kPitchCount - roll::kLowestSungPitch) * r;
  painter.drawRect(QRectF(0, 0, width(), sung_top));
  painter.drawRect(QRectF(0, sung_bottom, width(), (height() - 1) - sung_bottom));
}

void PianoRollWidget::DrawKeys(QPainter& painter) const {
  const double r = RowHeight();
  const int total = static_cast<int>(roll::kPitchCount * r);
  const double k = r * kOctave / kWhiteKeysPerOctave;
  const QPen key_pen = painter.pen();
  for (int i = 0;; ++i) {
    const int pitch = WhiteKey2PitchValue(i);
    if (pitch > roll::kHighestPitch) break;
    const QRectF key(0, total - (i + 1) * k, kWhiteKeyWidth, k);
    painter.setPen(key_pen);
    painter.setBrush(QColor(colours::kWhiteKey));
    painter.drawRect(key);
    if (!IsHoverPitch(pitch)) continue;
    painter.setBrush(hover_color());
    painter.drawRect(key);
    painter.setPen(Qt::black);
    painter.drawText(key.adjusted(0, 0, -kLabelInset, -kLabelInset),
                     Qt::AlignRight | Qt::AlignBottom, GetKeySign(pitch));
  }
  painter.setPen(Qt::black);
  for (int pitch = 0; pitch < roll::kPitchCount; pitch += kOctave) {
    painter.drawText(
        QRectF(0, (roll::kHighestPitch - 1 - pitch) * r, kOctaveLabelWidth, 2 * r - kLabelInset),
        Qt::AlignRight | Qt::AlignBottom, GetKeySign(pitch));
  }
  for (int pitch = 0; pitch < roll::kPitchCount; ++pitch) {
    if (!IsBlackKey(pitch)) continue;
    const QRectF key(0, roll::RowTop(pitch, r), kBlackKeyWidth, r);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(colours::kKeyLine));
    if (IsHoverPitch(pitch)) {
      painter.setPen(QColor(colours::kKeyLine));
      painter.setBrush(hover_color());
    }
    painter.drawRect(key);
    if (!IsHoverPitch(pitch)) continue;
    painter.setPen(Qt::black);
    painter.drawText(key.adjusted(0, 0, -kLabelInset, 0),
                     Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter, GetKeySign(pitch));
  }
}

}  // namespace cantiva
