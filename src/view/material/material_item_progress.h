#pragma once

#include <QWidget>

namespace cantiva {

// The thin audition bar under a material's title: shown while the row's audition plays, a
// press or a drag on it seeks the audition.
class MaterialItemProgress : public QWidget {
  Q_OBJECT

 public:
  explicit MaterialItemProgress(QWidget* parent);

  void ChangedProgress(int position, int duration);
  void StartOrStopProgress(bool shown);

  bool shown() const { return shown_; }
  float fraction() const { return fraction_; }

 signals:
  // The pointer's place along the bar, 0 at its left end and 1 at its right.
  void PosChanged(float fraction);
  // A press on the bar, for the row to select itself.
  void Pressed(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Seek(QMouseEvent* event);

  bool shown_ = false;
  float fraction_ = 0;
};

}  // namespace cantiva
