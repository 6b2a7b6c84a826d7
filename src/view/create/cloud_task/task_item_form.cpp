// The row's look: its labels and buttons, and how a running and a failed task show.
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "view/common/theme/task_theme.h"
#include "view/common/theme/theme.h"
#include "view/create/cloud_task/task_item.h"
#include "view/create/cloud_task/task_kind.h"
#include "view/create/cloud_task/task_model.h"

namespace cantiva {

namespace {

constexpr QSize kRowSize{400, 47};
constexpr int kKindWidth = 70;
constexpr int kNameWidth = 100;
constexpr QSize kStateSize{36, 18};
constexpr QSize kRetrySize{63, 18};
constexpr QSize kCloseSize{16, 16};
constexpr int kRowMargin = 16;
constexpr int kRowSpacing = 10;
constexpr char kCloseIcon[] = ":/img/tips/close";

QLabel* FixedLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

// Has to run before ChangeState, which uses these widgets without a null check. The retry button
// and the time label both go into the row; ChangeState then shows one and hides the other, and the
// layout closes the gap.
void TaskItem::BuildForm() {
  setFixedSize(kRowSize);
  // A QWidget subclass paints no style sheet background unless this attribute is set.
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(kRowMargin, 0, kRowMargin, 0);
  row->setSpacing(kRowSpacing);
  task_label_ = FixedLabel("task_label_", this);
  task_label_->setFixedWidth(kKindWidth);
  name_label_ = FixedLabel("name_label", this);
  name_label_->setFixedWidth(kNameWidth);
  state_label_ = FixedLabel("state_label", this);
  state_label_->setFixedSize(kStateSize);
  state_label_->setAlignment(Qt::AlignCenter);
  retry_btn_ = new QPushButton(tr("立即重试"), this);
  retry_btn_->setObjectName("retry_btn_");
  retry_btn_->setFixedSize(kRetrySize);
  time_label_ = FixedLabel("time_label_", this);
  close_btn_ = new QPushButton(this);
  close_btn_->setObjectName("close_btn_");
  close_btn_->setFixedSize(kCloseSize);
  close_btn_->setIcon(QIcon(kCloseIcon));
  close_btn_->setIconSize(kCloseSize);
  row->addWidget(task_label_);
  row->addWidget(name_label_);
  row->addWidget(state_label_);
  row->addWidget(retry_btn_);
  row->addWidget(time_label_);
  // Takes the spare width, so the close button stays at the right edge whichever widgets show.
  row->addStretch();
  row->addWidget(close_btn_);
  // The stretch gives the row all the height but the separator's pixel: 46 of 47.
  column->addLayout(row, 1);
  auto* separator = new QFrame(this);
  separator->setObjectName("task_separator");
  separator->setFixedHeight(1);
  column->addWidget(separator);
  setStyleSheet(theme::StyleSheet("cloud_tasks", task_theme::StyleValues()));
}

// Refills the row from the model, so a changed model shows only after another call. It also sets
// the limit on status queries, so it affects more than looks.
void TaskItem::ChangeState(bool failed) {
  task_label_->setText(IsWave2Midi() ? tr("人声转midi") : tr("人声伴奏分离"));
  // With no file name in the model, "/a/song.v2.wav" shows as "song.wav": baseName stops at the
  // first dot, suffix starts after the last.
  const QString name = task_kind::ResultName(*model_) + "." + QFileInfo(model_->getPath()).suffix();
  // Cutting in the middle keeps the suffix readable.
  name_label_->setText(name_label_->fontMetrics().elidedText(name, Qt::ElideMiddle, kNameWidth));
  retry_limit_ = task_kind::RetryLimit(model_->getDuration());
  time_label_->setText(tr("预计等待") +
                       QString::number(task_kind::WaitMinutes(model_->getDuration())) + "min");
  retry_btn_->setVisible(failed);
  time_label_->setVisible(!failed);
  state_label_->setText(failed ? tr("已失败") : tr("转换中"));
  for (QWidget* label : {static_cast<QWidget*>(state_label_), static_cast<QWidget*>(name_label_)}) {
    // Style sheet rules that test a property are matched when a widget is polished, so a new value
    // needs this unpolish and polish to show.
    label->setProperty("failed", failed);
    label->style()->unpolish(label);
    label->style()->polish(label);
  }
}

}  // namespace cantiva
