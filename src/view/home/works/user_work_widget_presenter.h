#pragma once

#include "view/home/works/user_work_widget_contract.h"

namespace cantiva {

// Fills the recent works list from UserWorkCenter and keeps it in step with the centre's
// signals; renames, deletes and reveals works for it. User-interface thread only; every file
// operation is synchronous.
class UserWorkWidgetPresenter : public UserWorkWidgetContract::PresenterInterface {
  Q_OBJECT

 public:
  // |view| is not owned: the view owns the presenter. The parent is not used.
  explicit UserWorkWidgetPresenter(UserWorkWidgetContract::ViewInterface* view,
                                   QObject* parent = nullptr);

  void LoadData() override;
  void InitSn() override;
  void RenameWork(const int& id, const QString& new_name) override;
  void DeleteWorks(const QList<int>& ids, bool move_to_trash) override;
  void ShowWorkByExplor(const int& id) override;

 public slots:
  void SlLoadUserWorkSuccess(const QList<std::shared_ptr<UserWorkInfo>>& user_work_list);
  void SlAddNewWork(int work_id, const std::shared_ptr<UserWorkInfo>& new_work);
  void SlModifyTimeChanged();

 private:
  void ShowError(const QString& text);

  UserWorkWidgetContract::ViewInterface* view_;
};

}  // namespace cantiva
