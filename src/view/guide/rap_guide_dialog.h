#pragma once

#include "view/guide/guide_painting.h"
#include "view/guide/tour_bubble.h"

namespace cantiva {

// The bubble of the rap guide: as the beginner guide's, with a step counter out of five, and
// a top arrow that may stand anywhere along the edge.
class RapGuideDialog : public StepBubble {
  Q_OBJECT

 public:
  enum Direction {
    ArrowRight = guide::kArrowRight,
    ArrowDown = guide::kArrowDown,
    ArrowLeft = guide::kArrowLeft,
    ArrowUp = guide::kArrowUp,
  };

  static constexpr int kStepCount = 5;

  // |arrow_x|, when positive and the arrow is on top, is the left end of the arrow's base.
  RapGuideDialog(const QString& title, const QString& content, Direction direction, QWidget* parent,
                 int step, int arrow_x);

  int arrow_x() const { return arrow_x_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<guide::ArrowPoints> Arrow() const;

  int arrow_x_;
};

}  // namespace cantiva
