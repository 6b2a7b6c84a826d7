#pragma once

#include <QCheckBox>
#include <QListWidgetItem>
#include <QWidget>
#include <functional>
#include <memory>

#include "models/work/user_work_center.h"
#include "view/home/works/user_work_widget_contract.h"
#include "view/home/works/user_work_widget_presenter.h"
#include "view/home/works/work_list_frame.h"

namespace cantiva {

class ItemUserWorkListWidget;

// The recent works page of the home page: one row per recorded work, newest change first. A
// click opens a work; the context menu renames, deletes or reveals it; the header's check box
// switches to a multi-selection in which clicks tick rows and deletion takes the ticked ones.
class UserWorkWidget : public QWidget, public UserWorkWidgetContract::ViewInterface {
  Q_OBJECT

 public:
  using ItemAction = std::function<void(QListWidgetItem*, ItemUserWorkListWidget*)>;

  explicit UserWorkWidget(QWidget* parent = nullptr);
  ~UserWorkWidget() override;

  void InitView() override;
  void InitData() override;
  void AddNewWork(const std::shared_ptr<UserWorkInfo>& new_work) override;
  void RefreshWorks(const QList<std::shared_ptr<UserWorkInfo>>& user_work_list) override;
  void SortWorks() override;
  void RenameWorkSuccess(const int& id, const QString& path) override;
  void DeleteWorksSuccess(const QList<int>& ids) override;

  // Hides the rows whose project file name does not contain |keyword| (case-sensitive).
  void OnSearchKeyWordChange(const QString& keyword);
  // Runs |action| for every row in list order, with its row widget (null when it has none).
  void EachListWidgetWithItemAction(const ItemAction& action);

 signals:
  void SlNotifyUserWorksCountChange(int count);
  void SlJumpCreation(const UserWorkCenter::WorkOpenType& type, int work_id, const QString& path);

 public slots:
  void OnItemClicked(QListWidgetItem* item);
  void OnItemChecked();
  void OnShowContextMenu(const QPoint& pos);
  void OnRenameWorkAction();
  void OnDeleteWorksAction();
  void OnDetailExploreAction();
  void OnRenameWorkFinish(const int& id, const QString& new_name);

 private:
  void BuildForm();
  void ChangeItemSearchStatAction(QListWidgetItem* item, ItemUserWorkListWidget* row);
  void ChangeItemCheckedStatAction(QListWidgetItem* item, ItemUserWorkListWidget* row);
  void AddCheckedItemAction(QListWidgetItem* item, ItemUserWorkListWidget* row, QList<int>* ids);
  ItemUserWorkListWidget* RowOf(QListWidgetItem* item) const;
  ItemUserWorkListWidget* CurrentRow() const;
  bool InMultiSelection() const { return all_check_cb_->isChecked(); }

  std::unique_ptr<WorkListFrame> frame_;
  QCheckBox* all_check_cb_ = nullptr;
  std::unique_ptr<UserWorkWidgetPresenter> presenter_;
  bool is_renaming_ = false;
  QString keyword_;
};

}  // namespace cantiva
