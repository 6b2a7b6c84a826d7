/*
 * Fills one row of labels from a template record at construction. The labels do not follow later
 * changes to the record, while GetWorkPath() reads it at each call.
 */
#include "view/home/works/item_template_work_list_widget.h"

#include <QFileInfo>
#include <QHBoxLayout>

#include "util/path_utils.h"
#include "view/common/util/work_row_texts.h"
#include "view/home/works/work_list_frame.h"

namespace cantiva {

// The record must not be null; it is read right away.
ItemTemplateWorkListWidget::ItemTemplateWorkListWidget(
    const std::shared_ptr<TemplateWorkInfo>& info, QWidget* parent)
    : QWidget(parent), info_(info) {
  setFixedSize(kSize);
  auto* layout = new QHBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  // Shows the last part of the path: "a/b/song" gives "song".
  WorkListFrame::AddRowLabel(this, layout, "item_proj_name_lb_", 110, 0)
      ->setText(QFileInfo(PathUtils::GetAbsolutePath(info_->get_file_path())).fileName());
  WorkListFrame::AddRowLabel(this, layout, "item_proj_singers_lb_", 120, 66)
      ->setText(JoinSingerNames(info_->get_singers()));
  WorkListFrame::AddRowLabel(this, layout, "item_proj_dur_lb_", 34, 65)
      ->setText(SecondsToMinSecText(info_->get_duration()));
  // Styles "A" and "B" show as "A、B"; an empty list leaves the label empty.
  WorkListFrame::AddRowLabel(this, layout, "item_proj_key_points_lb_", 60, 65)
      ->setText(info_->get_styles().join(QString::fromUtf8("、")));
}

}  // namespace cantiva
