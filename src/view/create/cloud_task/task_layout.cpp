/*
 * Keeps the list of cloud tasks and reports its state as two flags. AddTask refuses a file that is
 * missing or already listed, then builds a TaskItem, puts it in a list row and starts it. The
 * signals of each item lead back to TaskChanged, which updates the bookkeeping and emits
 * TaskUiChanged. The widgets in items_ and the keys of rows_ have to match, since a row is found
 * through its widget when it goes.
 */
#include "view/create/cloud_task/task_layout.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "util/path_utils.h"
#include "view/common/theme/task_theme.h"
#include "view/common/theme/theme.h"
#include "view/common/toast/cv_toast.h"
#include "view/create/cloud_task/task_item.h"
#include "view/create/cloud_task/task_model.h"

namespace cantiva {

namespace {

constexpr QSize kListSize{400, 183};
// Leaves 147 of the 183 pixels for the list, just over three task rows of 47.
constexpr int kHeaderHeight = 36;

}  // namespace

TaskLayout::TaskLayout(QWidget* parent) : QWidget(parent) {
  setObjectName("TaskLayout");
  // A popup: a click anywhere outside closes it. The click that closes it over its button
  // stays with the popup, so that it does not open the list again at once.
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_NoMouseReplay);
  setWindowTitle(tr("后台任务"));
  setFixedSize(kListSize);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QWidget(this);
  panel->setObjectName("task_panel");
  panel->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(panel);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QWidget(panel);
  header->setObjectName("task_header");
  header->setAttribute(Qt::WA_StyledBackground);
  header->setFixedHeight(kHeaderHeight);
  auto* header_row = new QVBoxLayout(header);
  auto* title = new QLabel(tr("后台任务"), header);
  title->setObjectName("task_title");
  title->setAlignment(Qt::AlignCenter);
  header_row->addWidget(title);
  column->addWidget(header);
  task_list_ = new QListWidget(panel);
  task_list_->setObjectName("task_list_");
  task_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  task_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  task_list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  task_list_->setFocusPolicy(Qt::NoFocus);
  column->addWidget(task_list_, 1);
  setStyleSheet(theme::StyleSheet("cloud_tasks", task_theme::StyleValues()));
}

bool TaskLayout::CanAddTask(const QString& path) const {
  if (!QFile::exists(path)) return false;
  if (items_.isEmpty()) return true;
  // Contents are compared, not paths, so a copy under another name is refused too. The kind is not
  // compared: a file listed for separation cannot be added for vocal to MIDI meanwhile. An empty
  // list needs no hash and has returned above.
  const QString hash = PathUtils::GetFileMd5(path);
  for (const TaskItem* item : items_) {
    if (item->cur_hash() == hash) return false;
  }
  return true;
}

void TaskLayout::AddTask(const std::shared_ptr<TaskModel>& model) {
  if (!CanAddTask(model->getPath())) {
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, tr("添加失败：任务已存在"));
    return;
  }
  auto* row = new QListWidgetItem();
  auto* item = new TaskItem(model, task_list_);
  connect(item, &TaskItem::TaskCancel, this, [this](TaskItem* gone) { TaskChanged(gone, false); });
  // A null item means that no row came or went, so only the two flags are worked out again.
  const auto state_changed = [this] { TaskChanged(nullptr, false); };
  connect(item, &TaskItem::TaskSuccess, this, state_changed);
  connect(item, &TaskItem::TaskFail, this, state_changed);
  connect(item, &TaskItem::TaskRestart, this, state_changed);
  // The view sizes a row by its item's hint, not by the widget set on it.
  row->setSizeHint(item->size());
  // Rows enter at the top while items_ grows at its end, so positions in the two differ and rows_
  // has to link widget and row.
  task_list_->insertItem(0, row);
  task_list_->setItemWidget(row, item);
  item->StartTask(model->getPath());
  rows_.insert(item, row);
  TaskChanged(item, true);
  task_list_->updateGeometry();
}

void TaskLayout::TaskChanged(TaskItem* item, bool added) {
  if (item && added) {
    items_.append(item);
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, tr("添加任务成功：") + item->cur_path());
  } else if (item) {
    // Leaves items_ before the loop below, so a departing task no longer counts as running.
    items_.removeOne(item);
    QListWidgetItem* row = rows_.take(item);
    // The row goes now; the widget, whose signal brought us here, goes once that has returned.
    task_list_->removeItemWidget(row);
    item->hide();
    item->deleteLater();
    // A QListWidgetItem takes itself out of its list when deleted, so no takeItem is needed.
    delete row;
  }
  if (item) {
    task_list_->updateGeometry();
    task_list_->update();
  }
  // One failed and one running task give (true, true); once the last row is gone the result is
  // (false, false).
  bool running = false;
  for (const TaskItem* listed : items_) running = running || listed->is_progress();
  emit TaskUiChanged(!items_.isEmpty(), running);
}

}  // namespace cantiva
