#pragma once

#include "view/guide/guide_painting.h"
#include "view/guide/tour_bubble.h"

namespace cantiva {

// The bubble of the beginner guide's tour: skip and next, or only "开始创作" on the last two
// steps, with the arrow on the chosen side.
class GuideDialog : public StepBubble {
  Q_OBJECT

 public:
  enum Direction {
    ArrowRight = guide::kArrowRight,
    ArrowDown = guide::kArrowDown,
    ArrowLeft = guide::kArrowLeft,
    ArrowUp = guide::kArrowUp,
  };

  // The steps that show only the start button; the first of them also shows the replay hint.
  static constexpr int kReplayHintStep = 5;
  static constexpr int kFinalStep = 6;

  GuideDialog(const QString& title, const QString& content, Direction direction, QWidget* parent,
              int step);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace cantiva
