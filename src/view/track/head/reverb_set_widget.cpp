/*
 * Shows a reverb level as a bar behind the preset name and lets the user drag or type a new one.
 * DecibelLaw converts between pixels and decibels over the current width, so the bar follows a
 * resize. Pointer and typed input pass through ClampGain before being stored, and the setters
 * repaint without emitting.
 */
#include "view/track/head/reverb_set_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "view/common/theme/track_head_theme.h"
#include "view/track/head/decibel_law.h"
#include "view/track/head/focus_clear_line_edit.h"
#include "view/track/head/volume_set_widget.h"
#include "view/track/head/widget_value_indicator.h"

namespace cantiva {

namespace th = theme::track_head;

ReverbSetWidget::ReverbSetWidget(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      indicator_(new WidgetValueIndicator(this)),
      entry_(new FocusClearLineEdit(this)),
      preset_name_(QStringLiteral("未设置")) {
  setObjectName(QStringLiteral("ReverbSetWidget"));
  setAttribute(Qt::WA_TranslucentBackground);
  entry_->setGeometry(QRect(QPoint(0, 0), th::kFaderEntrySize));
  connect(entry_, &FocusClearLineEdit::CommitValue, this, &ReverbSetWidget::CommitTyped);
}

ReverbSetWidget::~ReverbSetWidget() {
  // Leaving the entry commits it, and a parent's destruction takes the focus from it: by then
  // this object is half gone, so it hears nothing more.
  disconnect(entry_, nullptr, this, nullptr);
}

void ReverbSetWidget::SwitchReverb(bool on) {
  on_ = on;
  update();
}

void ReverbSetWidget::SetReverbParams(const QString& preset_name, float level) {
  // The level is taken as given, without the clamping that user input gets.
  preset_name_ = preset_name;
  level_ = level;
  update();
}

double ReverbSetWidget::getPaintXForLevel(double level) const {
  // At width 180 the marks are low 80, zero 160 and upper span 20: −12 dB lands at 120 and 6 dB at
  // 180, the full width.
  return DecibelLaw::ForReverb(width()).PaintX(level);
}

double ReverbSetWidget::getLevelForPaintX(int x) const {
  return DecibelLaw::ForReverb(width()).Level(x);
}

void ReverbSetWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(th::kControlField));
  // Only the bar depends on on_; the name is drawn in both states, and after the bar so that it
  // stays on top.
  if (on_) {
    painter.fillRect(QRect(0, 0, static_cast<int>(std::trunc(getPaintXForLevel(level_))), height()),
                     QColor(th::kReverbLevel));
  }
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPointSize(th::kReverbTextPointSize);
  painter.setFont(font);
  painter.drawText(QRect(th::kReverbTextLeft, 0, width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter, preset_name_);
}

void ReverbSetWidget::FollowPointer(const QMouseEvent* event) {
  const double x = event->position().x();
  // Left of the slider the law breaks down: x = 0 gives minus infinity and a negative x gives not
  // a number. ClampGain turns both into −70, and positions far to the right into 6.
  level_ = static_cast<float>(ClampGain(getLevelForPaintX(static_cast<int>(std::trunc(x)))));
  indicator_->setText(LevelIndicatorText(level_, x));
  PlaceIndicator(indicator_, this, event->globalPosition(), th::kFaderIndicatorOffset);
  update();
}

void ReverbSetWidget::mousePressEvent(QMouseEvent* event) {
  if (!on_) return;
  pressed_ = true;
  // Changes the level without a signal; a click without a move is reported by the release alone.
  // It also sets the indicator's text and place before it is shown.
  FollowPointer(event);
  indicator_->show();
}

void ReverbSetWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!on_ || !pressed_) return;
  FollowPointer(event);
  emit ValueChange(level_);
}

void ReverbSetWidget::mouseReleaseEvent(QMouseEvent*) {
  // A double click does not set pressed_, so the release that follows it commits nothing while the
  // entry is open.
  if (!on_ || !pressed_) return;
  pressed_ = false;
  indicator_->hide();
  emit CommitValue(level_);
}

void ReverbSetWidget::mouseDoubleClickEvent(QMouseEvent*) {
  if (!on_) return;
  entry_->setText(QString::number(level_, 'f', 1));
  entry_->show();
  entry_->selectAll();
  entry_->setFocus();
}

void ReverbSetWidget::CommitTyped(const QString& text) {
  entry_->hide();
  // Text that is not a number converts to 0 dB; 12 ends at 6 and −100 at −70.
  level_ = static_cast<float>(ClampGain(text.toDouble()));
  emit CommitValue(level_);
  update();
}

}  // namespace cantiva
