/*
 * Lays out one row of fixed-width caption labels for either kind of material list. The flag given
 * to the constructor picks the row width, the column widths and the captions, which are matched by
 * column index, so the tables here and ColumnWidths must keep the same order.
 */
#include "view/material/item_tab_widget.h"

#include <QHBoxLayout>
#include <QLabel>

#include "view/common/theme/material_theme.h"
#include "view/common/theme/theme.h"
#include "view/material/material_columns.h"

namespace cantiva {

namespace {

namespace metrics = theme::material;
using material_columns::kColumnCount;

constexpr char kStyle[] = "material_lib";
constexpr const char* kNames[kColumnCount] = {"tab_title", "tab_style",    "tab_bpm",   "tab_beat",
                                              "tab_tone",  "tab_duration", "tab_author"};
constexpr const char* kAccompanimentCaptions[kColumnCount] = {"名称", "风格", "速度", "节拍",
                                                              "调",   "时长", "作者"};
// The object names stay the same for both kinds, so here "tab_beat" carries the word count
// caption. Empty captions belong to the two zero-width columns and the blank last one.
constexpr const char* kRhythmCaptions[kColumnCount] = {"名称", "", "小节", "字数", "速度", "", ""};

}  // namespace

ItemTabWidget::ItemTabWidget(bool accompaniment, QWidget* parent)
    : QWidget(parent), accompaniment_(accompaniment) {
  setObjectName("ItemTabWidget");
  // A QWidget subclass needs this attribute to paint a background set by a style sheet.
  setAttribute(Qt::WA_StyledBackground);
  InitView();
  setStyleSheet(theme::StyleSheet(kStyle, metrics::Palette()));
}

void ItemTabWidget::InitView() {
  setFixedSize(accompaniment_ ? metrics::kRowWidth : metrics::kRhythmRowWidth,
               metrics::kHeaderHeight);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* container = new QWidget(this);
  container->setObjectName("tap_container");
  container->setFixedHeight(metrics::kHeaderHeight);
  outer->addWidget(container);
  auto* cells = new QHBoxLayout(container);
  cells->setContentsMargins(0, 0, 0, 0);
  cells->setSpacing(0);
  const auto widths = material_columns::ColumnWidths(accompaniment_, true);
  const auto& captions = accompaniment_ ? kAccompanimentCaptions : kRhythmCaptions;
  for (int column = 0; column < kColumnCount; ++column) {
    auto* cell = new QLabel(tr(captions[column]), container);
    cell->setObjectName(kNames[column]);
    cell->setFixedSize(widths[column], metrics::kHeaderHeight);
    // A column of width 0 is hidden, as style and duration are for rhythm patterns.
    cell->setVisible(widths[column] > 0);
    cells->addWidget(cell);
  }
  // Takes up any width left over, so the columns stay packed to the left.
  cells->addStretch();
}

}  // namespace cantiva
