#pragma once

#include <QWidget>
#include <memory>

class QVariantAnimation;

namespace cantiva {

class TaskLayout;
class TaskModel;

// The round 48 × 48 button of the background tasks: shown while the list holds tasks, its arc
// spinning while one of them runs; a click opens or closes the list with its bottom-right
// corner at the pointer (while the list is open, the click outside it that closes it does not
// reach the button). Starts hidden. User-interface thread only.
class TaskLoading : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSide = 48;
  static constexpr int kSpinMs = 800;

  explicit TaskLoading(QWidget* parent);

  void InitTaskLayout(QWidget* parent);
  void AddTask(const std::shared_ptr<TaskModel>& model);
  TaskLayout* taskLayout() const { return task_layout_; }
  int arcAngle() const { return angle_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void OnTasksChanged(bool has_tasks, bool running);

  int angle_ = 30;
  QVariantAnimation* spin_;
  bool hovered_ = false;
  // Only a release after a press on the button is a click: the release of the press that
  // closed the list elsewhere is not.
  bool pressed_ = false;
  TaskLayout* task_layout_ = nullptr;
};

}  // namespace cantiva
