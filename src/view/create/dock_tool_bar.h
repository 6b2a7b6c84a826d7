#pragma once

#include <QWidget>

class QDockWidget;
class QLabel;
class QPushButton;

namespace cantiva {

// The title bar the editor window puts on its docks in place of the platform's: a dark
// 30-pixel strip with the dock's title, a float toggle (kept hidden) and a close button that
// hides the dock without deleting it.
class DockToolBar : public QWidget {
  Q_OBJECT

 public:
  explicit DockToolBar(QWidget* parent = nullptr);

  // Binds the bar to |dock|: the title is the dock's title now (later changes are not
  // followed), close hides the dock, the float toggle floats or docks it.
  void SetDockWidget(QDockWidget* dock);

  QLabel* title() const { return title_; }
  QPushButton* dock_btn() const { return dock_btn_; }
  QPushButton* close_btn() const { return close_btn_; }

 private:
  QLabel* title_;
  QPushButton* dock_btn_;
  QPushButton* close_btn_;
};

// An empty widget of the same family; no window shows it.
class RightToolBar : public QWidget {
  Q_OBJECT

 public:
  explicit RightToolBar(QWidget* parent = nullptr);
};

}  // namespace cantiva
