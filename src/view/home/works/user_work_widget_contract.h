#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "models/database/user_work_info.h"
#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

// The recent works list of the home page and its presenter.
class UserWorkWidgetContract {
 public:
  class ViewInterface : public BaseViewInterface {
   public:
    virtual void AddNewWork(const std::shared_ptr<UserWorkInfo>& new_work) = 0;
    virtual void RefreshWorks(const QList<std::shared_ptr<UserWorkInfo>>& user_work_list) = 0;
    // Newest change first.
    virtual void SortWorks() = 0;
    virtual void RenameWorkSuccess(const int& id, const QString& path) = 0;
    virtual void DeleteWorksSuccess(const QList<int>& ids) = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;

    virtual void RenameWork(const int& id, const QString& new_name) = 0;
    // |move_to_trash|: the project files go to the system trash as well.
    virtual void DeleteWorks(const QList<int>& ids, bool move_to_trash) = 0;
    virtual void ShowWorkByExplor(const int& id) = 0;
  };
};

}  // namespace cantiva
