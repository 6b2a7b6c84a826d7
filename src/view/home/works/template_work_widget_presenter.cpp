/*
 * Passes template works from the model provider to the view by signals alone: InitSn must connect
 * the reply before LoadData emits the request, or an answer could go unheard.
 */
#include "view/home/works/template_work_widget_presenter.h"

#include "models/hub/model_provider.h"

namespace cantiva {

TemplateWorkWidgetPresenter::TemplateWorkWidgetPresenter(
    TemplateWorkWidgetContract::ViewInterface* view, QObject*)
    : view_(view) {}

void TemplateWorkWidgetPresenter::InitSn() {
  connect(ModelProvider::instance(), &ModelProvider::SnRepLoadTemplateWorksSuccessByResource, this,
          &TemplateWorkWidgetPresenter::SlLoadTemplateWorkSuccess);
}

void TemplateWorkWidgetPresenter::LoadData() {
  emit ModelProvider::instance()->SnReqLoadTemplateWorksByResource();
}

// The list is handed on unchanged, so an empty one reaches the view too.
void TemplateWorkWidgetPresenter::SlLoadTemplateWorkSuccess(
    const QList<std::shared_ptr<TemplateWorkInfo>>& template_work_list) {
  view_->RefreshWorks(template_work_list);
}

}  // namespace cantiva
