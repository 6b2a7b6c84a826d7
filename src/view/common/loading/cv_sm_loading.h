#pragma once

#include <QVariant>
#include <QWidget>

class QPropertyAnimation;

namespace cantiva {

// A small click-to-toggle spinner: while on it paints a turning arc on a red ground; a click
// switches it off and on, and its tool tip says what the next click does.
class CvSmLoading : public QWidget {
  Q_OBJECT

 public:
  explicit CvSmLoading(QWidget* parent = nullptr);

  // Starts the animation, only while on.
  void ShowLoading();
  void HideLoading();
  bool isOpenLoadind() const { return is_open_loading_; }
  void setIsOpenLoadind(bool open) { is_open_loading_ = open; }
  int start_angle() const { return start_angle_; }

 public slots:
  void animValueChanged(const QVariant& value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPropertyAnimation* animation_ = nullptr;
  int start_angle_ = 270;
  int span_angle_ = 180;
  bool is_open_loading_ = true;
};

}  // namespace cantiva
