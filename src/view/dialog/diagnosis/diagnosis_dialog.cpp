/*
 * Draws a three-step diagnosis window by hand, with no child widgets for its text or buttons. The
 * state picks what paintEvent draws and which rectangle answers a mouse release. Once started, the
 * timer asks for repaints, and the painting itself counts the frames and moves the state on to the
 * result. The spinner is independent of the diagnosis it accompanies: nothing here reads progress
 * or an outcome back.
 */
#include "view/dialog/diagnosis/diagnosis_dialog.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "view/common/clock/ui_clock.h"
#include "view/common/clock/ui_timer.h"
#include "view/common/theme/theme.h"
#include "view/dialog/diagnosis/diagnosis_start.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{360, 180};
constexpr char kStyle[] = "diagnosis";
constexpr int kButtonRadius = 5;
constexpr QRect kStartTextRect{0, 0, 360, 160};
constexpr QRect kProgressTextRect{0, 45, 360, 45};
constexpr QRect kSpinnerSquare{160, 100, 40, 40};
constexpr int kSpinnerPen = 8;
// Twenty steps of 36° make two full turns, so the wrap from step 19 to step 0 shows no jump.
constexpr int kSpinnerSteps = 20;
// Qt measures arcs in sixteenths of a degree: 36° per step, 72° of arc.
constexpr int kArcStepSixteenths = -576;
constexpr int kArcSpanSixteenths = 1152;
// A point given to drawText is the left end of the text's baseline, while the rectangles below
// bound the text from its top.
constexpr QPoint kResultTitleBaseline{40, 60};
constexpr QRect kResultTextRect{40, 70, 280, 40};
constexpr QRect kHintRect{40, 100, 360, 20};
constexpr QRect kHintIconRect{24, 100, 14, 14};
constexpr int kTitlePx = 14;
constexpr int kTextPx = 12;
constexpr int kHintPx = 10;
constexpr char kHintIcon[] = ":img/tips/info";

QFont SizedFont(const QFont& base, int pixels) {
  QFont font = base;
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

DiagnosisDialog::DiagnosisDialog(QWidget* parent)
    : QDialog(parent), timer_(UiClock::instance()->CreateTimer(this)) {
  setFixedSize(kDialogSize);
  setWindowTitle(tr("网络诊断"));
  setStyleSheet(theme::StyleSheet(kStyle));
  setAttribute(Qt::WA_DeleteOnClose);
  // update() is overloaded, so qOverload<> picks the one without arguments.
  connect(timer_, &UiTimer::timeout, this, qOverload<>(&QWidget::update));
}

void DiagnosisDialog::mousePressEvent(QMouseEvent* event) { event->accept(); }

void DiagnosisDialog::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  // The two buttons share the same rectangle, so the state must be tested too. The change to
  // kInProgress also keeps a second click from starting the diagnosis again.
  if (state_ == kStart && start_button_.contains(position)) {
    StartRenderDiagnosis();
    state_ = kInProgress;
    timer_->start(kFrameIntervalMs);
    // Shows the spinner at once instead of after the first timer interval.
    update();
  } else if (state_ == kResult && close_button_.contains(position)) {
    accept();
  }
}

void DiagnosisDialog::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::white);
  switch (state_) {
    case kStart:
      PaintStart(painter);
      break;
    case kInProgress:
      PaintProgress(painter);
      break;
    case kResult:
      PaintResult(painter);
      break;
  }
}

void DiagnosisDialog::PaintStart(QPainter& painter) {
  frame_ = 0;
  painter.drawText(kStartTextRect, Qt::AlignCenter,
                   tr("如连续合成失败，可使用此工具尝试进行修复诊断"));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(theme::kDialogConfirm));
  painter.drawRoundedRect(start_button_, kButtonRadius, kButtonRadius);
  painter.setPen(Qt::white);
  painter.drawText(start_button_, Qt::AlignCenter, tr("开始诊断"));
}

void DiagnosisDialog::PaintProgress(QPainter& painter) {
  painter.drawText(kProgressTextRect, Qt::AlignCenter, tr("诊断中"));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(theme::kDiagnosisRing), kSpinnerPen, Qt::SolidLine));
  painter.drawEllipse(kSpinnerSquare);
  painter.setPen(QPen(Qt::white, kSpinnerPen, Qt::SolidLine));
  // Qt counts angles from three o'clock, and a negative start turns clockwise: frame 3 gives -1728
  // sixteenths, that is 108° clockwise.
  painter.drawArc(kSpinnerSquare, kArcStepSixteenths * (frame_ % kSpinnerSteps),
                  kArcSpanSixteenths);
  // The hundredth paint still shows the spinner and only changes the state. The timer must keep
  // running here, because its next tick brings the repaint that shows the result.
  if (++frame_ >= kSpinnerFrames) state_ = kResult;
}

void DiagnosisDialog::PaintResult(QPainter& painter) {
  // The result is a still picture, so the ticks end with its first paint. Later repaints, such as
  // after the window was covered, stop an already stopped timer, which does no harm.
  timer_->stop();
  // Each size is derived from the widget's own font, not from the font last set on the painter.
  const QFont base = font();
  painter.setFont(SizedFont(base, kTitlePx));
  painter.drawText(kResultTitleBaseline, tr("诊断结果："));
  painter.setFont(SizedFont(base, kTextPx));
  painter.drawText(kResultTextRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   tr("网络问题已完成检测，关闭当前窗口进行重试"));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(theme::kDialogConfirm));
  painter.drawRoundedRect(close_button_, kButtonRadius, kButtonRadius);
  painter.setPen(Qt::white);
  painter.drawText(close_button_, Qt::AlignCenter, tr("知道了"));
  QIcon(QLatin1String(kHintIcon)).paint(&painter, kHintIconRect);
  painter.setFont(SizedFont(base, kHintPx));
  painter.drawText(kHintRect, Qt::AlignLeft | Qt::AlignTop,
                   tr("如重试未成功可前往【菜单栏-帮助-用户反馈】反馈本次诊断数据"));
}

}  // namespace cantiva
