#pragma once

#include "view/guide/tour_bubble.h"

namespace cantiva {

// The announcement of the new interface: no arrow, skip and next.
class FunctionGuideDialog : public UnnumberedBubble {
  Q_OBJECT

 public:
  explicit FunctionGuideDialog(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace cantiva
