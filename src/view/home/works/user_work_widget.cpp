/*
 * Turns user input on the works list into presenter calls or a signal to open a work, and applies
 * the presenter's answers to the rows. Each work is a pair: a list item that carries the sort time
 * and a row widget that carries the record, so most operations walk the pairs and skip an item
 * without a widget. The header's check box is itself the multi-selection state that clicks, menu
 * and deletion consult. The constructor builds the widgets and the presenter, InitView connects
 * the input signals and InitData starts the load.
 */
#include "view/home/works/user_work_widget.h"

#include <QFileInfo>

#include "view/common/menu/cv_menu.h"
#include "view/common/util/sort_list_widget_item.h"
#include "view/home/works/delete_work_dialog.h"
#include "view/home/works/item_user_work_list_widget.h"

namespace cantiva {

namespace {

using WorkItem = SortListWidgetItem<QDateTime>;

}  // namespace

UserWorkWidget::UserWorkWidget(QWidget* parent) : QWidget(parent) {
  // The form must exist before InitSn, because from then on the centre's signals can reach view
  // methods that use frame_ and all_check_cb_.
  BuildForm();
  presenter_ = std::make_unique<UserWorkWidgetPresenter>(this);
  presenter_->InitSn();
}

UserWorkWidget::~UserWorkWidget() = default;

void UserWorkWidget::BuildForm() {
  setObjectName("UserWorkWidget");
  frame_ = std::make_unique<WorkListFrame>(this);
  all_check_cb_ = new QCheckBox(this);
  all_check_cb_->setObjectName("all_check_cb_");
  frame_->title_bar_layout()->addWidget(all_check_cb_);
  // The last two arguments are width and leading gap. Widths 110 + 120 + 35 + 72 and gaps 50 + 50
  // + 49 + 50 make 536 of the page's 550 pixels, which leaves 14 for the check box before the gaps
  // have to shrink.
  frame_->AddHeading("label", QString::fromUtf8("名称"), 110, 50);
  frame_->AddHeading("label_2", QString::fromUtf8("歌手"), 120, 50);
  frame_->AddHeading("label_3", QString::fromUtf8("时长"), 35, 49);
  frame_->AddHeading("label_4", QString::fromUtf8("最后修改时间"), 72, 50);
}

void UserWorkWidget::InitView() {
  all_check_cb_->setTristate(false);
  QListWidget* list = frame_->list();
  connect(list, &QListWidget::customContextMenuRequested, this, &UserWorkWidget::OnShowContextMenu);
  connect(list, &QListWidget::itemClicked, this, &UserWorkWidget::OnItemClicked);
  frame_->empty_label()->setText(
      QString::fromUtf8("Hi，欢迎使用Tunevale·Cantiva，这将是一次全新的创作体验！"));
  // Uses clicked and not toggled: clicked is not emitted by setChecked, so when OnItemChecked or
  // DeleteWorksSuccess changes the box from code, the rows are not ticked or unticked in turn.
  connect(all_check_cb_, &QCheckBox::clicked, this, [this] {
    EachListWidgetWithItemAction([this](QListWidgetItem* item, ItemUserWorkListWidget* row) {
      ChangeItemCheckedStatAction(item, row);
    });
  });
}

void UserWorkWidget::InitData() { presenter_->LoadData(); }

// Appends the rows in the order given; the presenter calls SortWorks afterwards. An empty list
// brings up the empty label.
void UserWorkWidget::RefreshWorks(const QList<std::shared_ptr<UserWorkInfo>>& user_work_list) {
  emit SlNotifyUserWorksCountChange(user_work_list.size());
  for (const auto& work : user_work_list) AddNewWork(work);
  frame_->ShowRows(!user_work_list.isEmpty());
}

void UserWorkWidget::AddNewWork(const std::shared_ptr<UserWorkInfo>& new_work) {
  auto* item = new WorkItem();
  item->setSizeHint(WorkListFrame::kItemSize);
  item->setData(Qt::UserRole, new_work->GetOperateTime());
  auto* row = new ItemUserWorkListWidget(new_work, this);
  // The item has to be in the list before setItemWidget, which finds the row through the item's
  // index. The list then owns both the item and the row widget.
  frame_->list()->addItem(item);
  frame_->list()->setItemWidget(item, row);
  connect(row, &ItemUserWorkListWidget::SnOnItemChecked, this, &UserWorkWidget::OnItemChecked);
  connect(row, &ItemUserWorkListWidget::SnOnRenameEditFinished, this,
          &UserWorkWidget::OnRenameWorkFinish);
}

void UserWorkWidget::SortWorks() {
  // The centre changes a record's time in place; the sort key follows it.
  EachListWidgetWithItemAction([](QListWidgetItem* item, ItemUserWorkListWidget* row) {
    if (row != nullptr) item->setData(Qt::UserRole, row->info()->GetOperateTime());
  });
  // Sorting comes after all keys are refreshed, since a stale time would leave a row in its old
  // place. Row widgets move along with their items.
  frame_->list()->sortItems(Qt::DescendingOrder);
}

// Stops at the first row with this id. Only the path changes, so the order stays as it is, and an
// id without a row is ignored.
void UserWorkWidget::RenameWorkSuccess(const int& id, const QString& path) {
  QListWidget* list = frame_->list();
  for (int index = 0; index < list->count(); ++index) {
    ItemUserWorkListWidget* row = RowOf(list->item(index));
    if (row != nullptr && row->GetWorkId() == id) {
      row->set_work_path(path);
      return;
    }
  }
}

void UserWorkWidget::DeleteWorksSuccess(const QList<int>& ids) {
  QListWidget* list = frame_->list();
  // Runs backwards because takeItem shifts the later rows down. Going forwards, removing row 0
  // would move row 1 into its place and the loop would step over it.
  for (int index = list->count() - 1; index >= 0; --index) {
    ItemUserWorkListWidget* row = RowOf(list->item(index));
    // takeItem gives up the list's ownership, so the item must be deleted here.
    if (row != nullptr && ids.contains(row->GetWorkId())) delete list->takeItem(index);
  }
  frame_->ShowRows(list->count() > 0);
  // Clearing the box also ends the multi-selection.
  all_check_cb_->setChecked(false);
}

void UserWorkWidget::OnSearchKeyWordChange(const QString& keyword) {
  // Stored first, because ChangeItemSearchStatAction reads the keyword from the member.
  keyword_ = keyword;
  EachListWidgetWithItemAction([this](QListWidgetItem* item, ItemUserWorkListWidget* row) {
    ChangeItemSearchStatAction(item, row);
  });
  // Has to follow the loop, as AnyRowShown reads the hidden flags just set. When no row matches,
  // the empty label replaces the list.
  frame_->ShowRows(frame_->AnyRowShown());
}

void UserWorkWidget::EachListWidgetWithItemAction(const ItemAction& action) {
  frame_->ForEachRow<ItemUserWorkListWidget>(action);
}

void UserWorkWidget::ChangeItemSearchStatAction(QListWidgetItem* item,
                                                ItemUserWorkListWidget* row) {
  if (row != nullptr)
    item->setHidden(!WorkListFrame::FileNameMatches(row->GetWorkPath(), keyword_));
}

// By the time clicked arrives the box already has its new state, so copying that state ticks or
// unticks the row.
void UserWorkWidget::ChangeItemCheckedStatAction(QListWidgetItem*, ItemUserWorkListWidget* row) {
  if (row != nullptr) row->SetChecked(all_check_cb_->isChecked());
}

void UserWorkWidget::AddCheckedItemAction(QListWidgetItem*, ItemUserWorkListWidget* row,
                                          QList<int>* ids) {
  if (row != nullptr && row->IsChecked()) ids->append(row->GetWorkId());
}

ItemUserWorkListWidget* UserWorkWidget::RowOf(QListWidgetItem* item) const {
  return frame_->RowOf<ItemUserWorkListWidget>(item);
}

// Null when the list has no current item, since RowOf accepts a null item; callers test for it.
ItemUserWorkListWidget* UserWorkWidget::CurrentRow() const {
  return RowOf(frame_->list()->currentItem());
}

void UserWorkWidget::OnItemClicked(QListWidgetItem* item) {
  ItemUserWorkListWidget* row = RowOf(item);
  if (row == nullptr) return;
  // Checked before the mode is looked at, so a click on a work whose file is gone gives the
  // message and neither ticks nor opens it.
  if (!QFileInfo::exists(row->GetWorkPath())) {
    showTips(QString::fromUtf8("指定工程文件不存在!"), ToastMsg::TOAST_ERROR);
    return;
  }
  if (InMultiSelection()) {
    row->SetChecked(!row->IsChecked());
    return;
  }
  emit SlJumpCreation(UserWorkCenter::Existed, row->GetWorkId(), row->GetWorkPath());
}

void UserWorkWidget::OnItemChecked() {
  // Starting from count() > 0 keeps the box clear for an empty list. With three rows of which two
  // are ticked, the third turns the result to false.
  bool all_checked = frame_->list()->count() > 0;
  EachListWidgetWithItemAction([&all_checked](QListWidgetItem*, ItemUserWorkListWidget* row) {
    if (row != nullptr && !row->IsChecked()) all_checked = false;
  });
  all_check_cb_->setChecked(all_checked);
}

void UserWorkWidget::OnShowContextMenu(const QPoint& pos) {
  QListWidget* list = frame_->list();
  // An open rename edit blocks the menu, so no second rename or deletion can start from it until
  // OnRenameWorkFinish clears the flag.
  if (is_renaming_ || list->count() == 0) return;
  // The single-work actions act on the current row, so the row under the cursor is made current
  // first. A click beside the rows leaves the current row alone.
  if (QListWidgetItem* item = list->itemAt(pos)) list->setCurrentItem(item);
  CvMenu menu(list, kMenuCommon2);
  // Renaming and revealing need exactly one work, so a multi-selection is offered deletion only.
  if (!InMultiSelection()) {
    menu.addAction(QString::fromUtf8("重命名"), this, &UserWorkWidget::OnRenameWorkAction);
    menu.addSeparator();
  }
  menu.addAction(QString::fromUtf8("删除"), this, &UserWorkWidget::OnDeleteWorksAction);
  if (!InMultiSelection()) {
    menu.addSeparator();
    menu.addAction(QString::fromUtf8("查看文件"), this, &UserWorkWidget::OnDetailExploreAction);
  }
  // The list reports the position in viewport coordinates, hence the mapping through the viewport.
  // exec blocks until the menu closes, which lets the menu live on the stack.
  menu.exec(list->viewport()->mapToGlobal(pos));
}

void UserWorkWidget::OnRenameWorkAction() {
  ItemUserWorkListWidget* row = CurrentRow();
  if (InMultiSelection() || row == nullptr) return;
  row->Rename();
  is_renaming_ = true;
}

void UserWorkWidget::OnRenameWorkFinish(const int& id, const QString& new_name) {
  // Cleared before the presenter runs, so the menu works again whether the rename succeeds, is
  // refused or changes nothing.
  is_renaming_ = false;
  presenter_->RenameWork(id, new_name);
}

void UserWorkWidget::OnDetailExploreAction() {
  ItemUserWorkListWidget* row = CurrentRow();
  if (InMultiSelection() || row == nullptr) return;
  presenter_->ShowWorkByExplor(row->GetWorkId());
}

void UserWorkWidget::OnDeleteWorksAction() {
  QList<int> ids;
  if (InMultiSelection()) {
    EachListWidgetWithItemAction([this, &ids](QListWidgetItem* item, ItemUserWorkListWidget* row) {
      AddCheckedItemAction(item, row, &ids);
    });
  } else if (ItemUserWorkListWidget* row = CurrentRow()) {
    ids.append(row->GetWorkId());
  }
  auto* dialog = new DeleteWorkDialog(this);
  // The ids are copied into the handler, so they stay those chosen when the dialog opened; open()
  // returns at once and the answer comes later. The direct connection runs the handler inside the
  // emit, while the dialog can still be asked about the local files.
  connect(
      dialog, &QDialog::finished, dialog,
      [this, dialog, ids](int result) {
        if (result == QDialog::Accepted) presenter_->DeleteWorks(ids, dialog->IsDeleteLocalFile());
      },
      Qt::DirectConnection);
  dialog->open();
}

}  // namespace cantiva
