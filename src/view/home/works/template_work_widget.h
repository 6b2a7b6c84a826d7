#pragma once

#include <QListWidgetItem>
#include <QWidget>
#include <functional>
#include <memory>

#include "view/home/works/template_work_widget_contract.h"
#include "view/home/works/template_work_widget_presenter.h"
#include "view/home/works/work_list_frame.h"

namespace cantiva {

class ItemTemplateWorkListWidget;

// The template works page of the home page: one row per shipped template, in the order the
// resource provider gives. A click asks for the template to be opened as a new work.
class TemplateWorkWidget : public QWidget, public TemplateWorkWidgetContract::ViewInterface {
  Q_OBJECT

 public:
  using ItemAction = std::function<void(QListWidgetItem*, ItemTemplateWorkListWidget*)>;

  explicit TemplateWorkWidget(QWidget* parent = nullptr);
  ~TemplateWorkWidget() override;

  void InitView() override;
  void InitData() override;
  void RefreshWorks(const QList<std::shared_ptr<TemplateWorkInfo>>& template_work_list) override;

  // Hides the rows whose project file name does not contain |keyword| (case-sensitive).
  void OnSearchKeyWordChange(const QString& keyword);
  void EachListWidgetWithItemAction(const ItemAction& action);

 signals:
  void SlNotifyTemplateWorksCountChange(int count);
  void SlJumpCreation(const QString& path);

 public slots:
  void OnItemClicked(QListWidgetItem* item);

 private:
  void ChangeItemSearchStatAction(QListWidgetItem* item, ItemTemplateWorkListWidget* row);
  ItemTemplateWorkListWidget* RowOf(QListWidgetItem* item) const;

  std::unique_ptr<WorkListFrame> frame_;
  std::unique_ptr<TemplateWorkWidgetPresenter> presenter_;
  QString keyword_;
};

}  // namespace cantiva
