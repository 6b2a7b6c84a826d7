/*
 * Lists the templates as clickable rows inside a WorkListFrame. InitData() asks the presenter to
 * load, and the works arrive through RefreshWorks(), which reports their number and builds a row
 * for each. Searching hides rows without removing them, and a click sends the row's path on if the
 * file exists. After loading and after each search, the frame is told whether to show the rows or
 * the empty picture.
 */
#include "view/home/works/template_work_widget.h"

#include <QFileInfo>
#include <QIcon>

#include "view/home/works/item_template_work_list_widget.h"

namespace cantiva {

namespace {

constexpr char kEmptyPicture[] = ":/img/home/%1";
constexpr char kEmptyPictureName[] = "init_tip";
constexpr QSize kEmptyPictureSize{340, 20};

}  // namespace

TemplateWorkWidget::TemplateWorkWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("TemplateWorkWidget");
  // Created before the presenter, since RefreshWorks() needs it. Being declared first, it is also
  // destroyed after the presenter.
  frame_ = std::make_unique<WorkListFrame>(this);
  frame_->AddHeading("label", QString::fromUtf8("名称"), 110, 0);
  frame_->AddHeading("label_2", QString::fromUtf8("歌手"), 120, 81);
  frame_->AddHeading("label_3", QString::fromUtf8("时长"), 35, 80);
  frame_->AddHeading("label_4", QString::fromUtf8("风格"), 60, 81);
  presenter_ = std::make_unique<TemplateWorkWidgetPresenter>(this);
  presenter_->InitSn();
}

TemplateWorkWidget::~TemplateWorkWidget() = default;

// Has to run before InitData(): the ShowRows(false) at its end would otherwise cover rows already
// loaded.
void TemplateWorkWidget::InitView() {
  connect(frame_->list(), &QListWidget::itemClicked, this, &TemplateWorkWidget::OnItemClicked);
  frame_->empty_label()->setPixmap(
      QIcon(QString(kEmptyPicture).arg(kEmptyPictureName)).pixmap(kEmptyPictureSize));
  frame_->ShowRows(false);
}

void TemplateWorkWidget::InitData() { presenter_->LoadData(); }

void TemplateWorkWidget::RefreshWorks(
    const QList<std::shared_ptr<TemplateWorkInfo>>& template_work_list) {
  // The full number of templates. A search does not change it, as OnSearchKeyWordChange() reports
  // no count.
  emit SlNotifyTemplateWorksCountChange(template_work_list.size());
  QListWidget* list = frame_->list();
  for (const auto& work : template_work_list) {
    auto* item = new QListWidgetItem();
    // The list takes a row's height from the item's hint, not from the widget set on it.
    item->setSizeHint(WorkListFrame::kItemSize);
    auto* row = new ItemTemplateWorkListWidget(work, this);
    // The item must be in the list before a widget can be set on it. The list then owns both.
    list->addItem(item);
    list->setItemWidget(item, row);
  }
  frame_->ShowRows(!template_work_list.isEmpty());
}

void TemplateWorkWidget::OnSearchKeyWordChange(const QString& keyword) {
  // Stored first, because ChangeItemSearchStatAction() reads the keyword from the member.
  keyword_ = keyword;
  EachListWidgetWithItemAction([this](QListWidgetItem* item, ItemTemplateWorkListWidget* row) {
    ChangeItemSearchStatAction(item, row);
  });
  // Asked after the filtering, so a keyword that matches nothing brings up the empty picture.
  frame_->ShowRows(frame_->AnyRowShown());
}

void TemplateWorkWidget::EachListWidgetWithItemAction(const ItemAction& action) {
  frame_->ForEachRow<ItemTemplateWorkListWidget>(action);
}

void TemplateWorkWidget::ChangeItemSearchStatAction(QListWidgetItem* item,
                                                    ItemTemplateWorkListWidget* row) {
  // An item without a row widget keeps its visibility as it was.
  if (row != nullptr) {
    item->setHidden(!WorkListFrame::FileNameMatches(row->GetWorkPath(), keyword_));
  }
}

ItemTemplateWorkListWidget* TemplateWorkWidget::RowOf(QListWidgetItem* item) const {
  return frame_->RowOf<ItemTemplateWorkListWidget>(item);
}

void TemplateWorkWidget::OnItemClicked(QListWidgetItem* item) {
  ItemTemplateWorkListWidget* row = RowOf(item);
  if (row == nullptr) return;
  // Tested at each click, since the file may have gone after the list was loaded. The user then
  // gets a message and no request is sent.
  if (!QFileInfo::exists(row->GetWorkPath())) {
    showTips(QString::fromUtf8("指定工程文件不存在!"), ToastMsg::TOAST_ERROR);
    return;
  }
  emit SlJumpCreation(row->GetWorkPath());
}

}  // namespace cantiva
