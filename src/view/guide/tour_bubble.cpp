/*
 * Turns presses on the two fixed button places of a tour bubble into signals. The base class does
 * the hit test and calls a virtual hook, and the subclasses answer by emitting with or without a
 * step number; closing the bubble is left to whoever receives the signal.
 */
#include "view/guide/tour_bubble.h"

#include "view/guide/guide_painting.h"

namespace cantiva {

TourBubble::TourBubble(const QString& title, const QString& content, QWidget* parent)
    : QDialog(parent), title_(title), content_(content) {
  setFixedSize(guide::kBubbleSize);
  guide::ApplyBubbleLook(this);
}

void TourBubble::SetTexts(const QString& title, const QString& content) {
  title_ = title;
  content_ = content;
  update();
}

void TourBubble::mousePressEvent(QMouseEvent* event) {
  const QPoint point = guide::PressPoint(event);
  if (guide::kSkipRect.contains(point)) {
    Skipped();
  } else if (guide::kNextRect.contains(point)) {
    Advanced();
  }
}

StepBubble::StepBubble(const QString& title, const QString& content, int direction, QWidget* parent,
                       int step)
    : TourBubble(title, content, parent), direction_(direction) {
  // A step of -1 or 0 leaves step_ at 0 until set_step is called.
  if (step > 0) step_ = step;
}

void StepBubble::Skipped() { emit CloseGuide(step_); }

// Carries the step to show next: pressed at step 3, it sends 4.
void StepBubble::Advanced() { emit NextGuide(step_ + 1); }

void UnnumberedBubble::Skipped() { emit SlCloseGuide(); }

void UnnumberedBubble::Advanced() { emit SlNextGuide(); }

}  // namespace cantiva
