/*
 * Builds the dock, fills its two lists and links their rows to one search box and one player. The
 * constructor lays out the frame and subscribes the presenter; InitView then makes the lists, the
 * switch, the search and the player, and InitData asks for the materials. Answers come back
 * through LoadMaterialBgm and LoadMaterialBeat, which append a widget per record. Rows report by
 * signals, and the dock answers by calling back into them, keeping the current ones in
 * selected_row_ and audition_row_. InitView has to come before an answer, since loading writes
 * into the lists it creates.
 */
#include "view/material/material_lib_widget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "view/common/audition/audition_player.h"
#include "view/common/theme/material_theme.h"
#include "view/common/theme/theme.h"
#include "view/material/item_tab_widget.h"
#include "view/material/material_data_item.h"
#include "view/material/material_lib_presenter.h"
#include "view/material/material_license_widget.h"
#include "view/material/material_texts.h"
#include "view/singer/singer_search_widget.h"

namespace cantiva {

namespace {

namespace metrics = theme::material;

constexpr char kStyle[] = "material_lib";
constexpr char kTitle[] = "素材库";
constexpr char kBgm[] = "伴奏";
constexpr char kBeat[] = "节奏型";
constexpr char kBgmHint[] = "伴奏搜索";
constexpr char kBeatHint[] = "节奏型搜索";
constexpr QMargins kGroundMargins{5, 1, 5, 1};
constexpr QMargins kPanelMargins{1, 1, 1, 3};
// Shared by the title bar and the search bar, so that their contents line up.
constexpr QMargins kBarMargins{metrics::kBarSideMargin, 0, metrics::kBarSideMargin, 0};
constexpr int kSwitchMargin = 1;

// Ids of the two switch buttons in type_group_; idClicked hands them back to choose the list.
enum ListId { kBgmList = 0, kBeatList = 1 };
// Keys of filters_; a further filter needs a key of its own, as inserting under a used one
// replaces the filter there.
enum FilterKey { kItemFilter = 0 };

// The object name is what the style sheet can select the box by, so renaming one means changing
// the sheet as well.
QWidget* MakeBox(const char* name, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(name);
  box->setAttribute(Qt::WA_StyledBackground);
  return box;
}

QRadioButton* MakeSwitchButton(const char* name, QWidget* parent) {
  auto* button = new QRadioButton(parent);
  button->setObjectName(name);
  button->setFixedSize(metrics::kSwitchButtonSize);
  return button;
}

// Puts |widget| on a new last row. The item has to be in the list before setItemWidget can attach
// a widget to it, and it takes its size from the widget's hint because the list does not measure
// row widgets itself. The list then owns both.
void AppendItem(QListWidget* list, QWidget* widget, Qt::ItemFlags flags) {
  auto* item = new QListWidgetItem();
  item->setFlags(flags);
  item->setSizeHint(widget->sizeHint());
  list->addItem(item);
  list->setItemWidget(item, widget);
}

}  // namespace

// The presenter gets this object as its view but no QObject parent, so the destructor deletes it
// by hand.
MaterialLibWidget::MaterialLibWidget(QWidget* parent)
    : QWidget(parent), presenter_(new MaterialLibPresenter(this)) {
  BuildForm();
  presenter_->InitSn();
}

// Deleting the presenter here also drops its hub connection while the lists and rows still exist,
// so no answer can reach a half-destroyed dock.
MaterialLibWidget::~MaterialLibWidget() { delete presenter_; }

void MaterialLibWidget::BuildForm() {
  setObjectName("MaterialLibWidget");
  // A QWidget subclass does not paint a background from the style sheet without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  resize(metrics::kDockInitialSize);
  setMinimumWidth(metrics::kDockMinWidth);
  setMaximumWidth(metrics::kDockMaxWidth);
  auto* root = new QHBoxLayout(this);
  root->setObjectName("horizontalLayout_5");
  root->setContentsMargins(0, 0, 0, 0);
  auto* ground = MakeBox("widget_2", this);
  root->addWidget(ground);
  auto* ground_layout = new QHBoxLayout(ground);
  ground_layout->setContentsMargins(kGroundMargins);
  auto* panel = MakeBox("widget", ground);
  ground_layout->addWidget(panel);
  auto* panel_layout = new QVBoxLayout(panel);
  panel_layout->setContentsMargins(kPanelMargins);
  panel_layout->setSpacing(0);

  auto* title_bar = MakeBox("title_bar", panel);
  title_bar->setFixedHeight(metrics::kTitleBarHeight);
  auto* title_layout = new QHBoxLayout(title_bar);
  title_layout->setContentsMargins(kBarMargins);
  auto* title = new QLabel(tr(kTitle), title_bar);
  title->setObjectName("label");
  title_layout->addWidget(title);
  title_layout->addStretch();
  panel_layout->addWidget(title_bar);

  auto* search_bar = MakeBox("search_container", panel);
  search_bar->setFixedHeight(metrics::kSearchBarHeight);
  auto* search_layout = new QHBoxLayout(search_bar);
  search_layout->setContentsMargins(kBarMargins);
  search_layout->setSpacing(metrics::kSearchSpacing);
  search_widget_ = new SingerSearchWidget(search_bar);
  search_widget_->setObjectName("search_widget");
  search_widget_->setFixedSize(metrics::kSearchBoxSize);
  search_layout->addWidget(search_widget_);
  search_layout->addStretch();
  auto* type_widget = MakeBox("type_widget", search_bar);
  type_widget->setFixedSize(metrics::kSwitchSize);
  auto* type_layout = new QHBoxLayout(type_widget);
  type_layout->setContentsMargins(kSwitchMargin, kSwitchMargin, kSwitchMargin, kSwitchMargin);
  type_layout->setSpacing(0);
  type_bgm_ = MakeSwitchButton("type_bgm", type_widget);
  type_beat_ = MakeSwitchButton("type_beat", type_widget);
  type_layout->addWidget(type_bgm_);
  type_layout->addWidget(type_beat_);
  search_layout->addWidget(type_widget);
  panel_layout->addWidget(search_bar);

  // Stays empty until InitListWidget puts the two lists into list_layout_.
  list_container_ = MakeBox("list_container", panel);
  list_layout_ = new QHBoxLayout(list_container_);
  list_layout_->setContentsMargins(0, 0, 0, 0);
  panel_layout->addWidget(list_container_);
  // Set on the dock itself, so it also reaches the lists and rows that are added later as
  // descendants.
  setStyleSheet(theme::StyleSheet(kStyle, metrics::Palette()));
}

// The lists come first because InitTabItem appends to them; the tab rows have to be in place
// before materials are loaded below them.
void MaterialLibWidget::InitView() {
  InitListWidget();
  InitTypeSwitch();
  InitSearch();
  InitTabItem();
  InitPlayer();
}

void MaterialLibWidget::InitData() { presenter_->GetMaterialData(QString()); }

// Asks for the preferred width but repeats the current height, so the hint never calls for a
// change of height.
QSize MaterialLibWidget::sizeHint() const { return {metrics::kDockHintWidth, height()}; }

// Both lists sit in the same layout. A hidden widget takes no room there, so the visible one fills
// the container. The accompaniments start visible, matching the button InitTypeSwitch checks.
void MaterialLibWidget::InitListWidget() {
  bgm_list_ = new QListWidget(list_container_);
  bgm_list_->setObjectName("bgm_list");
  beat_list_ = new QListWidget(list_container_);
  beat_list_->setObjectName("beat_list");
  list_layout_->addWidget(beat_list_);
  list_layout_->addWidget(bgm_list_);
  beat_list_->hide();
}

void MaterialLibWidget::InitTypeSwitch() {
  type_bgm_->setText(tr(kBgm));
  type_beat_->setText(tr(kBeat));
  type_group_ = new QButtonGroup(this);
  type_group_->setExclusive(true);
  type_group_->addButton(type_bgm_, kBgmList);
  type_group_->addButton(type_beat_, kBeatList);
  type_bgm_->setChecked(true);
  // idClicked follows user clicks and not setChecked, so the starting state is set by hand: the
  // checked button above, the hidden list in InitListWidget and the hint in InitSearch. The search
  // text is left alone, as SearchTextChanged filters both lists, including the hidden one.
  connect(type_group_, &QButtonGroup::idClicked, this, [this](int id) {
    const bool bgm = id == kBgmList;
    search_widget_->SetHintText(bgm ? tr(kBgmHint) : tr(kBeatHint));
    bgm_list_->setVisible(bgm);
    beat_list_->setVisible(!bgm);
  });
}

void MaterialLibWidget::InitSearch() {
  search_widget_->SetHintText(tr(kBgmHint));
  filters_.insert(kItemFilter, &MaterialLibWidget::ItemFilter);
  connect(search_widget_, &SingerSearchWidget::ChangeText, this,
          &MaterialLibWidget::SearchTextChanged);
}

// The tab rows keep an item's default flags, unlike the material rows, which AddRows gives none.
void MaterialLibWidget::InitTabItem() {
  AppendItem(bgm_list_, new ItemTabWidget(true, bgm_list_), QListWidgetItem().flags());
  AppendItem(beat_list_, new ItemTabWidget(false, beat_list_), QListWidgetItem().flags());
}

void MaterialLibWidget::InitPlayer() {
  player_ = AuditionPlayerFactory::instance()->CreatePlayer(this);
  // The player knows nothing of rows: its signals go to whichever row audition_row_ names at that
  // moment, and are dropped while there is none.
  connect(player_, &AuditionPlayer::positionChanged, this, [this](qint64 position) {
    if (audition_row_) {
      audition_row_->SetPlayPos(static_cast<int>(position), static_cast<int>(player_->duration()));
    }
  });
  connect(player_, &AuditionPlayer::endOfMedia, this, [this] {
    if (audition_row_) audition_row_->SetPlayStatus(false);
  });
}

// Adds below what the list already holds, which after InitView is the tab row.
void MaterialLibWidget::LoadMaterialBgm(const QList<std::shared_ptr<MaterialData>>& list) {
  AddRows(bgm_list_, list, true);
  // The attribution stays the last row, even under an empty list.
  AppendItem(bgm_list_, new MaterialLicenseWidget(bgm_list_), QListWidgetItem().flags());
}

void MaterialLibWidget::LoadMaterialBeat(const QList<std::shared_ptr<MaterialData>>& list) {
  AddRows(beat_list_, list, false);
}

void MaterialLibWidget::AddRows(QListWidget* list,
                                const QList<std::shared_ptr<MaterialData>>& records,
                                bool accompaniment) {
  for (const auto& record : records) {
    auto* row = new MaterialDataItem(record, accompaniment, list);
    // Without item flags the list cannot select the row itself; the selection is kept by
    // SelectChanged through selected_row_.
    AppendItem(list, row, Qt::NoItemFlags);
    connect(row, &MaterialDataItem::SelectChanged, this, &MaterialLibWidget::SelectChanged);
    connect(row, &MaterialDataItem::PlayStatus, this, &MaterialLibWidget::PlayStatusChanged);
    connect(row, &MaterialDataItem::PosChanged, this, &MaterialLibWidget::PlayPosChanged);
  }
}

// The text is stored before filtering because ItemFilter reads it from search_text_. The two lists
// are created together, so testing one covers both.
void MaterialLibWidget::SearchTextChanged() {
  search_text_ = search_widget_->GetCurrentText();
  if (!bgm_list_) return;
  FilterList(bgm_list_);
  FilterList(beat_list_);
}

// Shows or hides each material row by the filters in filters_; a row stays only if they all accept
// it. Setting the state both ways brings rows back when the search text gets shorter.
void MaterialLibWidget::FilterList(QListWidget* list) {
  for (int index = 0; index < list->count(); ++index) {
    QListWidgetItem* item = list->item(index);
    // The tab row and the licence row hold other widget types, so the cast gives null and they
    // stay visible whatever the search.
    auto* row = qobject_cast<MaterialDataItem*>(list->itemWidget(item));
    if (!row) continue;
    bool passes = true;
    for (const Filter filter : filters_) {
      if (!(this->*filter)(item, row)) {
        passes = false;
        break;
      }
    }
    item->setHidden(!passes);
  }
}

bool MaterialLibWidget::ItemFilter(QListWidgetItem*, MaterialDataItem* row) {
  return material_texts::MatchesSearch(*row->data(), search_text_);
}

// Keeps one row selected at a time. A repeated report from the selected row changes nothing, and
// before the first selection there is no old row to clear.
void MaterialLibWidget::SelectChanged(MaterialDataItem* row) {
  if (row == selected_row_) return;
  row->SetSelect(true);
  if (selected_row_) selected_row_->SetSelect(false);
  selected_row_ = row;
}

// One player serves the rows of both lists, so starting one ends another. If A is playing and B
// asks to play, A is set to stopped, B to playing, and the player gets B's file. A request from
// the row that is already the audition row skips the first step.
void MaterialLibWidget::PlayStatusChanged(MaterialDataItem* row, bool play, const QString& path) {
  if (play && audition_row_ && audition_row_ != row) audition_row_->SetPlayStatus(false);
  row->SetPlayStatus(play);
  if (play) {
    // The path is a plain file path, not a URL; fromLocalFile adds the file scheme, and a drive
    // letter is not taken for one.
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
  } else {
    player_->stop();
  }
  // Kept after a stop as well, so audition_row_ names the row that last asked, not necessarily one
  // that is playing.
  audition_row_ = row;
}

// Turns the place on the bar into a position: 0.25 of a duration of 200000 gives 50000. Until a
// first row has asked for an audition there is nothing to seek.
void MaterialLibWidget::PlayPosChanged(float fraction) {
  if (!audition_row_) return;
  player_->setPosition(static_cast<qint64>(static_cast<float>(player_->duration()) * fraction));
}

}  // namespace cantiva
