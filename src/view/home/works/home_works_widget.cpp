/*
 * Puts two list pages in one place and shows one at a time, chosen by a pair of radio buttons. The
 * constructor only builds the form; InitView() must follow, as it creates the pages, makes the
 * connections and selects the recent list. From then on toggles lead to ShowHidePage(), search
 * text goes to both pages, and their counts come back as button texts. Requests to open a work
 * leave through SlJumpCreation, whichever page they come from.
 */
#include "view/home/works/home_works_widget.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "view/common/search/cantiva_search.h"
#include "view/common/theme/theme.h"
#include "view/common/util/qss_style_utils.h"
#include "view/home/works/template_work_widget.h"
#include "view/home/works/user_work_widget.h"

namespace cantiva {

namespace {

constexpr int kRecentId = 0;
constexpr int kTemplateId = 1;
constexpr int kPanelSpacing = 20;
constexpr int kHeaderHeight = 22;
constexpr int kSwitchSpacing = 4;
constexpr int kSwitchMargin = 2;
constexpr QSize kSearchSize{120, 22};

}  // namespace

HomeWorksWidget::HomeWorksWidget(QWidget* parent) : QWidget(parent) { BuildForm(); }

void HomeWorksWidget::BuildForm() {
  setObjectName("HomeWorksWidget");
  setFixedSize(kSize);
  setStyleSheet(theme::StyleSheet("home_works"));
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* widget = new QWidget(this);
  widget->setObjectName("widget");
  outer->addWidget(widget);
  auto* column = new QVBoxLayout(widget);
  column->setObjectName("verticalLayout_2");
  column->setSpacing(kPanelSpacing);
  column->setContentsMargins(0, 0, 0, 0);

  auto* header = new QWidget(widget);
  header->setObjectName("widget_2");
  header->setFixedHeight(kHeaderHeight);
  auto* header_row = new QHBoxLayout(header);
  header_row->setSpacing(0);
  header_row->setContentsMargins(0, 0, 0, 0);
  auto* switcher = new QWidget(header);
  switcher->setObjectName("swith_parent_layout_");
  switcher->setAttribute(Qt::WA_StyledBackground);
  auto* switch_row = new QHBoxLayout(switcher);
  switch_row->setSpacing(kSwitchSpacing);
  switch_row->setContentsMargins(kSwitchMargin, kSwitchMargin, kSwitchMargin, kSwitchMargin);
  recent_rb_ = new QRadioButton(QString::fromUtf8("最近使用"), switcher);
  recent_rb_->setObjectName("recent_rb_");
  template_rb_ = new QRadioButton(QString::fromUtf8("模版工程"), switcher);
  template_rb_->setObjectName("template_rb_");
  for (QRadioButton* button : {recent_rb_, template_rb_}) {
    // Both buttons start with the checked look; the first ShowHidePage() gives each its own.
    button->setStyleSheet(QssStyleUtils::kHomeProjSwitchBtCheckedStyle);
    switch_row->addWidget(button);
  }
  header_row->addWidget(switcher);
  header_row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding));
  search_proj_widget_ = new CantivaSearch(header);
  search_proj_widget_->setObjectName("search_proj_widget_");
  search_proj_widget_->setFixedSize(kSearchSize);
  header_row->addWidget(search_proj_widget_);
  column->addWidget(header);

  // Has no layout of its own: both pages are plain children lying over each other, and visibility
  // decides which is seen. Of the panel's 280 height, the header's 22 and the spacing of 20 leave
  // 238 for it.
  content_parent_layout_ = new QWidget(widget);
  content_parent_layout_->setObjectName("content_parent_layout_");
  content_parent_layout_->setFixedWidth(kSize.width());
  column->addWidget(content_parent_layout_);
  switch_bt_group_ = new QButtonGroup(this);
}

// Call it once, after construction. The order matters at the end: checking the button fires
// buttonToggled, and ShowHidePage() then uses both pages, so they must exist and the connection
// must be in place.
void HomeWorksWidget::InitView() {
  switch_bt_group_->addButton(recent_rb_, kRecentId);
  switch_bt_group_->addButton(template_rb_, kTemplateId);
  connect(switch_bt_group_, &QButtonGroup::buttonToggled, this,
          &HomeWorksWidget::OnSwitchButtonToggled);
  InitSearch();
  InitRecentProjPage();
  InitTemplateProjPage();
  recent_rb_->setChecked(true);
}

void HomeWorksWidget::InitSearch() {
  search_proj_widget_->SetPlaceholderText(QString::fromUtf8("搜索工程"));
  connect(search_proj_widget_, &CantivaSearch::ChangeText, this,
          &HomeWorksWidget::OnSearchTextChanged);
}

void HomeWorksWidget::InitRecentProjPage() {
  recent_page_ = new UserWorkWidget(content_parent_layout_);
  // Connected before InitData(), so that a count reported during loading is not lost.
  connect(recent_page_, &UserWorkWidget::SlNotifyUserWorksCountChange, this,
          &HomeWorksWidget::OnRecentProjCountChange);
  connect(recent_page_, &UserWorkWidget::SlJumpCreation, this, &HomeWorksWidget::SlJumpCreation);
  recent_page_->InitView();
  recent_page_->InitData();
}

void HomeWorksWidget::InitTemplateProjPage() {
  template_page_ = new TemplateWorkWidget(content_parent_layout_);
  // Keeps the page from appearing together with its parent before the switch has chosen.
  template_page_->hide();
  connect(template_page_, &TemplateWorkWidget::SlNotifyTemplateWorksCountChange, this,
          &HomeWorksWidget::OnTemplateProjCountChange);
  // The template page sends only a path. The type is added here, and -1 stands in for the work id,
  // since a template is not one of the user's works.
  connect(template_page_, &TemplateWorkWidget::SlJumpCreation, this,
          [this](const QString& path) { emit SlJumpCreation(UserWorkCenter::Template, -1, path); });
  template_page_->InitView();
  template_page_->InitData();
}

// A switch turns one button off and the other on, so this runs twice. That does no harm, because
// the arguments are ignored and the page is chosen from the group's checked id.
void HomeWorksWidget::OnSwitchButtonToggled(QAbstractButton*, bool) { ShowHidePage(); }

void HomeWorksWidget::ShowHidePage() {
  // Any id other than kRecentId counts as the template page, including the -1 the group gives when
  // no button is checked.
  const bool recent = switch_bt_group_->checkedId() == kRecentId;
  recent_page_->setVisible(recent);
  template_page_->setVisible(!recent);
  recent_rb_->setStyleSheet(recent ? QssStyleUtils::kHomeProjSwitchBtCheckedStyle
                                   : QssStyleUtils::kHomeProjSwitchBtUnCheckedStyle);
  template_rb_->setStyleSheet(recent ? QssStyleUtils::kHomeProjSwitchBtUnCheckedStyle
                                     : QssStyleUtils::kHomeProjSwitchBtCheckedStyle);
}

// The hidden page is filtered as well, so switching pages needs no new search.
void HomeWorksWidget::OnSearchTextChanged() {
  const QString keyword = search_proj_widget_->GetCurrentText();
  recent_page_->OnSearchKeyWordChange(keyword);
  template_page_->OnSearchKeyWordChange(keyword);
}

void HomeWorksWidget::OnRecentProjCountChange(int count) {
  // A count of 3 gives "最近使用（3）", replacing the bare text set in BuildForm().
  recent_rb_->setText(QString::fromUtf8("最近使用（%1）").arg(count));
  NoteCountReported(recent_reported_);
}

void HomeWorksWidget::OnTemplateProjCountChange(int count) {
  template_rb_->setText(QString::fromUtf8("示例工程（%1）").arg(count));
  NoteCountReported(template_reported_);
}

// Takes the caller's own flag by reference and acts only on its first report. If the recent list
// reports, then the template list, then the recent list again, the signal goes out at the second
// report only. The flag is set before the signal, so receivers already see CountsReported() as
// true.
void HomeWorksWidget::NoteCountReported(bool& reported) {
  if (reported) return;
  reported = true;
  if (CountsReported()) emit SnCountsReported();
}

}  // namespace cantiva
