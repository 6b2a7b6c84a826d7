/*
 * Builds the title strip of a dock and ties its buttons to that dock. The DockToolBar constructor
 * lays out a placeholder title and unconnected buttons, and SetDockWidget then fills in the title
 * and connects the clicks. Call it once per bar, since each call adds connections to those already
 * made. RightToolBar only gets a name, a size and a window title.
 */
#include "view/create/dock_tool_bar.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include "view/common/theme/main_window_metrics.h"
#include "view/common/theme/theme.h"

namespace cantiva {

namespace metrics = main_window_metrics;

DockToolBar::DockToolBar(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("cantiva__DockToolBar"));
  resize(metrics::kDockTitleInitialSize);
  // Equal minimum and maximum fix the height and leave the width free to follow the dock.
  setMinimumHeight(metrics::kDockTitleHeight);
  setMaximumHeight(metrics::kDockTitleHeight);
  setWindowTitle(tr("DockToolBar"));

  auto* outer = new QHBoxLayout(this);
  outer->setObjectName(QStringLiteral("horizontalLayout"));
  outer->setSpacing(metrics::kDockTitleSpacing);
  outer->setContentsMargins(0, 0, 0, 0);
  // The style sheet goes on a plain child because a QWidget subclass does not paint a style-sheet
  // background by itself.
  auto* background = new QWidget(this);
  background->setObjectName(QStringLiteral("widget"));
  background->setStyleSheet(theme::StyleSheet(QStringLiteral("dock_tool_bar")));
  outer->addWidget(background);

  auto* inner = new QHBoxLayout(background);
  inner->setObjectName(QStringLiteral("horizontalLayout_2"));
  inner->setSpacing(metrics::kDockTitleSpacing);
  inner->setContentsMargins(metrics::kDockTitleLeftMargin, 0, metrics::kDockTitleRightMargin, 0);
  title_ = new QLabel(tr("title"), background);
  title_->setObjectName(QStringLiteral("title"));
  title_->setAlignment(Qt::AlignCenter);
  inner->addWidget(title_, 0, Qt::AlignVCenter);
  // The expanding spacer takes the spare width and pushes the buttons to the right edge.
  inner->addItem(new QSpacerItem(metrics::kDockTitleSpacer.width(),
                                 metrics::kDockTitleSpacer.height(), QSizePolicy::Expanding,
                                 QSizePolicy::Minimum));
  dock_btn_ = new QPushButton(background);
  dock_btn_->setObjectName(QStringLiteral("dock_btn"));
  inner->addWidget(dock_btn_);
  close_btn_ = new QPushButton(background);
  close_btn_->setObjectName(QStringLiteral("close_btn"));
  close_btn_->setFixedSize(metrics::kDockCloseButton, metrics::kDockCloseButton);
  inner->addWidget(close_btn_);

  dock_btn_->hide();
}

void DockToolBar::SetDockWidget(QDockWidget* dock) {
  title_->setText(dock->windowTitle());
  // |dock| is held as a plain pointer and the connection lasts as long as the bar, so the dock
  // must not be destroyed before it.
  connect(close_btn_, &QPushButton::clicked, this, [dock] { dock->hide(); });
  connect(dock_btn_, &QPushButton::clicked, this,
          [dock] { dock->setFloating(!dock->isFloating()); });
}

RightToolBar::RightToolBar(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("cantiva__RightToolBar"));
  resize(main_window_metrics::kRightToolBarInitialSize);
  setWindowTitle(tr("RightToolBar"));
}

}  // namespace cantiva
