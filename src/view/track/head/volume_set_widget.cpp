/*
 * Draws a decibel fader with two meter bars and turns pointer or typed input into the gain of one
 * track, or of the master when track_ is null. An edit runs through beginPreview, setPreviewGain
 * and commitPreview: the first keeps the old gain, the second writes each new value straight into
 * the song, and the third pushes one undo command with both. The handle follows viewGain, so it
 * shows the preview while one runs and the song's gain otherwise. Levels and pixel positions
 * convert through the same DecibelLaw for painting and hit testing.
 */
#include "view/track/head/volume_set_widget.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "models/work/user_work_center.h"
#include "view/common/theme/track_head_theme.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/track/head/focus_clear_line_edit.h"
#include "view/track/head/widget_value_indicator.h"
#include "view/track/scene/track_state.h"
#include "view/undo/command/master_volume_changed_command.h"
#include "view/undo/command/track_mixer_cmds.h"
#include "works/bean/work.h"

namespace cantiva {

namespace th = theme::track_head;

namespace {

// Below this many pixels from the left edge the bubble reads "-∞".
constexpr double kSilentEdge = 2;
// A level below this amplitude counts as silence on the meter.
constexpr float kMeterFloor = 0.00001f;
constexpr double kMeterSilence = -100;
constexpr float kFullScale = 1.0f;
// The handle is drawn no further left than this, and hit-tested no further left than 10.
constexpr int kHandleMinPaintX = 13;
constexpr int kHandleMinHitX = 10;
constexpr int kMeterLeft = 3;
constexpr int kMeterBarHeight = 2;
constexpr QRect kClipLampFromRight{12, 5, 8, 8};

double MeterDecibels(float level) {
  // An amplitude of 1 gives 0 dB and 0.1 gives -20 dB. The floor also keeps zero away from the
  // logarithm.
  return level > kMeterFloor ? 20 * std::log10(level) : kMeterSilence;
}

}  // namespace

QString LevelIndicatorText(double level, double x) {
  // The pointer decides here, not the level: at x 1.5 the bubble shows the sign, at x 2 the
  // number.
  if (x < kSilentEdge) return QObject::tr("-∞");
  return QString::number(level, 'f', 1);
}

VolumeSetWidget::VolumeSetWidget(TrackState* state, const std::shared_ptr<const Track>& track,
                                 QWidget* parent)
    : QWidget(parent),
      state_(state),
      track_(track),
      indicator_(new WidgetValueIndicator(this)),
      entry_(new FocusClearLineEdit(this)) {
  setObjectName(QStringLiteral("VolumeSetWidget"));
  setFixedHeight(th::kFaderHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  entry_->setGeometry(QRect(QPoint(0, 0), th::kFaderEntrySize));
  connect(entry_, &FocusClearLineEdit::CommitValue, this, &VolumeSetWidget::CommitTyped);
  // The master's gain also changes by undo and redo, which know no fader.
  if (!track_) {
    connect(&SongSession::instance()->edits(), &SongEdits::Changed, this,
            [this](const SongChange& change) {
              if (change.Holds(SongChange::What::kMasterVolume)) update();
            });
  }
}

VolumeSetWidget::~VolumeSetWidget() {
  // Leaving the entry commits it, and a parent's destruction takes the focus from it: by then
  // this object is half gone, so it hears nothing more.
  disconnect(entry_, nullptr, this, nullptr);
}

QSize VolumeSetWidget::sizeHint() const { return th::kFaderSizeHint; }

float VolumeSetWidget::viewGain() const { return preview_ ? preview_gain_ : trackGain(); }

float VolumeSetWidget::trackGain() const {
  if (track_) return track_->volume();
  const auto work = UserWorkCenter::instance()->GetCurWork();
  // Without a current work the master reads 0, which is unity gain in decibels.
  return work ? work->master().volume() : 0;
}

// Built anew for each call from the current right edge, so a resize needs no bookkeeping.
DecibelLaw VolumeSetWidget::Law() const { return DecibelLaw::ForFader(rect().right()); }

double VolumeSetWidget::getPaintXForLevel(double level) const {
  return std::trunc(Law().PaintX(level));
}

double VolumeSetWidget::getLevelForPaintX(int x) const { return Law().Level(x); }

QRect VolumeSetWidget::getSliderRect() const {
  // x is the column just right of the handle: at x 100, the 14 pixel handle covers 86 to 99. At
  // the lower limit of 10 it covers -4 to 9, so part of it can still be grabbed.
  const int x = std::max(static_cast<int>(getPaintXForLevel(viewGain())), kHandleMinHitX);
  return QRect(x - th::kHandleWidth, 0, th::kHandleWidth, th::kFaderHeight);
}

void VolumeSetWidget::beginPreview() {
  // A repeated call keeps the first before_gain_, so undo returns to the gain from before the
  // whole edit.
  if (preview_) return;
  before_gain_ = preview_gain_ = trackGain();
  preview_ = true;
}

void VolumeSetWidget::setPreviewGain(float gain) {
  SongEdits& edits = SongSession::instance()->edits();
  if (track_) {
    edits.SetTrackVolume(track_, gain);
  } else {
    edits.SetMasterVolume(gain);
  }
  preview_gain_ = gain;
}

void VolumeSetWidget::commitPreview() {
  if (!preview_) return;
  preview_ = false;
  // Reads the gain back from the song, where setPreviewGain has already written it, so the command
  // records what the song holds.
  const float after = trackGain();
  if (track_) {
    auto* command = new TrackVolumeCommand(track_, nullptr);
    command->SetBefore(before_gain_);
    command->SetAfter(after);
    SongSession::instance()->Push(command);
    return;
  }
  auto* command = new MasterVolumeChangedCommand();
  command->SetBefore(before_gain_);
  command->SetAfter(after);
  SongSession::instance()->Push(command);
}

void VolumeSetWidget::discardPreview() {
  if (!preview_) return;
  // The preview has changed the song itself, so dropping the flag alone would leave the new gain
  // in place.
  setPreviewGain(before_gain_);
  preview_ = false;
}

void VolumeSetWidget::SetData(float left, float right) {
  // The levels are linear amplitudes; PaintMeter converts them to decibels.
  left_level_ = left;
  right_level_ = right;
  update();
}

bool VolumeSetWidget::MeterSilenced() const {
  // The master's meter keeps its colours, since the mute check applies to tracks only.
  if (!track_) return false;
  const auto work = UserWorkCenter::instance()->GetCurWork();
  return work && work->CheckTrackNeedMute(track_);
}

void VolumeSetWidget::PaintMeter(QPainter& painter) const {
  const int right = rect().right();
  const int bottom = rect().bottom();
  if (MeterSilenced()) {
    painter.setBrush(QColor(th::kMeterSilenced));
  } else {
    QLinearGradient gradient(kMeterLeft, 0, right - DecibelLaw::kFaderRightMargin, bottom + 1);
    gradient.setColorAt(0, QColor(th::kMeterGreen));
    gradient.setColorAt(th::kMeterGreenEnd, QColor(th::kMeterGreen));
    gradient.setColorAt(th::kMeterYellowStop, QColor(th::kMeterYellow));
    gradient.setColorAt(1, QColor(th::kMeterRed));
    painter.setBrush(gradient);
  }
  // The two bars lie around the middle: at a height of 20, middle is 10, the left channel takes
  // rows 7 and 8 and the right one rows 11 and 12.
  const int middle = (bottom + 1) / 2;
  painter.drawRect(QRect(kMeterLeft, middle - 3,
                         static_cast<int>(getPaintXForLevel(MeterDecibels(left_level_))),
                         kMeterBarHeight));
  painter.drawRect(QRect(kMeterLeft, middle + 1,
                         static_cast<int>(getPaintXForLevel(MeterDecibels(right_level_))),
                         kMeterBarHeight));
  // Either channel above full scale lights the lamp; exactly 1.0 does not.
  if (left_level_ > kFullScale || right_level_ > kFullScale) {
    painter.setBrush(QColor(th::kClipLamp));
    painter.drawRoundedRect(QRect(right - kClipLampFromRight.x(), kClipLampFromRight.y(),
                                  kClipLampFromRight.width(), kClipLampFromRight.height()),
                            1, 1);
  }
}

void VolumeSetWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int right = rect().right();
  const int bottom = rect().bottom();
  painter.setPen(QPen(QColor(th::kFaderGrooveRim), 1));
  painter.setBrush(QColor(th::kControlField));
  painter.drawRoundedRect(QRect(1, 2, right - 1, bottom - 3), th::kFaderGrooveRadius,
                          th::kFaderGrooveRadius);
  // PaintMeter sets brushes only and relies on this pen for bars without an outline.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(th::kFaderGrooveRim));
  painter.drawRect(QRect(static_cast<int>(th::kFaderMarkPosition * width()), 2, 1, bottom - 3));
  PaintMeter(painter);
  const int handle = std::max(static_cast<int>(getPaintXForLevel(viewGain())), kHandleMinPaintX);
  painter.setPen(QPen(QColor(th::kHandleRim), 2));
  painter.setBrush(QColor(th::kHandleFill));
  // A QRect made from two points includes both, so the ellipse is exactly kHandleWidth wide.
  painter.drawEllipse(QRect(QPoint(handle - th::kHandleWidth, 1), QPoint(handle - 1, bottom - 1)));
}

void VolumeSetWidget::FollowPointer(const QMouseEvent* event, bool jump) {
  const double x = event->position().x();
  // Without a jump the gain stays as it is and only the bubble is updated. With one, the whole
  // pixel under the pointer becomes a level, clamped before it reaches the song.
  if (jump) setPreviewGain(static_cast<float>(ClampGain(getLevelForPaintX(std::trunc(x)))));
  indicator_->setText(LevelIndicatorText(viewGain(), x));
  PlaceIndicator(indicator_, this, event->globalPosition(), th::kFaderIndicatorOffset);
}

void VolumeSetWidget::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  // Must come before FollowPointer, which may overwrite the song's gain that beginPreview saves.
  beginPreview();
  // A press on the handle keeps the gain, so grabbing it does not nudge the value; a press
  // elsewhere jumps there at once.
  FollowPointer(event, !getSliderRect().contains(event->position().toPoint()));
  indicator_->show();
  update();
}

void VolumeSetWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  FollowPointer(event, true);
  update();
}

void VolumeSetWidget::mouseReleaseEvent(QMouseEvent*) {
  pressed_ = false;
  commitPreview();
  indicator_->hide();
}

void VolumeSetWidget::mouseDoubleClickEvent(QMouseEvent*) {
  // Qt delivers the first click's press and release before this event, so that preview is already
  // committed. The release that follows finds no preview and pushes nothing.
  entry_->setText(QString::number(viewGain(), 'f', 1));
  entry_->show();
  entry_->setFocus();
  entry_->selectAll();
}

void VolumeSetWidget::CommitTyped(const QString& text) {
  entry_->hide();
  // A typed value takes the same three steps as a drag, so it also ends as one undo step.
  beginPreview();
  setPreviewGain(static_cast<float>(ClampGain(text.toDouble())));
  commitPreview();
  update();
}

}  // namespace cantiva
