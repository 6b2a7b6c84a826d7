#pragma once

#include <QList>
#include <memory>

#include "models/resource/template_work_info.h"
#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

// The template works list of the home page and its presenter.
class TemplateWorkWidgetContract {
 public:
  class ViewInterface : public BaseViewInterface {
   public:
    virtual void RefreshWorks(
        const QList<std::shared_ptr<TemplateWorkInfo>>& template_work_list) = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;
  };
};

}  // namespace cantiva
