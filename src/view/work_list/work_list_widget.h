#pragma once

#include <QWidget>
#include <memory>

#include "view/work_list/work_list_contract.h"

namespace cantiva {

// An empty dark panel for a list of works; registered with the type system, created by
// nothing in the program yet.
class WorkListWidget : public QWidget, public WorkListContract::ViewInterface {
  Q_OBJECT

 public:
  explicit WorkListWidget(QWidget* parent = nullptr);
  ~WorkListWidget() override;

  void InitView() override {}
  void InitData() override {}

 private:
  std::unique_ptr<WorkListPresenter> presenter_;
};

}  // namespace cantiva
