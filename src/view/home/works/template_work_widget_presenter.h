#pragma once

#include "view/home/works/template_work_widget_contract.h"

namespace cantiva {

// Asks the resource provider once for the shipped template works and hands its answer to the
// view. User-interface thread only.
class TemplateWorkWidgetPresenter : public TemplateWorkWidgetContract::PresenterInterface {
  Q_OBJECT

 public:
  // |view| is not owned: the view owns the presenter. The parent is not used.
  explicit TemplateWorkWidgetPresenter(TemplateWorkWidgetContract::ViewInterface* view,
                                       QObject* parent = nullptr);

  void LoadData() override;
  void InitSn() override;

 public slots:
  void SlLoadTemplateWorkSuccess(
      const QList<std::shared_ptr<TemplateWorkInfo>>& template_work_list);

 private:
  TemplateWorkWidgetContract::ViewInterface* view_;
};

}  // namespace cantiva
