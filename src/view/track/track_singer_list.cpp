/*
 * Keeps one list row per track head in step with the open song, driven by the signals of the
 * shared TrackState. A full sync rebuilds all rows, while the add, remove and move signals touch a
 * single row. Because the lane header takes row 0, a track index becomes a row by adding one, and
 * every slot that gets an index relies on that shift. Scrolling is one-way: the track view's bar
 * sets this list's bar, and wheel events are handed to the scale axis instead of moving the list
 * directly.
 */
#include "view/track/track_singer_list.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>

#include "models/work/user_work_center.h"
#include "view/canvas/scale_y_axes.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/theme/canvas_theme.h"
#include "view/track/head/base_track_head_widget_factory.h"
#include "view/track/head/control_area.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "view/track/track_add_menu.h"
#include "works/bean/work.h"

namespace cantiva {

TrackSingerList::TrackSingerList(TrackState* state, QWidget* parent)
    : QListWidget(parent), state_(state) {
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Scrolling by pixel makes the bar's value a pixel offset, so the track view's value can be
  // copied over unchanged. The hidden bar still holds the range and the value.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The heads end where the track view's rows do, above the overview band, so that both scroll
  // alike.
  setViewportMargins(0, 0, 0, theme::canvas::kOverviewBand);
  InitSn();
}

void TrackSingerList::InitSn() {
  connect(state_, &TrackState::SnSyncTracksToSingerList, this, &TrackSingerList::SyncTracks);
  connect(state_->scale_y(), &TrackScaleYAxis::TrackHeightChanged, this,
          &TrackSingerList::UpdateHeight);
  connect(state_, &TrackState::SnChangeTrackSingerIndex, this, &TrackSingerList::ChangedItemIndex);
  connect(state_, &TrackState::AddSingerToList, this, &TrackSingerList::AddItem);
  connect(state_, &TrackState::RemoveSingerToList, this, &TrackSingerList::RemoveItem);
  // QScrollBar::setValue clamps to this list's own range, so the rows here must add up to enough
  // height for the list to follow the view to its end.
  connect(state_->widget()->ver_bar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QScrollBar::setValue);
}

// An out-of-range row gives a null item, and the cast turns a row widget of another class into
// null, so callers can pass an unchecked row and test only the result.
SingerHeadItem* TrackSingerList::HeadAt(int row) const {
  QListWidgetItem* row_item = item(row);
  return row_item ? qobject_cast<SingerHeadItem*>(itemWidget(row_item)) : nullptr;
}

// The cast drops the fraction: a base of 80 at a factor of 1.26 gives 100.8 and so a row of 100
// pixels.
int TrackSingerList::TrackRowHeight() const {
  const TrackScaleYAxis* axis = state_->scale_y();
  return static_cast<int>(axis->base() * axis->scale_factor());
}

SingerHeadItem* TrackSingerList::MakeHead(const std::shared_ptr<const Track>& track) {
  // Made where the list keeps its row widgets: moving a styled head there afterwards would
  // resolve its style sheet a second time, which made opening a song of many tracks slow.
  SingerHeadItem* head = BaseTrackHeadWidgetFactory::create(track, state_, viewport());
  // The height has to be set before InsertRow, which takes the row's size from the widget as it is
  // then.
  if (head) head->setFixedHeight(TrackRowHeight());
  return head;
}

// The widget must already have its final size, since the size hint is read once here. Without item
// flags the row can't be selected or dragged by the list itself; the row's widget handles its own
// input.
void TrackSingerList::InsertRow(int row, QWidget* widget) {
  auto* row_item = new QListWidgetItem();
  row_item->setFlags(Qt::NoItemFlags);
  row_item->setSizeHint(widget->size());
  insertItem(row, row_item);
  // A widget can be set only on an item that is already in the list, so this follows insertItem.
  // The list then owns both.
  setItemWidget(row_item, widget);
}

void TrackSingerList::AddControlAreaItem() {
  control_area_ = new ControlArea(state_, this);
  InsertRow(count(), control_area_);
}

// Rebuilds from nothing, so it can be called at any time. Without an open song, the lane header
// and the filler are still made.
void TrackSingerList::SyncTracks() {
  clear();
  // Clearing the list also disposes of the old control area, so the pointer is reset before a new
  // one is made.
  control_area_ = nullptr;
  AddControlAreaItem();
  if (const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork()) {
    for (int index = 0; index < work->TrackSize(); ++index) {
      if (SingerHeadItem* head = MakeHead(work->GetTrackByIndex(index))) InsertRow(count(), head);
    }
  }
  auto* filler = new QWidget(this);
  filler->setFixedHeight(TrackRowHeight());
  // Mouse events pass through the filler to the list, so a click there clears the selection and a
  // right click opens the menu.
  filler->setAttribute(Qt::WA_TransparentForMouseEvents);
  InsertRow(count(), filler);
}

// Resizes row 0 alone and keeps its width. The guard covers a height signal that comes before the
// first sync, when there is no row yet.
void TrackSingerList::UpdateHeight() {
  QListWidgetItem* lane_row = item(0);
  if (!lane_row || !control_area_) return;
  lane_row->setSizeHint(
      QSize(control_area_->width(), static_cast<int>(state_->scale_y()->control_area_height())));
}

void TrackSingerList::AddItem(int index, const std::shared_ptr<const Track>& track) {
  // With three tracks the filler is in row 4; adding at index 3 inserts at row 4 and pushes the
  // filler to row 5, so it stays last.
  if (SingerHeadItem* head = MakeHead(track)) InsertRow(index + 1, head);
}

void TrackSingerList::RemoveItem(int index, const std::shared_ptr<const Track>& /*track*/) {
  QListWidgetItem* row_item = item(index + 1);
  if (!row_item) return;
  // Deferred deletion keeps the head alive until the event loop runs again, so a removal started
  // from the head's own handler can finish.
  if (QWidget* head = itemWidget(row_item)) head->deleteLater();
  removeItemWidget(row_item);
  // takeItem gives up ownership of the row, so it is deleted here.
  delete takeItem(index + 1);
}

// Taking an item out of the list drops its row widget, so the move reuses the item with its size
// hint but builds a new head. The track is read from the old head before that one goes.
void TrackSingerList::ChangedItemIndex(int from, int to) {
  SingerHeadItem* old_head = HeadAt(from + 1);
  if (!old_head) return;
  const std::shared_ptr<const Track> track = old_head->track();
  // The old head goes later; detaching it first keeps the list from deleting it now.
  old_head->setParent(nullptr);
  old_head->deleteLater();
  QListWidgetItem* row_item = takeItem(from + 1);
  // The target index counts after the removal. Moving 0 to 2 among three tracks takes row 1 and
  // inserts at row 3, behind the other two heads and before the filler.
  insertItem(to + 1, row_item);
  if (SingerHeadItem* head = MakeHead(track)) setItemWidget(row_item, head);
}

// The base handler is left out on purpose of keeping one scroll source: the list moves only when
// the view's bar does.
void TrackSingerList::wheelEvent(QWheelEvent* event) {
  emit state_->scale_y()->OtherWidgetScrollChanged(event);
}

void TrackSingerList::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  // With nothing selected there is no change to announce, so the signal is skipped.
  if (state_->SelectedTrackCount() == 0) return;
  state_->ClearSelectedTrack();
  emit state_->SnSelectedTrackIndexChanged();
}

void TrackSingerList::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  // Rounding decides at the edge: 30.4 becomes 30 and gets no menu, 30.5 becomes 31 and does.
  if (event->button() == Qt::RightButton && qRound(event->position().y()) >= kMenuMinY) {
    ShowEmptyAreaMenu();
  }
}

void TrackSingerList::ShowEmptyAreaMenu() { CreateHeadsAreaMenu(state_)->popup(QCursor::pos()); }

// The clipboard's focus follows the keyboard focus, set on entry here and reset to none in
// focusOutEvent.
void TrackSingerList::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  state_->clipboard()->SetFocus(TrackClipboard::kFocusTrackHeads);
}

void TrackSingerList::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  state_->clipboard()->SetFocus(TrackClipboard::kFocusNone);
}

}  // namespace cantiva
