/*
 * Shows one work record as a row and lets its name be edited in place. The constructor fills the
 * labels through the same setters that callers use later, then lays a hidden editor over the name.
 * Rename() opens that editor, and SlOnEditingFinished() closes it and reports the result by
 * signal. The row neither renames the file nor changes the record; whoever receives the signal
 * does that and updates the label with set_work_path().
 */
#include "view/home/works/item_user_work_list_widget.h"

#include <QFileInfo>
#include <QHBoxLayout>

#include "util/path_utils.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/util/work_row_texts.h"
#include "view/home/works/work_list_frame.h"

namespace cantiva {

namespace {

constexpr QPoint kRenameEditorPosition{58, 4};

// The list's record changes when a work is opened; the file only when it is saved. A file
// that is gone leaves the record's time.
QDateTime LastWritten(const UserWorkInfo& info) {
  const QDateTime written = QFileInfo(info.GetPath()).lastModified();
  return written.isValid() ? written : info.GetOperateTime();
}

}  // namespace

// The record must not be null, as it is read throughout the constructor.
ItemUserWorkListWidget::ItemUserWorkListWidget(const std::shared_ptr<UserWorkInfo>& info,
                                               QWidget* parent)
    : QWidget(parent), info_(info) {
  setFixedSize(kSize);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* row = new QWidget(this);
  row->setObjectName("item_row_");
  outer->addWidget(row);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  item_proj_cb_ = new QCheckBox(row);
  item_proj_cb_->setObjectName("item_proj_cb_");
  layout->addWidget(item_proj_cb_);
  item_proj_name_lb_ = WorkListFrame::AddRowLabel(row, layout, "item_proj_name_lb_", 110, 47);
  item_proj_singers_lb_ = WorkListFrame::AddRowLabel(row, layout, "item_proj_singers_lb_", 120, 49);
  item_proj_dur_lb_ = WorkListFrame::AddRowLabel(row, layout, "item_proj_dur_lb_", 35, 47);
  item_proj_lst_mdf_time_lb_ =
      WorkListFrame::AddRowLabel(row, layout, "item_proj_lst_mdf_time_lb_", 72, 48);

  // A child of the row widget but in no layout, so it can float over the name label at a fixed
  // position.
  rename_edit_ = new RenameLineEdit(this);
  rename_edit_->setObjectName("rename_edit_");
  set_work_path(info_->GetPath());
  set_duration(info_->GetDuration());
  set_singers(info_->getSingers());
  // Worked out once: the relative text does not advance while the row exists.
  time_text_ = FormatRelativeTime(LastWritten(*info_), UiClock::instance()->CurrentDateTime());
  item_proj_lst_mdf_time_lb_->setText(time_text_);

  rename_edit_->move(kRenameEditorPosition);
  // The row is 40 high and the editor starts at 4, so 40 - 2 * 4 = 32 centres it. height() is
  // already right because the size was fixed at the top.
  rename_edit_->setFixedSize(item_proj_name_lb_->width(), height() - 2 * kRenameEditorPosition.y());
  // Hidden before the connection is made, so nothing this sets off can be taken for a finished
  // edit.
  rename_edit_->HideAndClearText();
  connect(rename_edit_, &RenameLineEdit::editingFinished, this,
          &ItemUserWorkListWidget::SlOnEditingFinished);
  // clicked, unlike toggled, is not sent for setChecked(), so SetChecked() from code does not come
  // back as SnOnItemChecked.
  connect(item_proj_cb_, &QCheckBox::clicked, this, &ItemUserWorkListWidget::SlOnCheckStateChanged);
}

// Changes the label only; GetWorkPath() still answers from the record.
void ItemUserWorkListWidget::set_work_path(const QString& path) {
  item_proj_name_lb_->setText(PathUtils::GetBaseName(path));
}

void ItemUserWorkListWidget::set_duration(int seconds) {
  item_proj_dur_lb_->setText(SecondsToMinSecText(seconds));
}

void ItemUserWorkListWidget::set_singers(const QList<QString>& singers) {
  item_proj_singers_lb_->setText(JoinSingerNames(singers));
}

// Starts from the base name on the label, so the user edits neither folder nor extension.
void ItemUserWorkListWidget::Rename() {
  rename_edit_->ShowText(item_proj_name_lb_->text());
  rename_edit_->raise();
}

bool ItemUserWorkListWidget::IsChecked() const { return item_proj_cb_->isChecked(); }

void ItemUserWorkListWidget::SetChecked(bool checked) { item_proj_cb_->setChecked(checked); }

void ItemUserWorkListWidget::SlOnEditingFinished() {
  if (rename_edit_->isVisible()) {
    rename_edit_->lower();
    rename_edit_->HideAndClearText();
  }
  // The field has been cleared by now, so the text comes from GetEditedText(), which remembers it,
  // and not from the field.
  emit SnOnRenameEditFinished(info_->GetId(), rename_edit_->GetEditedText());
}

void ItemUserWorkListWidget::SlOnCheckStateChanged(bool) { emit SnOnItemChecked(); }

}  // namespace cantiva
