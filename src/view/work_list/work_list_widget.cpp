/*
 * Builds an empty styled panel: one child widget fills it without margins, and a presenter is
 * created last and owned by the panel.
 */
#include "view/work_list/work_list_widget.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"

namespace cantiva {

WorkListWidget::WorkListWidget(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName("cantiva__WorkListWidget");
  resize(250, 2000);
  setMinimumSize(0, 0);
  setStyleSheet(theme::StyleSheet("work_list_panel"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName("verticalLayout");
  layout->setContentsMargins(0, 0, 0, 0);
  auto* child = new QWidget(this);
  child->setObjectName("widget");
  layout->addWidget(child);
  setWindowTitle(QCoreApplication::translate("cantiva::WorkListWidget", "WorkListWidget"));
  // Matches children by object name, so it has to come after they are created and named.
  QMetaObject::connectSlotsByName(this);
  presenter_ = std::make_unique<WorkListPresenter>(this);
  presenter_->InitSn();
}

WorkListWidget::~WorkListWidget() = default;

}  // namespace cantiva
