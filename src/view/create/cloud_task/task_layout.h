#pragma once

#include <QHash>
#include <QList>
#include <QWidget>
#include <memory>

class QListWidget;
class QListWidgetItem;

namespace cantiva {

class TaskItem;
class TaskModel;

// The popup list of background tasks ("后台任务"), newest on top; a click outside it closes it. A
// file whose contents are already listed, or that is missing, is refused. A row leaves the list as
// soon as its task asks to go; its widget is deleted later, never inside the signal that asked.
// Tells its button whether it holds tasks and whether any runs. User-interface thread only.
class TaskLayout : public QWidget {
  Q_OBJECT

 public:
  explicit TaskLayout(QWidget* parent);

  void AddTask(const std::shared_ptr<TaskModel>& model);
  bool CanAddTask(const QString& path) const;
  // |item| was added, or asked to go; null when only a task's state changed.
  void TaskChanged(TaskItem* item, bool added);

 signals:
  void TaskUiChanged(bool has_tasks, bool running);

 private:
  QListWidget* task_list_;
  QList<TaskItem*> items_;
  QHash<TaskItem*, QListWidgetItem*> rows_;
};

}  // namespace cantiva
