/*
 * Keeps the piano roll in step with the open pattern: a map holds one scene item per note, and
 * items come from a pool and go back to it as patterns change. Opening a pattern first ends work
 * on the old one, then restores the remembered zoom and scroll, and only then places the new
 * items. Changes to either axis re-place the mapped items, while changes to many notes at once are
 * made with the scene's signals blocked, so listeners hear of the selection once. Text editing and
 * selection are dropped when playback state or the tool changes.
 */
#include "view/piano/roll/piano_state.h"

#include <QDebug>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUndoCommand>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "models/hub/model_provider.h"
#include "models/rendering/work_rendering_event.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/log/shell_log.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/midi_input_op.h"
#include "view/piano/roll/note_guide_op.h"
#include "view/piano/roll/note_move_op.h"
#include "view/piano/roll/roll_clip_operations.h"
#include "view/piano/roll/roll_units.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/piano/roll/text_edit_item.h"
#include "view/piano/roll/tone_edit_item.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "view/undo/command/push_composite.h"

namespace cantiva {

namespace {

// The pitch shown at the viewport's middle when a pattern without notes opens.
constexpr double kEmptyPatternCentrePitch = 63.5;

// LoadViewport divides by both spans, so an empty or inverted one must fail here. Ticks 0 to 1920
// with keys 48 to 72 pass; keys 60 to 60 do not, and the pattern then opens with the default view.
bool Usable(const ViewPort& port) {
  return port.left_tick >= 0 && port.right_tick >= 0 && port.low_key >= 0 && port.high_key >= 0 &&
         port.low_key < port.high_key && port.left_tick < port.right_tick &&
         port.low_key <= roll::kHighestPitch && port.high_key <= roll::kHighestPitch;
}

}  // namespace

PianoState::PianoState(QObject* parent) : QObject(parent) {
  // Keys from a MIDI device or the on-screen keyboard sound, and while recording become notes.
  new MidiInputOp(this, this);
  guide_op_ = new NoteGuideOp(this, this);
  // A finished fragment only needs a repaint, see OnRenderingResponse; no item is re-placed for
  // it.
  connect(ModelProvider::instance(), &ModelProvider::SnRepRenderingByWorkRendering, this,
          &PianoState::OnRenderingResponse);
  AudioControl* control = AudioControl::instance();
  // Either signal ends lyric and breath editing and deselects, so no edit begun before the change
  // goes on after it.
  connect(control, &AudioControl::PlayStateChanged, this, [this] { ClearEditState(true); });
  connect(control, &AudioControl::StateChanged, this, [this] { ClearEditState(true); });
  connect(CvClipBoard::instance(), &CvClipBoard::ExcuteOperate, this,
          [this](CvClipBoard::FocusType focus, CvClipBoard::OperateType operate) {
            RunClipOperation(this, focus, operate);
          });
  // Losing the clipboard focus closes the editors but keeps the selection, unlike the two audio
  // signals above.
  connect(CvClipBoard::instance(), &CvClipBoard::FocusChanged, this, [this](int focus) {
    if (focus != CvClipBoard::kFocusPiano) ClearEditState(false);
  });
}

// The clipboard holds a function that captures this controller, so it is replaced by an empty one
// before the controller goes. InitPianoOperate makes move_op_ and registers that function
// together, so a set move_op_ tells that there is something to withdraw.
PianoState::~PianoState() {
  if (move_op_) CvClipBoard::instance()->RegisterTNoteFunc({});
  DeleteItems();
}

void PianoState::BindWidget(PianoWidget* widget) { widget_ = widget; }

void PianoState::BindScale(ScaledXAxis* scale_x, PianoScaleYAxis* scale_y) {
  scale_x_ = scale_x;
  scale_y_ = scale_y;
}

// Stores the scene first because InitPianoOperate, at the end, connects to its selection signal.
// Both axes are connected to here, so they must already be bound.
void PianoState::BindScene(PianoScene* scene) {
  scene_ = scene;
  connect(EditWordManager::instance(), &EditWordManager::EditModeChanged, this, [this] {
    const bool edit_mode = EditWordManager::instance()->isEditMode();
    for (SingNoteItem* item : std::as_const(note_items_)) {
      item->edit_pronunciation()->setVisible(edit_mode);
      // An item may have no tone editor, while the pronunciation editor is used without a check.
      if (item->edit_tone()) item->edit_tone()->setVisible(edit_mode);
      item->RefreshLyric();
    }
  });
  // Item geometry depends on both zoom factors, so each change of scale re-places every mapped
  // item.
  connect(scale_x_, &ScaledXAxis::ScaleChanged, this, &PianoState::UpdateItems);
  connect(scale_y_, &PianoScaleYAxis::ScaleChanged, this, &PianoState::UpdateItems);
  connect(AudioControl::instance(), &AudioControl::StateChanged, this, &PianoState::UpdateItems);
  InitPianoOperate();
}

// Adds the pattern's offset in the song: with real_pos() at 1920, note tick 480 becomes song tick
// 2400, and SceneTickToNote takes 2400 back to 480.
int PianoState::NoteTickToScene(int tick) const {
  return HasPattern() ? tick + pattern_->real_pos() : tick;
}

int PianoState::SceneTickToNote(int tick) const {
  return HasPattern() ? tick - pattern_->real_pos() : 0;
}

// Makes the given pattern the open one; a null pattern closes the roll. The order matters:
// listeners and the lyric editor finish while the old pattern is still in pattern_, and
// SnSwitchPattern goes out once the new items are in place.
void PianoState::SwitchPattern(const std::shared_ptr<const SingTrack>& track,
                               const std::shared_ptr<const SingPattern>& pattern) {
  // Compares the pointers, not the contents: opening the pattern already shown rebuilds nothing
  // and sends no signal. UpdatePattern serves changes within it.
  const bool same = track == track_ && pattern == pattern_;
  if (!same) emit SnLeavingPattern();
  // Typed text belongs to the pattern it was typed in: the editor closes (and commits) while
  // that pattern is still open, before its items go.
  EditWordManager* editor = EditWordManager::instance();
  if (!same && editor->isEditMode()) editor->setIsEditMode(false);
  track_ = track;
  pattern_ = pattern;
  // Without a scene the track and pattern are remembered, but no items are made and
  // SnSwitchPattern is not sent.
  if (same || scene_ == nullptr) return;
  scene_->clearSelection();
  // Ids, not addresses: a reader follows a pattern through the log by them.
  qDebug().noquote().nospace() << CV_LOG_PREFIX("LOG_CAT_CREATE") << "piano state switch pattern: "
                               << (pattern ? pattern->name() : QStringLiteral("none"))
                               << " pattern id: "
                               << (pattern ? pattern->pattern_id().pattern_ptr_id : 0)
                               << " track id: "
                               << (pattern ? pattern->pattern_id().track_id.track_ptr_id : 0);
  if (pattern_) {
    // A note half drawn belongs to the pattern it was drawn in.
    scene_->CancelDrawing();
    // The items go back to the pool, so the notes added below can take them again.
    ReturnNoteItems();
    // The scales first: a zoom re-places every item, and the new items are placed once.
    LoadViewport();
    for (const std::shared_ptr<const Note>& note : pattern_->notes()) AddNoteItem(note, false);
  } else {
    // With no pattern to follow, the pooled items are deleted as well.
    DeleteItems();
  }
  RepaintScene();
  emit SnSwitchPattern();
}

// The null test is needed besides the comparison: with no pattern open, pattern_ is null too and a
// null argument would match it.
void PianoState::UpdatePattern(const std::shared_ptr<const SingPattern>& pattern) {
  if (pattern == nullptr || pattern != pattern_) return;
  UpdateItems();
  RepaintScene();
}

void PianoState::AddNoteItem(const std::shared_ptr<const Note>& note, bool select) {
  // A second item for the same note would replace the first in the map and leave it in the scene
  // with nothing to remove it by, so a repeated note is ignored, |select| included.
  if (scene_ == nullptr || note_items_.contains(note)) return;
  SingNoteItem* item = item_pool_.Take(*scene_, note);
  note_items_.insert(note, item);
  item->SyncGeometry();
  if (select) item->setSelected(true);
}

void PianoState::RemoveNoteItem(const std::shared_ptr<const Note>& note) {
  // take() drops the map entry and yields null for a note that has no item, so removing a note
  // twice does no harm.
  SingNoteItem* item = note_items_.take(note);
  if (item == nullptr) return;
  item_pool_.Give(item);
}

void PianoState::ReturnNoteItems() {
  for (SingNoteItem* item : std::as_const(note_items_)) item_pool_.Give(item);
  note_items_.clear();
}

void PianoState::DeleteItems() {
  // The map and the pool let go of their pointers before the scene deletes the items, so neither
  // is left with a pointer to a deleted item.
  note_items_.clear();
  item_pool_.Forget();
  if (scene_) scene_->ClearItems();
}

void PianoState::AddNoteItems(const QList<std::shared_ptr<const Note>>& notes, bool select) {
  if (scene_ == nullptr) return;
  {
    // One note at a time the scene would tell of every selected note, and each listener reads
    // the whole selection again.
    const QSignalBlocker quiet(scene_.data());
    for (const std::shared_ptr<const Note>& note : notes) AddNoteItem(note, select);
  }
  // Sent by hand, and outside the block above, since the blocker would swallow it. It goes out
  // whenever selection was asked for and the list is not empty, even if every note already had its
  // item.
  if (select && !notes.isEmpty()) emit scene_->selectionChanged();
}

void PianoState::RemoveNoteItems(const QList<std::shared_ptr<const Note>>& notes) {
  if (scene_ == nullptr) return;
  bool deselected = false;
  {
    const QSignalBlocker quiet(scene_.data());
    for (const std::shared_ptr<const Note>& note : notes) {
      const SingNoteItem* item = NoteItemOf(note);
      // The selection is read before the item is removed, because afterwards the note can no
      // longer be looked up. Removing only unselected notes sends no signal.
      deselected = deselected || (item && item->isSelected());
      RemoveNoteItem(note);
    }
  }
  if (deselected) emit scene_->selectionChanged();
}

// Visits the mapped items only and signals just when at least one was not yet selected, so
// repeating the call is silent.
void PianoState::SelectAllNoteItems() {
  if (scene_ == nullptr) return;
  bool selected = false;
  {
    const QSignalBlocker quiet(scene_.data());
    for (SingNoteItem* item : std::as_const(note_items_)) {
      if (item->isSelected()) continue;
      item->setSelected(true);
      selected = true;
    }
  }
  if (selected) emit scene_->selectionChanged();
}

void PianoState::SyncNoteGeometryToItem(const std::shared_ptr<const Note>& note) {
  SingNoteItem* item = NoteItemOf(note);
  // A note without an item is skipped, so callers may pass any note.
  if (item == nullptr) return;
  item->SyncGeometry();
  item->RefreshLyric();
}

SingNoteItem* PianoState::NoteItemOf(const std::shared_ptr<const Note>& note) const {
  return note_items_.value(note, nullptr);
}

void PianoState::UpdateItems() const {
  for (SingNoteItem* item : note_items_) item->SyncGeometry();
}

QList<SingNoteItem*> PianoState::OrderNoteItems() const {
  // Each position is read once: a comparison that asked the items would copy two shared
  // pointers, some 40,000 times over 2,000 notes.
  std::vector<std::pair<int, SingNoteItem*>> by_position;
  by_position.reserve(note_items_.size());
  for (SingNoteItem* item : note_items_) by_position.emplace_back(item->note()->pos(), item);
  // Only positions are compared, so the order of notes that start at the same tick is not defined.
  std::sort(by_position.begin(), by_position.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<SingNoteItem*> items;
  items.reserve(by_position.size());
  for (const auto& entry : by_position) items.append(entry.second);
  return items;
}

QList<SingNoteItem*> PianoState::OrderSelectedNoteItems() const {
  QList<SingNoteItem*> items = OrderNoteItems();
  // Filtering after the sort keeps the items in ascending position, which CommitNotePreviews
  // relies on to find the first and last note.
  items.removeIf([](const SingNoteItem* item) { return !item->isSelected(); });
  return items;
}

bool PianoState::HasSelectedNoteItem() const {
  return std::any_of(note_items_.cbegin(), note_items_.cend(),
                     [](const SingNoteItem* item) { return item->isSelected(); });
}

// The order is the scene's, not that of the notes; OrderSelectedNoteItems gives them by position.
// The cast leaves out selected items of other kinds.
QList<NoteItemInterface*> PianoState::SelectedNoteItems() const {
  QList<NoteItemInterface*> items;
  if (scene_ == nullptr) return items;
  for (QGraphicsItem* item : scene_->selectedItems()) {
    if (auto* note_item = dynamic_cast<SingNoteItem*>(item)) items.append(note_item);
  }
  return items;
}

// The signal goes out even when the value stays the same. PianoWidget answers it by clearing the
// edit state and setting the drag mode and cursor anew, so it deselects the notes.
void PianoState::set_draw_pitch(bool draw_pitch) {
  draw_pitch_ = draw_pitch;
  emit SnPianoToolChanged();
}

void PianoState::set_draw_phone(bool draw_phone) {
  draw_phone_ = draw_phone;
  emit SnPianoToolChanged();
}

void PianoState::set_overly_vibrato(bool overly_vibrato) {
  overly_vibrato_ = overly_vibrato;
  RepaintScene();
}

void PianoState::AddParams() {
  // The count changes before the signals, so a listener that asks for it reads the new number.
  ++params_widget_count_;
  emit SnAddNewParamsWidget();
  emit SnParamsWidgetChanged();
}

void PianoState::RemoveParams(QWidget* widget) {
  --params_widget_count_;
  emit SnRemoveParamsWidget(widget);
  emit SnParamsWidgetChanged();
}

void PianoState::ShowOrHideParamsArwa(bool show) {
  params_area_is_show_ = show;
  // Opening the area with no editor in it makes the first one: the count goes from 0 to 1 and the
  // editor is announced before SnOpenParamsArea. Hiding leaves the count alone, so a later opening
  // finds the same editors.
  if (show && params_widget_count_ == 0) {
    params_widget_count_ = 1;
    emit SnAddNewParamsWidget();
    emit SnParamsWidgetChanged();
  }
  emit SnOpenParamsArea(show);
  emit SnParamsWidgetChanged();
}

// Restores the remembered tick and key range by working out the zoom that fits it to the viewport,
// then scrolling its left and top edges into place. Each zoom is set before its alignment, since
// the alignment depends on the current scale.
void PianoState::LoadViewport() {
  if (!HasPattern() || widget_ == nullptr) return;
  // Aligning scrolls the view, which saves the view port again: read it whole first.
  const ViewPort port = pattern_->view_port();
  const QSize size = widget_->viewport()->size();
  if (Usable(port)) {
    // An empty viewport gives no factor; the current ones stay.
    if (size.isEmpty()) return;
    // Pixels per tick divided by the pixels per tick at factor 1: 1920 ticks across 960 pixels
    // need 0.5, so a base of 0.25 gives factor 2. The key axis works the same way with pixels per
    // row.
    scale_x_->set_scale_factor(size.width() / double(std::abs(port.right_tick - port.left_tick)) /
                               scale_x_->base());
    widget_->AlignTickToX(port.left_tick, 0);
    scale_y_->set_scale_factor(size.height() / scale_y_->base() / (port.high_key - port.low_key));
    widget_->AlignPitchToY(port.high_key, 0);
    return;
  }
  // No usable range is stored: show natural zoom, with the start of the pattern's played part at
  // the left edge.
  scale_x_->set_scale_factor(1.0);
  scale_y_->set_scale_factor(1.0);
  widget_->AlignTickToX(pattern_->real_pos() + pattern_->play_pos(), 0);
  double centre = kEmptyPatternCentrePitch;
  const auto& notes = pattern_->notes();
  // On an empty list minmax_element returns end iterators, which must not be read, so the preset
  // centre stays.
  if (!notes.isEmpty()) {
    const auto [low, high] =
        std::minmax_element(notes.begin(), notes.end(),
                            [](const auto& a, const auto& b) { return a->pitch() < b->pitch(); });
    const int l = (*low)->pitch();
    const int h = (*high)->pitch();
    // The middle between the lowest and highest pitch, not their average over all notes: 60 and 67
    // give 63.5, cut to 63.
    centre = std::trunc(l + (h - l) * 0.5);
  }
  widget_->AlignPitchToY(centre, size.height() * 0.5);
}

// The inverse of LoadViewport: reads the visible edges from the scroll position and zoom.
// PianoWidget calls it at each scroll.
void PianoState::SaveViewport() {
  if (!HasPattern() || widget_ == nullptr) return;
  const QSize size = widget_->viewport()->size();
  // An empty viewport shows nothing worth remembering; the stored view stays.
  if (size.isEmpty()) return;
  const double tick_width = scale_x_->base() * scale_x_->scale_factor();
  const double row_height = roll::RowHeight(*scale_y_);
  const double start = widget_->mapToSceneForX(0) / tick_width;
  const double end = widget_->mapToSceneForX(size.width() - 1) / tick_width;
  // Rows count downwards from the top while pitches rise, hence the subtraction. With 128 rows of
  // 20 pixels, a top edge at scene y 1120 is row 56, so the high key is 72.
  const double low = roll::kPitchCount - widget_->mapToSceneForY(size.height() - 1) / row_height;
  const double high = roll::kPitchCount - widget_->mapToSceneForY(0) / row_height;
  // Ticks are cut to whole numbers, but keys keep their fraction, so a view that starts partway
  // down a row is remembered that way.
  SongSession::instance()->edits().RememberViewPort(
      pattern_, ViewPort{static_cast<int>(start), static_cast<int>(end), low, high});
}

// Closes the lyric editor first, while the selection is still there, and sends SnClearState last,
// when the breath note and selection are already reset. The signal goes out even if nothing was
// being edited.
void PianoState::ClearEditState(bool clear_selection) {
  EditWordManager* editor = EditWordManager::instance();
  if (editor->isEditMode()) editor->setIsEditMode(false);
  sp_note_.reset();
  if (clear_selection && scene_) scene_->clearSelection();
  emit SnClearState();
}

void PianoState::OnRenderingResponse(const WorkRenderingResponseEvent& event) {
  // Other kinds of response leave the picture as it is.
  if (event.getType() != WorkRenderingResponseEvent::ParameterFragmentDone) return;
  if (widget_) widget_->viewport()->update();
}

void PianoState::RepaintScene() const {
  if (scene_) scene_->update();
}

void PianoState::StartNoteGuide() { guide_op_->StartGuide(); }

void PianoState::InsertGuideNote() { guide_op_->InsertGuideNote(); }

void PianoState::NoteGuideShowEditLyric() {
  SingNoteItem* item = NoteItemOf(guide_op_->guide_op_note());
  // The tutorial's note may not be inserted yet or its item may be gone; edit mode then stays off.
  if (item == nullptr) return;
  EditWordManager* editor = EditWordManager::instance();
  editor->setIsEditMode(true);
  editor->SetEditItem(item->edit_lyric());
  item->UpdatePosition();
}

}  // namespace cantiva
