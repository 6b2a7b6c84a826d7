/*
 * Mirrors the open song into the graphics scene and turns requests for new tracks into undo
 * commands. A rebuild reads the work from the song session, goes through its tracks to their
 * patterns, and ends in SyncPatternToScene, which makes or deletes one block and updates the id
 * table that the look-ups depend on. The scene owns the blocks, so the table has to be emptied or
 * trimmed in step with it. The axes must be bound before the scene, because binding the scene
 * connects their signals and registers the predicates that answer for the clipboard and the
 * transport.
 */
#include "view/track/scene/track_state.h"

#include <QGraphicsScene>
#include <QUndoCommand>

#include "models/hub/model_provider.h"
#include "models/module/piano_module_service.h"
#include "models/rendering/work_rendering_event.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/toast/cv_toast.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_session.h"
#include "view/track/item/audio_pattern_item.h"
#include "view/track/item/sing_pattern_item.h"
#include "view/track/scene/track_clipboard_adapter.h"
#include "view/track/scene/track_scene.h"
#include "view/track/scene/track_widget.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "view/undo/command/push_composite.h"
#include "view/undo/command/track_changed_cmd.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_center.h"
#include "works/bean/singer_metadata.h"
#include "works/bean/temp_work_center.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// Every work draws its next track colour from this one palette counter.
constexpr int kSharedPaletteKey = -1;

// With no song open the count is 0, so limit checks pass and loops over the rows do nothing.
int TrackCount() {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  return work ? work->TrackSize() : 0;
}

bool IsSingTrack(const Track& track) { return track.type() == static_cast<int>(TrackType::kSing); }

}  // namespace

// Exactly one source supplies the clipboard: the caller's, or an adapter made and owned here. The
// second initializer reads shared_clipboard_, so that member must stay declared before clipboard_
// in the class.
TrackState::TrackState(TrackClipboard* clipboard, QObject* parent)
    : TrackStateInterface(parent),
      shared_clipboard_(clipboard != nullptr ? nullptr
                                             : std::make_unique<TrackClipboardAdapter>(
                                                   CvClipBoard::instance(), this)),
      clipboard_(clipboard != nullptr ? clipboard : shared_clipboard_.get()) {
  ConnectTransportImports();
  connect(ModelProvider::instance(), &ModelProvider::SnRepRenderingByWorkRendering, this,
          &TrackState::RepaintOnSingingDone);
}

// A scene that died earlier has already run ReleaseScene through its destroyed signal, and the
// QPointer is null by then. If it is still alive, the predicates that capture this controller must
// be withdrawn here.
TrackState::~TrackState() {
  if (scene_ != nullptr) ReleaseScene();
}

void TrackState::ReleaseScene() {
  // The pointers are dropped without being followed: when the scene's destroyed signal arrives,
  // the scene has already deleted its items.
  items_.clear();
  clipboard_->RegisterPatternFunc({});
  clipboard_->RegisterTrackFunc({});
  // The transport keeps its predicate beyond this controller; an empty one declines.
  AudioControl::instance()->RegisterTrackFunc({});
}

void TrackState::BindWidget(TrackWidget* widget) { widget_ = widget; }

TrackWidget* TrackState::widget() const { return widget_.data(); }

TrackScene* TrackState::track_scene() const { return scene_.data(); }

// Needs a bound scene; there is no fallback row.
int TrackState::RowAt(double scene_y) const { return scene_->RowAt(scene_y); }

// Both axes are held as plain pointers, unlike the view and the scene, so they must outlive their
// use here.
void TrackState::BindScale(ScaledXAxis* scale_x, TrackScaleYAxis* scale_y) {
  scale_x_ = scale_x;
  scale_y_ = scale_y;
}

// Call this after BindScale: ConnectScene hooks up the axes stored at this moment, and axes bound
// later would not move the blocks.
void TrackState::BindScene(TrackScene* scene) {
  scene_ = scene;
  connect(scene, &QObject::destroyed, this, &TrackState::ReleaseScene);
  ConnectScene();
  clipboard_->RegisterPatternFunc([this] { return !scene_->selectedItems().isEmpty(); });
  // Walks the song's rows instead of testing whether the selection list is empty, so a stale index
  // does not count. With three tracks and only index 3 selected, rows 0 to 2 are checked and the
  // answer is false.
  clipboard_->RegisterTrackFunc([this] {
    for (int index = 0; index < TrackCount(); ++index) {
      if (TrackIsSelected(index)) return true;
    }
    return false;
  });
  AudioControl::instance()->RegisterTrackFunc([this] { return RecordTrackChosen(); });
}

void TrackState::ConnectScene() {
  connect(AudioBridge::instance(), &AudioBridge::RefreshAudioPatternResult, this,
          [this](const std::shared_ptr<const Pattern>& pattern) {
            if (BasePatternItem* item = GetPatternItemByPattern(pattern)) item->SyncGeometry();
          });
  connect(scale_x_, &BaseScale::ScaleChanged, this, &TrackState::UpdateItems);
  connect(scale_y_, &BaseScale::ScaleChanged, this, &TrackState::UpdateItems);
  // A new row height moves the blocks and changes the scene's extent, so both are refreshed before
  // the view. Resetting the cached content makes the view draw its background again instead of
  // reusing rows of the old height.
  connect(scale_y_, &TrackScaleYAxis::TrackHeightChanged, this, [this] {
    UpdateItems();
    if (scene_ != nullptr) scene_->SyncSceneRect();
    if (widget_ == nullptr) return;
    widget_->resetCachedContent();
    widget_->viewport()->update();
  });
}

QGraphicsScene* TrackState::scene() const { return scene_.data(); }

// More than a query: a true answer also sets the track that MIDI recording goes to. Rows are tried
// from the top, not in the order they were selected, so if singing rows 4 and 1 were picked in
// that order, row 1 wins. A false answer leaves the earlier record track in place.
bool TrackState::RecordTrackChosen() const {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return false;
  for (int index = 0; index < work->TrackSize(); ++index) {
    const std::shared_ptr<const Track> track = work->GetTrackByIndex(index);
    if (TrackIsSelected(index) && IsSingTrack(*track)) {
      AudioControl::instance()->set_midi_record_track(track);
      return true;
    }
  }
  return false;
}

void TrackState::RepaintOnSingingDone(const WorkRenderingResponseEvent& event) {
  if (event.getType() == WorkRenderingResponseEvent::SingingFragmentDone && scene_ != nullptr) {
    // A null rectangle asks Qt to repaint the whole scene, so the finished fragment need not be
    // matched to a block.
    scene_->update(QRectF());
  }
}

// ---- Pattern blocks -------------------------------------------------------------------

BasePatternItem* TrackState::GetPatternItemByPattern(
    const std::shared_ptr<const Pattern>& pattern) const {
  if (!pattern) return nullptr;
  const auto found = items_.find(pattern->id());
  return found == items_.end() ? nullptr : found->second;
}

QList<BasePatternItem*> TrackState::PatternItems() const {
  QList<BasePatternItem*> items;
  for (const auto& [id, item] : items_) items.append(item);
  return items;
}

QList<BasePatternItem*> TrackState::SelectedPatternItemList() const {
  QList<BasePatternItem*> items;
  for (const auto& [id, item] : items_) {
    if (item->isSelected()) items.append(item);
  }
  return items;
}

QList<PatternItemInterface*> TrackState::SelectedPatternItems() const {
  QList<PatternItemInterface*> items;
  for (BasePatternItem* item : SelectedPatternItemList()) items.append(item);
  return items;
}

// Asks the scene instead of items_, which is sorted by pattern id and knows nothing of stacking.
// The cast skips scene items that are not pattern blocks.
QList<BasePatternItem*> TrackState::SelectedItemsInStackingOrder() const {
  QList<BasePatternItem*> items;
  if (scene_ == nullptr) return items;
  for (QGraphicsItem* item : scene_->items(Qt::DescendingOrder)) {
    auto* block = dynamic_cast<BasePatternItem*>(item);
    if (block != nullptr && block->isSelected()) items.append(block);
  }
  return items;
}

void TrackState::UpdateItems() {
  for (const auto& [id, item] : items_) item->SyncGeometry();
}

// All blocks receive the same command, so their changes are gathered into one step. That command
// is handed to PushComposite here in both cases, a given parent included.
void TrackState::CommitPatternPreviews(bool label, QUndoCommand* parent) {
  QUndoCommand* command = parent != nullptr ? parent : new QUndoCommand();
  if (scene_ != nullptr) {
    for (QGraphicsItem* item : scene_->items(Qt::DescendingOrder)) {
      if (auto* block = dynamic_cast<BasePatternItem*>(item)) block->CommitPreview(label, command);
    }
  }
  PushComposite(command);
}

void TrackState::SwitchSelectedPattern(const std::shared_ptr<const Pattern>& pattern) {
  BasePatternItem* item = GetPatternItemByPattern(pattern);
  if (item == nullptr) return;
  // The flag must be down across both calls, because clearing and setting a selection can each
  // emit the scene's selection signal at once. Afterwards it is true whatever it was before; a
  // pattern without a block leaves it untouched.
  send_select_pattern_ = false;
  scene_->clearSelection();
  item->setSelected(true);
  send_select_pattern_ = true;
}

void TrackState::ExpandWorksDurationWhenNeed(int tick) {
  if (scene_ != nullptr) scene_->ExpandWorksDurationWhenNeed(tick);
}

// ---- Track creation -------------------------------------------------------------------

bool TrackState::AddNewSingTrack(bool rap, const QString& singer_id) {
  // The test comes before the new track is made: with 29 tracks the thirtieth is still added, with
  // 30 the request is refused.
  if (TrackCount() >= kMaxTracks) {
    CvToast::instance()->showTips(ToastMsg::TOAST_INFO, tr("达到轨道上限，无法继续添加"));
    return false;
  }
  CreateNewSingTrack(rap, singer_id, nullptr, -1);
  return true;
}

bool TrackState::AddNewAudioTrack() {
  if (TrackCount() >= kMaxTracks) {
    CvToast::instance()->showTips(ToastMsg::TOAST_INFO, tr("达到轨道上限，无法继续添加"));
    return false;
  }
  CreateNewAudioTrack(nullptr, -1);
  return true;
}

std::shared_ptr<SingTrack> TrackState::CreateNewSingTrack(bool rap, const QString& singer_id,
                                                          QUndoCommand* parent, int index) {
  // The default follows the requested kind and serves twice: as the singer to look up when none is
  // named, and as the track's singer when the look-up fails. An unknown id is therefore not stored
  // on the track.
  const QString default_id = rap ? kDefaultRapSingerId : kDefaultSingerId;
  const QString lookup_id = singer_id.isEmpty() ? default_id : singer_id;
  const std::shared_ptr<AISinger> singer = SingerCenter::instance()->GetSingerById(lookup_id);
  QString color = TempWorkCenter::instance()->GetWorkNxtColor(kSharedPaletteKey);
  bool rap_track = rap;
  QString track_singer = default_id;
  QString name = tr("未命名");
  if (singer) {
    // A singer with a single ability overrides the request: asking for a singing track with a
    // rap-only singer gives a rap track. A singer who can do both leaves the request as it was.
    if (singer->isRap() && !singer->isSing()) rap_track = true;
    if (singer->isSing() && !singer->isRap()) rap_track = false;
    const std::shared_ptr<SingerMetadata>& metadata = singer->getMetadataPtr();
    if (metadata && !metadata->getTrackColor().isEmpty()) color = metadata->getTrackColor();
    track_singer = singer->getHashId();
    name = singer->getName();
  }
  auto track = std::make_shared<SingTrack>(color, track_singer);
  track->set_rap_track(rap_track);
  track->set_name(name);
  if (parent == nullptr) {
    // The pattern runs from tick 0 for 21120 ticks, which is 44 quarter notes at 480 ticks each.
    auto pattern = std::make_shared<SingPattern>(0, kNewPatternTicks);
    if (rap_track) pattern->set_rap_type(kRapPatternType);
    track->AddPattern(pattern);
  }
  PushOrKeep(track, parent, index);
  return track;
}

// Unlike a lone singing track, an audio track starts without a pattern even when it is pushed at
// once.
std::shared_ptr<Track> TrackState::CreateNewAudioTrack(QUndoCommand* parent, int index) {
  auto track = std::make_shared<AudioTrack>();
  track->set_name(tr("音频轨"));
  return PushOrKeep(track, parent, index);
}

std::shared_ptr<Track> TrackState::PushOrKeep(const std::shared_ptr<Track>& track,
                                              QUndoCommand* parent, int index) {
  auto* command = new TrackChangedCmd(track, parent);
  // A negative index is resolved now, not when the command runs: with four tracks, -1 becomes 4,
  // the row just after the last.
  command->SetData(false, index < 0 ? TrackCount() : index);
  // With a parent, the QUndoCommand constructor has already made the command its child, so pushing
  // it here as well would give it two owners.
  if (parent == nullptr) SongSession::instance()->Push(command);
  return track;
}

// ---- Scene synchronisation ------------------------------------------------------------

void TrackState::SyncAllTrackToScene(bool reset_view) {
  // The table is emptied first because clear() deletes the blocks; a look-up made during the
  // clearing then finds nothing instead of a freed block.
  items_.clear();
  if (scene_ != nullptr) scene_->clear();
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (work) {
    for (int index = 0; index < work->TrackSize(); ++index) {
      SyncTrackToScene(work->GetTrackByIndex(index), false);
    }
  }
  if (reset_view) {
    // The zoom is reset before the alignment, so tick 0 is placed at the final scale.
    if (scale_x_ != nullptr) scale_x_->set_scale_factor(1.0);
    if (widget_ != nullptr) widget_->AlignTickToX(0, 0);
    emit SnSyncTracksToSingerList();
    // Ascending order puts the bottom of the stack first. Only that one item is considered: if it
    // is not a block, or its track is not a singing track, nothing is selected and the piano roll
    // is not switched.
    const QList<QGraphicsItem*> stacked =
        scene_ != nullptr ? scene_->items(Qt::AscendingOrder) : QList<QGraphicsItem*>();
    auto* first = stacked.isEmpty() ? nullptr : dynamic_cast<BasePatternItem*>(stacked.first());
    const auto sing_track =
        first ? std::dynamic_pointer_cast<const SingTrack>(first->track()) : nullptr;
    if (sing_track) {
      first->setSelected(true);
      emit PianoModuleService::instance()->SwitchPattern(
          sing_track, std::dynamic_pointer_cast<const SingPattern>(first->pattern()));
    }
  }
  if (widget_ != nullptr) widget_->TryResize();
}

// A track that is not a PatternTrack contributes no blocks, but the view is still asked to resize.
void TrackState::SyncTrackToScene(const std::shared_ptr<const Track>& track, bool remove) {
  const auto holder = std::dynamic_pointer_cast<const PatternTrack>(track);
  if (holder) {
    for (const std::shared_ptr<const Pattern>& pattern : holder->patterns()) {
      SyncPatternToScene(track, pattern, remove, false);
    }
  }
  if (widget_ != nullptr) widget_->TryResize();
}

void TrackState::SyncPatternToScene(const std::shared_ptr<const Track>& track,
                                    const std::shared_ptr<const Pattern>& pattern, bool remove,
                                    bool select) {
  if (scene_ == nullptr || !pattern) return;
  if (remove) {
    if (BasePatternItem* item = GetPatternItemByPattern(pattern)) {
      // Deselecting comes first, so reactions to the selection change still find the block in the
      // scene and the table. removeItem then passes ownership back to this code, which is why the
      // block is deleted here, after its table entry is gone.
      item->setSelected(false);
      scene_->removeItem(item);
      items_.erase(pattern->id());
      delete item;
    }
  } else {
    auto holder = std::dynamic_pointer_cast<const PatternTrack>(track);
    BasePatternItem* item = nullptr;
    if (pattern->type() == static_cast<int>(PatternType::kSing)) {
      item = new SingPatternItem(this, holder, pattern, nullptr);
    } else {
      item = new AudioPatternItem(this, holder, pattern, nullptr);
    }
    // The table holds one block per id, and this assignment does not delete an earlier one, so a
    // pattern must be removed before it is added again.
    items_[pattern->id()] = item;
    pattern->set_dirty(true);
    scene_->addItem(item);
    item->SyncGeometry();
    // Selecting comes last, so whoever reacts finds the block in the table, in the scene and with
    // its geometry set.
    if (select) item->setSelected(true);
  }
  scene_->update(QRectF());
}

// Without a block nothing happens, not even the note marking. An audio pattern stops after its
// geometry; a singing pattern has its notes marked before the signal goes out, so the receivers
// see the marked state.
void TrackState::SyncGeometryToPatternItem(const std::shared_ptr<const Pattern>& pattern) {
  BasePatternItem* item = GetPatternItemByPattern(pattern);
  if (item == nullptr) return;
  item->SyncGeometry();
  const auto sing = std::dynamic_pointer_cast<const SingPattern>(pattern);
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!sing || !work) return;
  work->MarkNotes(sing);
  emit PianoModuleService::instance()->UpdatePattern(sing);
}

}  // namespace cantiva
