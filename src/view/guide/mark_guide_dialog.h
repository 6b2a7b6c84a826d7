#pragma once

#include "view/guide/tour_bubble.h"

namespace cantiva {

// The bubble of the mark-track guide: arrow always on top; skip and next, or only "完成" on
// the last step.
class MarkGuideDialog : public UnnumberedBubble {
  Q_OBJECT

 public:
  MarkGuideDialog(QWidget* parent, bool is_last);

  void SetDialogText(const QString& title, const QString& content);
  bool is_last() const { return is_last_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool is_last_;
};

}  // namespace cantiva
