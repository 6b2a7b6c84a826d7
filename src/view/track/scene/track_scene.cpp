/*
 * Runs the track canvas: control lanes on top, one row per track below them and a spare row at the
 * end. Mouse input goes to the lanes or to the pattern blocks by height, and the block selection
 * is turned into the track selection kept in TrackState, which the background paints and the piano
 * view follows. File drags are remembered from enter to drop in a few fields that the foreground
 * marker and the final import both read. Row and tick lookups go through RowAt and TickAt, so
 * clicks, menus and drops agree on positions.
 */
#include "view/track/scene/track_scene.h"

#include <QFont>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "models/module/create_module_service.h"
#include "models/module/piano_module_service.h"
#include "models/module/track_module_service.h"
#include "view/canvas/canvas_snapping.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/theme/track_theme.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/lanes/beat_area_op.h"
#include "view/track/lanes/control_area_op.h"
#include "view/track/lanes/control_area_utils.h"
#include "view/track/lanes/mark_area_op.h"
#include "view/track/lanes/tempo_area_op.h"
#include "view/track/lanes/tone_area_op.h"
#include "view/track/scene/track_row_menu.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace theme_track = theme::track;

namespace {

// Material drags carry these properties; files from elsewhere carry none.
constexpr char kMaterialType[] = "type";
constexpr char kMaterialBpm[] = "bpm";
constexpr char kMaterialTitle[] = "title";
// A material of this type is pinned to tick 0, wherever the pointer is.
constexpr char kAccompaniment[] = "beat";
constexpr char kRhythmPattern[] = "flow";

// Without an open song the count is 0, which leaves just the spare row.
int TrackCount() {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  return work ? work->TrackSize() : 0;
}

// The file a drag would import: its first URL, taken only when it names a local file.
QString DraggedFile(const QMimeData& data) {
  if (!data.hasUrls() || data.urls().isEmpty()) return QString();
  const QUrl& first = data.urls().first();
  return first.isLocalFile() ? first.toLocalFile() : QString();
}

// The dot has to come after the last slash: "/a/song.mid" gives "mid", but "/a.b/song" gives an
// empty suffix because its dot belongs to the folder.
QString SuffixOf(const QString& path) {
  const int dot = path.lastIndexOf('.');
  const int slash = path.lastIndexOf('/');
  return dot > slash ? path.mid(dot + 1) : QString();
}

}  // namespace

// The base is built before the state_ member, so the axis is taken from the parameter.
TrackScene::TrackScene(TrackState* state, QObject* parent)
    : CvGraphicsScene(state->scale_x(), parent),
      state_(state),
      control_area_op_(new ControlAreaOp(state, this)) {
  ConnectLanes();
  state_->BindScene(this);
  connect(this, &QGraphicsScene::selectionChanged, this, &TrackScene::UpdateSelectTracks);
  connect(state_, &TrackStateInterface::SnSelectedTrackIndexChanged, this,
          &TrackScene::RefreshSelectedTracks);
  connect(AudioBridge::instance(), &AudioBridge::SnModifyPatternToExpand, this,
          &TrackScene::ExpandWorksDurationWhenNeed);
}

// Insert requests arrive as controller signals, so their senders need not know the lane objects.
void TrackScene::ConnectLanes() {
  connect(state_, &TrackState::SnInsertMark, control_area_op_->mark_op(),
          &MarkAreaOp::InsertNewMark);
  connect(state_, &TrackState::SnInsertTempo, control_area_op_->tempo_op(),
          &TempoAreaOp::InsertNewTempo);
  connect(state_, &TrackState::SnInsertBeat, control_area_op_->beat_op(),
          &BeatAreaOp::InsertNewBeat);
  connect(state_, &TrackState::SnInsertTone, control_area_op_->tone_op(),
          &ToneAreaOp::InsertNewTone);
  connect(state_, &TrackState::SnControlAreaTypeChanged, control_area_op_,
          &ControlAreaOp::RefreshNeedOp);
  // The setting has been written when the area opens or closes; only the layout follows.
  connect(state_, &TrackState::SnOpenControlArea, control_area_op_, &ControlAreaOp::RefreshNeedOp);
  // The View menu's switch ends in the head strip's button, like a click on it.
  connect(TrackModuleService::instance(), &TrackModuleService::SnRefreshControlAreaTrack,
          control_area_op_, [state = state_] { emit state->SnClickControlAreaButton(); });
}

TrackScene::~TrackScene() {
  // Tearing the blocks down must not touch the track selection.
  disconnect(this, &QGraphicsScene::selectionChanged, this, &TrackScene::UpdateSelectTracks);
}

double TrackScene::LaneAreaHeight() const {
  return state_->scale_y() ? state_->scale_y()->control_area_height() : 0;
}

// Cut to whole pixels: a base of 70 at a factor of 1.25 gives 87, not 87.5. Painting and hit
// testing both use this value; mixing in the uncut height would let them drift apart further with
// each row.
int TrackScene::RowHeight() const {
  const TrackScaleYAxis* axis = state_->scale_y();
  return axis ? static_cast<int>(axis->base() * axis->scale_factor()) : 0;
}

// With lanes 100 high and rows of 80, y 270 gives 170 / 80, so row 2. Truncation goes towards
// zero, so y 60 also gives row 0 although it lies in the lanes; callers must test the lane height
// first or clamp the result. A row height of 0 gives row 0 instead of a division by zero.
int TrackScene::RowAt(double scene_y) const {
  const int row_height = RowHeight();
  return row_height > 0 ? static_cast<int>(std::trunc((scene_y - LaneAreaHeight()) / row_height))
                        : 0;
}

int TrackScene::TickAt(double scene_x) const {
  return static_cast<int>(std::trunc(scale_x()->SceneXToTick(scene_x)));
}

// The extra row is the spare one: three tracks with rows of 80 under lanes of 100 make 100 + 4 *
// 80 = 420.
double TrackScene::SceneRectHeightProvider() const {
  return LaneAreaHeight() + (TrackCount() + 1) * RowHeight();
}

// Selected rows are part of the background, which a view may cache, so the cache is dropped before
// the repaint. The empty rectangle asks for the whole scene.
void TrackScene::RefreshSelectedTracks() {
  if (state_->widget() != nullptr) state_->widget()->resetCachedContent();
  update(QRectF());
  state_->clipboard()->RefreshOperateCanUse();
}

// Rebuilds the track selection from the selected blocks, so a row picked earlier by a click on
// empty canvas is lost unless one of its blocks is selected.
void TrackScene::UpdateSelectTracks() {
  state_->ClearSelectedTrack();
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  for (BasePatternItem* item : state_->PatternItems()) {
    if (!item->isSelected()) {
      item->setZValue(0);
      continue;
    }
    // Selected blocks are raised above the others, which sit at 0, so they stay visible where
    // blocks overlap.
    item->setZValue(1.0);
    const int index = work ? work->TrackIndex(item->track()) : -1;
    // Several selected blocks can share a track, which is added once; a block whose track is no
    // longer in the song gives -1 and is skipped.
    if (index >= 0 && !state_->TrackIsSelected(index)) state_->AddSelectedTrack(index);
  }
  // Sent after the loop, when the set is complete, since listeners repaint from it.
  emit state_->SnSelectedTrackIndexChanged();
  SelectPatternToPiano();
}

// The first selected block alone decides what the piano shows. No selection, or a first block that
// is not on a singing track, clears it with two nulls.
void TrackScene::SelectPatternToPiano() {
  if (!state_->send_select_pattern()) return;
  const QList<BasePatternItem*> selected = state_->SelectedPatternItemList();
  const auto sing_track =
      selected.isEmpty() ? nullptr
                         : std::dynamic_pointer_cast<const SingTrack>(selected.first()->track());
  if (sing_track) {
    emit PianoModuleService::instance()->SwitchPattern(
        sing_track, std::dynamic_pointer_cast<const SingPattern>(selected.first()->pattern()));
  } else {
    emit PianoModuleService::instance()->SwitchPattern(nullptr, nullptr);
  }
}

// Only a tick beyond the present end does anything. The new end lies kExpandTicks past that tick,
// so small further extensions need no new resize. The duration is set before the view and the
// piano are told, as both react to the longer song.
void TrackScene::ExpandWorksDurationWhenNeed(int tick) {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work || work->duration() >= tick) return;
  SongSession::instance()->edits().SetDuration(tick + kExpandTicks);
  if (state_->widget() != nullptr) state_->widget()->TryResize();
  emit PianoModuleService::instance()->ExpandWorksDurationWhenNeed();
}

namespace {

bool InLaneArea(const QGraphicsSceneMouseEvent& event) {
  return event.scenePos().y() < ControlAreaUtils::GetControlAreaHeight(false);
}

}  // namespace

// A press in the lanes returns before the base class sees it, so it leaves the block selection
// alone.
void TrackScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (InLaneArea(*event)) {
    control_area_op_->Down(event);
    return;
  }
  CvGraphicsScene::mousePressEvent(event);
  if (event->scenePos().y() < LaneAreaHeight()) return;
  // The base call above has already updated the block selection. If a block is selected, the
  // tracks follow from the blocks; only with none selected does the press pick the row itself. On
  // the spare row nothing is added, so the press just clears the selection.
  if (!selectedItems().isEmpty()) return;
  state_->ClearSelectedTrack();
  const int row = RowAt(event->scenePos().y());
  if (row >= 0 && row < TrackCount()) state_->AddSelectedTrack(row);
  emit state_->SnSelectedTrackIndexChanged();
}

// Lane drags go on when the pointer leaves the lanes, so moves and releases reach them all.
void TrackScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  CvGraphicsScene::mouseMoveEvent(event);
  control_area_op_->Move(event);
}

// Null stands for the lanes, the spare row, anything below it and a missing song alike.
std::shared_ptr<const Track> TrackScene::TrackAtY(double scene_y) const {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work || scene_y < LaneAreaHeight()) return nullptr;
  const int row = RowAt(scene_y);
  return row >= 0 && row < work->TrackSize() ? work->GetTrackByIndex(row) : nullptr;
}

// Shared by the context menu and the double click: nothing under the point, no block selected
// anywhere and playback stopped.
bool TrackScene::OnIdleEmptyCanvas(const QPointF& scene_pos) const {
  return items(scene_pos).isEmpty() && selectedItems().isEmpty() &&
         !AudioControl::instance()->is_playing();
}

void TrackScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  control_area_op_->Up(event);
  CvGraphicsScene::mouseReleaseEvent(event);
  const QPointF point = event->scenePos();
  if (point.y() < LaneAreaHeight()) return;
  if (event->button() != Qt::RightButton || !OnIdleEmptyCanvas(point)) return;
  auto* menu = new CvMenu(nullptr, kMenuDefault);
  // The menu receives the unsnapped tick, while a double click snaps its tick to the grid first.
  FillTrackRowMenu(*menu, *state_, TrackAtY(point.y()), TickAt(point.x()));
  menu->move(event->screenPos());
  menu->show();
}

void TrackScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
  if (InLaneArea(*event)) {
    control_area_op_->DoubleClick(event);
    return;
  }
  CvGraphicsScene::mouseDoubleClickEvent(event);
  const QPointF point = event->scenePos();
  if (point.y() < LaneAreaHeight()) return;
  if (event->button() != Qt::LeftButton || !OnIdleEmptyCanvas(point)) return;
  const int tick = AdsorbTick(scale_x(), TickAt(point.x()), false);
  const std::shared_ptr<const Track> track = TrackAtY(point.y());
  // On the spare row the track is null, so neither branch runs and the double click does nothing.
  if (const auto sing_track = std::dynamic_pointer_cast<const SingTrack>(track)) {
    state_->CreateNewSingPattern(sing_track, tick);
  } else if (const auto audio_track = std::dynamic_pointer_cast<const AudioTrack>(track)) {
    state_->ImportAudioForFileSelectDialog(audio_track, tick);
  }
}

void TrackScene::drawBackground(QPainter* painter, const QRectF& exposed) {
  const int row_height = RowHeight();
  // Saved and restored around the rows, so that their opacity does not carry over into the base
  // background drawn on top of them.
  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(theme_track::kSelectedRow));
  painter->setOpacity(theme_track::kSelectedRowOpacity);
  for (int index = 0; index < TrackCount(); ++index) {
    if (!state_->TrackIsSelected(index)) continue;
    painter->drawRect(QRectF(sceneRect().left(), LaneAreaHeight() + index * row_height,
                             sceneRect().width(), row_height));
  }
  painter->restore();
  CvGraphicsScene::drawBackground(painter, exposed);
}

void TrackScene::drawForeground(QPainter* painter, const QRectF& exposed) {
  CvGraphicsScene::drawForeground(painter, exposed);
  // A project drag gets no marker, since it opens as a whole and has no target row. The lanes are
  // painted last and so cover whatever reaches into their area.
  if (import_type_ == ImportType::kAudio || import_type_ == ImportType::kMidi) {
    DrawDropMarker(painter);
  }
  control_area_op_->Paint(painter, exposed);
}

// With three tracks, row 7 becomes 3, the spare row, and -1 becomes 0. The marker and the drop
// both use this, so the file lands on the row that was marked.
int TrackScene::MarkerRow() const { return std::clamp(drop_row_, 0, TrackCount()); }

void TrackScene::DrawDropMarker(QPainter* painter) {
  const int row = MarkerRow();
  // Each pointer move stores a snapped tick again, so the pin to the start is repeated here and in
  // dropEvent; a drop need not be preceded by a repaint.
  if (beat_) drop_tick_ = 0;
  const double x = scale_x()->TickToSceneX(drop_tick_);
  const double y = LaneAreaHeight() + row * RowHeight();
  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(theme_track::kDropMarker));
  painter->drawRect(QRectF(x, y, theme_track::kDropMarkerWidth, RowHeight()));
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  const std::shared_ptr<const Track> track =
      work && row < work->TrackSize() ? work->GetTrackByIndex(row) : nullptr;
  QFont font = painter->font();
  font.setPointSize(theme_track::kDropLabelPointSize);
  painter->setFont(font);
  painter->setRenderHint(QPainter::TextAntialiasing);
  painter->setPen(QColor(theme_track::kDropMarker));
  painter->drawText(QPointF(std::trunc(x) + theme_track::kDropLabelOffsetX,
                            std::trunc(y) + theme_track::kDropLabelBaseline),
                    DropLabel(track.get(), import_type_, flow_));
  painter->restore();
}

// Stores the row unclamped; readers go through MarkerRow.
void TrackScene::TrackPointer(const QPointF& scene_pos) {
  drop_tick_ = AdsorbTick(scale_x(), TickAt(scene_pos.x()), false);
  drop_row_ = RowAt(scene_pos.y());
}

void TrackScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event) {
  const QMimeData* data = event->mimeData();
  const QString path = data != nullptr ? DraggedFile(*data) : QString();
  const ImportType kind = ImportTypeOfSuffix(SuffixOf(path));
  if (path.isEmpty() || kind == ImportType::kNone) {
    event->ignore();
    return;
  }
  // Later moves, paints and the drop work from these fields and do not read the mime data again.
  // import_type_ also marks a drag in progress: it is set here and returns to kNone on leave or
  // drop.
  drop_file_path_ = path;
  const QString type = data->property(kMaterialType).toString();
  beat_ = type == QLatin1String(kAccompaniment);
  flow_ = type == QLatin1String(kRhythmPattern);
  // A file from outside lacks these properties, and an invalid QVariant converts to 0 and to an
  // empty string, so both flags stay false as well.
  material_bpm_ = data->property(kMaterialBpm).toFloat();
  material_title_ = data->property(kMaterialTitle).toString();
  import_type_ = kind;
  TrackPointer(event->scenePos());
  event->acceptProposedAction();
  update(QRectF());
}

void TrackScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event) {
  if (import_type_ == ImportType::kNone) {
    event->ignore();
    return;
  }
  TrackPointer(event->scenePos());
  update(QRectF());
  event->acceptProposedAction();
}

void TrackScene::dragLeaveEvent(QGraphicsSceneDragDropEvent* event) {
  event->accept();
  // Ends the drag state, so the repaint that follows draws no marker.
  import_type_ = ImportType::kNone;
  update(QRectF());
}

void TrackScene::dropEvent(QGraphicsSceneDragDropEvent* event) {
  // The clamped row is stored first because the track lookup and the permission check depend on
  // it.
  drop_row_ = MarkerRow();
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  const std::shared_ptr<const Track> track =
      work && drop_row_ < work->TrackSize() ? work->GetTrackByIndex(drop_row_) : nullptr;
  if (beat_) drop_tick_ = 0;
  // The check has matched the track's type to the file, so the casts below pass null only when
  // there is no track under the drop.
  if (DropAllowed(track.get(), import_type_, flow_)) {
    if (import_type_ == ImportType::kAudio) {
      state_->HandleAudioImport(drop_file_path_, std::dynamic_pointer_cast<const AudioTrack>(track),
                                drop_tick_, beat_, material_bpm_);
    } else {
      state_->HandleMidiImport(drop_file_path_, std::dynamic_pointer_cast<const SingTrack>(track),
                               drop_tick_, flow_, material_title_);
    }
  }
  if (import_type_ == ImportType::kProject) {
    emit CreateModuleService::instance()->SnOpenDropWorks(drop_file_path_);
  }
  event->acceptProposedAction();
  // Reset last, as the branches above still read it.
  import_type_ = ImportType::kNone;
  update(QRectF());
}

}  // namespace cantiva
