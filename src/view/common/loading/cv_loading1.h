#pragma once

#include <QWidget>

namespace cantiva {

class UiTimer;

// The small painted spinner of the login dialogs: a three-quarter ring with a grey-to-white
// gradient that turns one degree every 2 ms from construction on. Its owner shows and hides
// it.
class CvLoading1 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kStepMs = 2;
  // The ring is drawn in a square of this many units, scaled to the widget's smaller side.
  static constexpr qreal kDesignSide = 200;

  explicit CvLoading1(QWidget* parent = nullptr);

  int angle() const { return angle_; }

 public slots:
  // One degree further round.
  void refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  UiTimer* timer_ = nullptr;
  int angle_ = 0;
};

}  // namespace cantiva
