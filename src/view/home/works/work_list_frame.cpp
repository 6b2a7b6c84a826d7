/*
 * Builds the shared skeleton of a works page and switches it between rows and empty label. The
 * constructor stacks the heading block over a content area that holds both the list and the label,
 * and ShowRows makes one of them visible. Headings and row cells get their spacing from the same
 * gap helper, so equal widths and gaps give both the same layout hints. Qt parent ownership frees
 * the widgets with the page.
 */
#include "view/home/works/work_list_frame.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"
#include "view/common/util/qss_style_utils.h"

namespace cantiva {

namespace {

// The page height is used up exactly: 25 for the heading block, 20 for this spacing and 185 for
// the list make 230. A change to one needs a change to another.
constexpr int kPageSpacing = 20;
constexpr int kHeaderHeight = 25;
// Two rules of 1 pixel and two spacings of 3 leave 17 of the 25 pixels for the heading row.
constexpr int kHeaderSpacing = 3;
constexpr int kEmptyLabelMargin = 30;

QFrame* Rule(QWidget* parent, const QString& object_name) {
  auto* rule = new QFrame(parent);
  rule->setObjectName(object_name);
  rule->setFixedHeight(1);
  // The property lets a style sheet match both rules with one attribute selector, although their
  // object names differ.
  rule->setProperty("workListRule", true);
  return rule;
}

// The gap is a size hint, not a minimum: the spacers share spare width and shrink when the row is
// tight.
void AddGap(QHBoxLayout* layout, int gap) {
  if (gap > 0) layout->addItem(new QSpacerItem(gap, 20, QSizePolicy::Expanding));
}

}  // namespace

WorkListFrame::WorkListFrame(QWidget* page) {
  page->setFixedSize(kPageSize);
  page->setStyleSheet(theme::StyleSheet("home_works"));
  auto* outer = new QVBoxLayout(page);
  outer->setSpacing(kPageSpacing);
  outer->setContentsMargins(0, 0, 0, 0);

  auto* header = new QWidget(page);
  header->setObjectName("widget");
  header->setFixedHeight(kHeaderHeight);
  auto* header_layout = new QVBoxLayout(header);
  header_layout->setSpacing(kHeaderSpacing);
  header_layout->setContentsMargins(0, 0, 0, 0);
  line_ = Rule(header, "line");
  title_bar_ = new QWidget(header);
  title_bar_->setObjectName("title_bar_parent_layout");
  title_bar_layout_ = new QHBoxLayout(title_bar_);
  title_bar_layout_->setSpacing(0);
  title_bar_layout_->setContentsMargins(0, 0, 0, 0);
  line_2_ = Rule(header, "line_2");
  header_layout->addWidget(line_);
  header_layout->addWidget(title_bar_);
  header_layout->addWidget(line_2_);
  outer->addWidget(header);

  auto* content = new QWidget(page);
  content->setObjectName("content_parent_layout_");
  content->setMinimumWidth(kRowWidth);
  auto* content_layout = new QVBoxLayout(content);
  content_layout->setAlignment(Qt::AlignHCenter);
  content_layout->setSpacing(0);
  content_layout->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(content);

  list_ = new QListWidget(content);
  list_->setObjectName("list_widget_");
  list_->setFixedSize(kListSize);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Five rows of 40 pixels need 200, more than the 185 of the list, so the bar appears from the
  // fifth row on.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Without this policy the list would not emit customContextMenuRequested, on which a page's menu
  // depends.
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->setStyleSheet(QssStyleUtils::kHomeProjListWidgetStyle);
  list_->verticalScrollBar()->setStyleSheet(QssStyleUtils::kHomeScrollBarStyle);
  content_layout->addWidget(list_);

  empty_label_ = new QLabel(content);
  empty_label_->setObjectName("empty_label_");
  empty_label_->setMargin(kEmptyLabelMargin);
  empty_label_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  empty_label_->setTextFormat(Qt::PlainText);
  // Starts hidden because the list is visible at first; ShowRows decides from then on.
  empty_label_->hide();
  content_layout->addWidget(empty_label_);
}

QLabel* WorkListFrame::AddHeading(const QString& object_name, const QString& text, int width,
                                  int gap) {
  AddGap(title_bar_layout_, gap);
  auto* heading = new QLabel(text, title_bar_);
  heading->setObjectName(object_name);
  heading->setFixedWidth(width);
  heading->setProperty("workListHeading", true);
  title_bar_layout_->addWidget(heading);
  return heading;
}

void WorkListFrame::ShowRows(bool any_shown) {
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (QWidget* part : {static_cast<QWidget*>(line_), title_bar_, static_cast<QWidget*>(line_2_),
                        static_cast<QWidget*>(list_)}) {
    part->setVisible(any_shown);
  }
  empty_label_->setVisible(!any_shown);
}

bool WorkListFrame::AnyRowShown() const {
  for (int row = 0; row < list_->count(); ++row) {
    // Reads the item's own hidden flag, not what is on screen, so a search can bring rows back
    // while the list itself is hidden.
    if (!list_->item(row)->isHidden()) return true;
  }
  return false;
}

// For "/x/Demo/Song.mela3" the keywords "Song" and "mela" match, while "song" fails on case and
// "Demo" because folders are left out.
bool WorkListFrame::FileNameMatches(const QString& path, const QString& keyword) {
  return keyword.isEmpty() || QFileInfo(path).fileName().contains(keyword, Qt::CaseSensitive);
}

QLabel* WorkListFrame::AddRowLabel(QWidget* row, QHBoxLayout* layout, const QString& object_name,
                                   int width, int gap) {
  AddGap(layout, gap);
  auto* label = new QLabel(row);
  label->setObjectName(object_name);
  label->setFixedWidth(width);
  // Plain text shows a name containing markup literally instead of rendering it.
  label->setTextFormat(Qt::PlainText);
  label->setProperty("workListCell", true);
  layout->addWidget(label);
  return label;
}

}  // namespace cantiva
