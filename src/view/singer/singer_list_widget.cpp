/*
 * Assembles the dock, fills it with one row per singer and keeps two things consistent: which rows
 * are visible and which row is heard. InitView makes the connections, then InitData registers the
 * filters and has the presenter call back LoadSingerListWidget. Tag clicks, the favourites box and
 * the search text each change one input and end in UpdateListWidgetByFilter, which tests every row
 * against all filters. Auditions go through PlayStatusChanged and OnSampleFinished, which share
 * one player and playing_row_.
 */
#include "view/singer/singer_list_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "models/singer/singer_handle.h"
#include "view/common/audition/audition_player.h"
#include "view/common/theme/theme.h"
#include "view/singer/item_singer_list_widget.h"
#include "view/singer/singer_list_widget_presenter.h"
#include "view/singer/singer_search_widget.h"
#include "view/singer/singer_tags.h"
#include "works/bean/ai_singer.h"

namespace cantiva {

namespace {

constexpr int kDockWidth = 258;
constexpr QMargins kGroundMargins{5, 1, 5, 1};
constexpr QMargins kFrameMargins{4, 15, 4, 0};
constexpr int kFrameSpacing = 6;
// What is left of the dock's 258 after the side margins of 5 + 5 on the ground and 4 + 4 on the
// frame.
constexpr int kBarWidth = 240;
constexpr QSize kCollectedBoxSize{26, 26};
constexpr int kListMinHeight = 228;
constexpr int kEmptyLabelMinHeight = 30;
constexpr QMargins kTagMargins{8, 6, 6, 6};
constexpr int kTagSpacing = 5;
constexpr int kTagsPerLine = 6;
constexpr int kTagHeight = 18;
constexpr int kRowSpacing = 6;
// The width plus the list spacing of 6 on either side makes 240, the width of the bar around the
// list.
constexpr QSize kRowSize{228, 64};
// The rap guide's rectangle stands this far around the rap singer's row.
constexpr QMargins kRapGuideMargins{6, 5, 6, 5};
constexpr char kRapSingerId[] = "fdf0e0c3-2b45-4dd3-b3c7-70fdfa55457f";
constexpr char kEmptyCollection[] = "暂未收藏任何歌手";
constexpr char kStyle[] = "singer_list";

// Keys of filters_. QMap walks them in ascending order, so the tag is tested first; the order
// affects only the work done, as a row has to pass all three.
enum FilterKey { kTagFilter = 0, kCollectedFilter = 1, kKeywordFilter = 2 };

QWidget* MakeBar(const char* name, QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(name);
  bar->setFixedWidth(kBarWidth);
  return bar;
}

}  // namespace

SingerListWidget::SingerListWidget(QWidget* parent)
    : QWidget(parent),
      presenter_(new SingerListWidgetPresenter(this)),
      current_tag_(singer_tags::kAll) {
  // Creates the widgets that InitView and InitData rely on. The list stays empty until InitData
  // runs.
  BuildForm();
  presenter_->InitSn();
  InitPlayer();
}

SingerListWidget::~SingerListWidget() { delete presenter_; }

void SingerListWidget::BuildForm() {
  setObjectName("SingerListWidget");
  // A QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  setFixedWidth(kDockWidth);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* ground = new QWidget(this);
  ground->setObjectName("widget");
  ground->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(ground);
  auto* ground_layout = new QVBoxLayout(ground);
  ground_layout->setContentsMargins(kGroundMargins);
  singer_list_frame_ = new QFrame(ground);
  singer_list_frame_->setObjectName("singer_list_frame_");
  // A click on bare parts of the frame takes the keyboard focus, so the search edit can lose it.
  singer_list_frame_->setFocusPolicy(Qt::StrongFocus);
  ground_layout->addWidget(singer_list_frame_);
  auto* stack = new QVBoxLayout(singer_list_frame_);
  stack->setSpacing(kFrameSpacing);
  stack->setContentsMargins(kFrameMargins);

  auto* search_bar = MakeBar("widget_2", singer_list_frame_);
  auto* search_layout = new QHBoxLayout(search_bar);
  search_layout->setContentsMargins(0, 0, 0, 0);
  search_singer_widget_ = new SingerSearchWidget(search_bar);
  search_singer_widget_->setObjectName("search_singer_widget_");
  all_collected_cb_ = new QCheckBox(search_bar);
  all_collected_cb_->setObjectName("all_collected_cb_");
  all_collected_cb_->setFixedSize(kCollectedBoxSize);
  search_layout->addWidget(search_singer_widget_);
  search_layout->addStretch();
  search_layout->addWidget(all_collected_cb_);
  stack->addWidget(search_bar);

  auto* tag_bar = MakeBar("widget_4", singer_list_frame_);
  auto* tag_layout = new QVBoxLayout(tag_bar);
  tag_layout->setContentsMargins(0, 0, 0, 0);
  tag_container_ = new QFrame(tag_bar);
  tag_container_->setObjectName("tag_container");
  tag_layout->addWidget(tag_container_);
  stack->addWidget(tag_bar);

  list_area_ = MakeBar("widget_3", singer_list_frame_);
  list_area_->setMinimumHeight(kListMinHeight);
  auto* list_layout = new QVBoxLayout(list_area_);
  list_layout->setContentsMargins(0, 0, 0, 0);
  empty_collection_lb_ = new QLabel(tr(kEmptyCollection), list_area_);
  empty_collection_lb_->setObjectName("empty_collection_lb_");
  empty_collection_lb_->setMinimumHeight(kEmptyLabelMinHeight);
  empty_collection_lb_->setAlignment(Qt::AlignCenter);
  singer_list_widget_ = new QListWidget(list_area_);
  singer_list_widget_->setObjectName("singer_list_widget_");
  list_layout->addWidget(empty_collection_lb_);
  list_layout->addWidget(singer_list_widget_);
  // The only bar with a stretch factor, so extra dock height goes to the list.
  stack->addWidget(list_area_, 1);
  setStyleSheet(theme::StyleSheet(kStyle));
}

void SingerListWidget::InitPlayer() {
  player_ = AuditionPlayerFactory::instance()->CreatePlayer(this);
  connect(player_, &AuditionPlayer::endOfMedia, this, &SingerListWidget::OnSampleFinished);
  // A sample that cannot be played ends like one that played out, so that its box does not
  // stay checked over silence.
  connect(player_, &AuditionPlayer::errorOccurred, this, &SingerListWidget::OnSampleFinished);
}

// Call once, after construction: a second call would double the connections and run their slots
// twice per signal. The label starts hidden because only a filter run can tell that no favourite
// is left to show.
void SingerListWidget::InitView() {
  empty_collection_lb_->hide();
  InitSn();
}

void SingerListWidget::InitSn() {
  connect(search_singer_widget_, &SingerSearchWidget::ChangeText, this,
          &SingerListWidget::SlTextChanged);
  connect(all_collected_cb_, &QCheckBox::stateChanged, this,
          &SingerListWidget::SlAllCollectedChanged);
  auto* handle = SingerHandle::instance();
  connect(handle, &SingerHandle::SnPreparedSingerAvatarSuccess, this,
          &SingerListWidget::SlPreparedSingerAvatarSuccess);
  connect(handle, &SingerHandle::SnPreparedSingerTrackBgSuccess, this,
          &SingerListWidget::SlPreparedSingerTrackBgSuccess);
}

// The filters are registered before the load, so they are in place as soon as there are rows. With
// filters_ still empty, every row would pass.
void SingerListWidget::InitData() {
  filters_.insert(kTagFilter, &SingerListWidget::ItemTagsFilter);
  filters_.insert(kCollectedFilter, &SingerListWidget::ItemCollectedFilter);
  filters_.insert(kKeywordFilter, &SingerListWidget::ItemKeyWordFilter);
  presenter_->LoadData();
}

// Meant for a single load: rows are added behind those already in the list, and InitTags puts a
// new layout on the tag frame, which can hold only one.
void SingerListWidget::LoadSingerListWidget(const QList<std::shared_ptr<AISinger>>& singers) {
  InitTags(singers);
  singer_list_widget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  singer_list_widget_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  singer_list_widget_->setSelectionMode(QAbstractItemView::NoSelection);
  singer_list_widget_->setSpacing(kRowSpacing);
  rap_row_ = nullptr;
  for (const auto& singer : singers) {
    auto* item = new QListWidgetItem();
    auto* row = new ItemSingerListWidget(singer, this);
    row->InitView();
    // The list takes an item's size from its hint, not from the widget set on it.
    item->setSizeHint(kRowSize);
    singer_list_widget_->addItem(item);
    // The item has to be in the list already. From here on the list's viewport is the row's parent
    // and the list manages its lifetime.
    singer_list_widget_->setItemWidget(item, row);
    connect(row, &ItemSingerListWidget::SnSingerItemCollectStateChange, this,
            &SingerListWidget::SlSingerItemCollectStateChange);
    connect(row, &ItemSingerListWidget::PlayStatus, this, &SingerListWidget::PlayStatusChanged);
    if (singer->getHashId() == QLatin1String(kRapSingerId)) rap_row_ = row;
  }
}

// Both kinds of automatic exclusivity are off, so OnTagClicked alone keeps a single tag lit.
// Button ids are positions in the tag list.
void SingerListWidget::InitTags(const QList<std::shared_ptr<AISinger>>& singers) {
  tag_group_ = new QButtonGroup(this);
  tag_group_->setExclusive(false);
  auto* lines = new QVBoxLayout(tag_container_);
  lines->setContentsMargins(kTagMargins);
  lines->setSpacing(kTagSpacing);
  QHBoxLayout* line = nullptr;
  const QStringList tags = singer_tags::TagBarTexts(singers);
  for (int index = 0; index < tags.size(); ++index) {
    // Index 0 opens the first line, so line is set before its first use. Eight tags give a line of
    // six and a line of two.
    if (index % kTagsPerLine == 0) {
      auto* line_widget = new QWidget(tag_container_);
      line_widget->setObjectName("tag_line");
      line = new QHBoxLayout(line_widget);
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(kTagSpacing);
      line->setAlignment(Qt::AlignLeft);
      lines->addWidget(line_widget);
    }
    const QString text = singer_tags::ButtonText(tags.at(index));
    auto* button = new QRadioButton(text, tag_container_);
    button->setObjectName("tag_button");
    button->setAutoRepeat(false);
    button->setAutoExclusive(false);
    button->setFixedSize(singer_tags::ButtonWidth(text), kTagHeight);
    tag_group_->addButton(button, index);
    line->addWidget(button);
  }
  // The tag list begins with the entry for all singers, so button 0 exists and matches the initial
  // current_tag_.
  tag_group_->button(0)->setChecked(true);
  connect(tag_group_, &QButtonGroup::idClicked, this, &SingerListWidget::OnTagClicked);
}

// current_tag_ changes only if the click leaves its button checked; the other buttons are then
// cleared by hand. Clearing them does not come back here, since idClicked follows clicks and not
// setChecked().
void SingerListWidget::OnTagClicked(int id) {
  auto* clicked = tag_group_->button(id);
  if (clicked->isChecked()) {
    current_tag_ = singer_tags::TagOfButtonText(clicked->text());
    for (auto* button : tag_group_->buttons()) {
      if (button != clicked) button->setChecked(false);
    }
  }
  UpdateListWidgetByFilter();
}

bool SingerListWidget::ItemTagsFilter(QListWidgetItem* /*item*/, ItemSingerListWidget* row) {
  return singer_tags::PassesTag(*row->GetSinger(), current_tag_);
}

bool SingerListWidget::ItemCollectedFilter(QListWidgetItem* /*item*/, ItemSingerListWidget* row) {
  return !all_collected_cb_->isChecked() || row->GetSinger()->isCollected();
}

// An empty keyword passes everyone; otherwise it may stand anywhere in the name, with matching
// case: "li" finds "Feli" but not "Lin".
bool SingerListWidget::ItemKeyWordFilter(QListWidgetItem* /*item*/, ItemSingerListWidget* row) {
  return keyword_.isEmpty() || row->GetSinger()->getName().contains(keyword_, Qt::CaseSensitive);
}

// Hides rows instead of removing them, so their widgets and a running audition survive. A row is
// shown if no filter rejects it, and the first rejection ends its test.
void SingerListWidget::UpdateListWidgetByFilter() {
  bool any_passed = false;
  for (int index = 0; index < singer_list_widget_->count(); ++index) {
    auto* item = singer_list_widget_->item(index);
    auto* row = qobject_cast<ItemSingerListWidget*>(singer_list_widget_->itemWidget(item));
    if (!row) continue;
    bool passed = true;
    for (const Filter filter : std::as_const(filters_)) {
      if (!(this->*filter)(item, row)) {
        passed = false;
        break;
      }
    }
    item->setHidden(!passed);
    any_passed = any_passed || passed;
  }
  // The text speaks of favourites, so it appears only with the favourites box checked, even if the
  // tag or keyword ruled out the last row.
  empty_collection_lb_->setVisible(all_collected_cb_->isChecked() && !any_passed);
}

void SingerListWidget::SlTextChanged() {
  keyword_ = search_singer_widget_->GetCurrentText();
  UpdateListWidgetByFilter();
}

void SingerListWidget::SlAllCollectedChanged(int /*state*/) { UpdateListWidgetByFilter(); }

// Updates the store only. Visibility is not recalculated here, so a row unstarred under the
// favourites box keeps its place until the next filter run.
void SingerListWidget::SlSingerItemCollectStateChange(const QString& singer_id) {
  presenter_->CollectSinger(singer_id);
}

// Walks the rows from the top, hidden ones included. Null for an unknown id, which makes the image
// slots below ignore singers that have no row.
ItemSingerListWidget* SingerListWidget::RowOf(const QString& singer_id) const {
  for (int index = 0; index < singer_list_widget_->count(); ++index) {
    auto* row = qobject_cast<ItemSingerListWidget*>(
        singer_list_widget_->itemWidget(singer_list_widget_->item(index)));
    if (row && row->GetSinger()->getHashId() == singer_id) return row;
  }
  return nullptr;
}

void SingerListWidget::SlPreparedSingerAvatarSuccess(const QString& singer_id) {
  if (auto* row = RowOf(singer_id)) row->UpdateHeadImage();
}

void SingerListWidget::SlPreparedSingerTrackBgSuccess(const QString& singer_id) {
  if (auto* row = RowOf(singer_id)) row->UpdateTrackImage();
}

// With A playing and B checked, A is finished first. Its stop report re-enters this method, stops
// the player and notes A; then the outer call starts B and notes B.
void SingerListWidget::PlayStatusChanged(ItemSingerListWidget* row, bool play) {
  if (playing_row_ && playing_row_ != row) {
    // Finishing the previous row reports its stop through here; the new row comes after.
    ItemSingerListWidget* previous = playing_row_;
    playing_row_ = nullptr;
    previous->PlayFinish();
  }
  // Has to follow the finishing of the previous row, whose nested report would otherwise stop the
  // sample just started.
  if (play) {
    player_->setSource(QUrl(row->GetSinger()->getSampleAudioUrl()));
    player_->play();
  } else {
    player_->stop();
  }
  // Assigned last to overwrite the row that the nested call noted.
  playing_row_ = row;
}

void SingerListWidget::OnSampleFinished() {
  // Nothing to finish if no row is noted or the row has been deleted, which clears the QPointer.
  if (!playing_row_) return;
  // Unchecking the box reports the stop back here, which notes the row as playing again.
  playing_row_->PlayFinish();
  player_->stop();
  // Cleared after PlayFinish, not before, because the report it triggers sets the row again.
  playing_row_ = nullptr;
}

// A row of 228 by 64 at (20, 100) in the window gives (14, 95) with 240 by 74. The null check also
// covers a row deleted since loading, as rap_row_ is a QPointer.
QRect SingerListWidget::GetRapSingerRect() const {
  if (!rap_row_) return {};
  // Taken where the row is now: the dock may have moved or the list scrolled since it loaded.
  const QRect row(rap_row_->mapTo(window(), QPoint(0, 0)), rap_row_->size());
  return row.marginsAdded(kRapGuideMargins);
}

}  // namespace cantiva
