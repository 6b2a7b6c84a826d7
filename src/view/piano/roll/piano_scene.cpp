/*
 * Draws the note grid and turns mouse input into pitch edits, lyric edits or new notes. A press
 * inside the pattern in pitch mode goes to a consonant drag or to PitchLineEditor; other presses
 * go to the lyric editor while it is active, else to the items, and a pen press on empty space
 * starts a note. That note is a preview held in drawn_note_ and drawn_item_ until the release
 * replaces it with an undoable command. Rows and other patterns' notes are painted behind the
 * items, the pitch line and shading in front.
 */
#include "view/piano/roll/piano_scene.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "models/telemetry/sensor_center.h"
#include "models/work/user_work_center.h"
#include "view/canvas/canvas_snapping.h"
#include "view/canvas/grid_step.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/theme/piano_theme.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/pitch_line_editor.h"
#include "view/piano/roll/roll_units.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/piano/roll/text_edit_item.h"
#include "view/piano/roll/tone_edit_item.h"
#include "view/undo/command/note_changed_cmd.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

namespace colours = theme::piano;

// The rap key pitch that a rap pattern keeps in view.
constexpr int kRapViewPitch = 60;
constexpr int kOctave = 12;
// The boundaries B|C and E|F of an octave, counted in rows above its C.
constexpr int kOctaveTopRows = 0;
constexpr int kOctaveMiddleRows = 5;

}  // namespace

PianoScene::PianoScene(PianoState* state, QObject* parent)
    : CvGraphicsScene(state->scale_x(), parent), state_(state), scale_y_(state->scale_y()) {
  state_->BindScene(this);
  pitch_editor_ = new PitchLineEditor(state, this);
  // The scene's height is the row count times the row height, so it has to be set again whenever
  // the pitch axis is zoomed.
  connect(scale_y_, &PianoScaleYAxis::ScaleChanged, this, &PianoScene::SyncSceneRect);
  connect(EditWordManager::instance(), &EditWordManager::EditModeChanged, this,
          [this] { update(); });
  SyncSceneRect();
}

double PianoScene::RowHeight() const { return roll::RowHeight(*scale_y_); }

double PianoScene::SceneRectHeightProvider() const { return roll::kPitchCount * RowHeight(); }

// Tests only the horizontal position, with both ends included, against the pattern's full extent
// rather than its shorter play window.
bool PianoScene::CanDrawInnerPattern(const QPointF& scene_point) const {
  if (!state_->HasPattern()) return false;
  const int tick = static_cast<int>(scale_x()->SceneXToTick(scene_point.x()));
  const auto& pattern = state_->pattern();
  return pattern->real_pos() <= tick && tick <= pattern->real_pos() + pattern->real_dur();
}

// True near the left edge of a note's consonant, where a drag belongs to the note item instead of
// the pitch line. Only the topmost item counts. An item at x 200 whose consonant rectangle starts
// at -15 has that edge at scene x 185.
bool PianoScene::CanSetPhone(QGraphicsSceneMouseEvent* event) const {
  if (!state_->is_draw_phone()) return false;
  auto* item = dynamic_cast<SingNoteItem*>(itemAt(event->scenePos(), QTransform()));
  if (item == nullptr) return false;
  const double consonant_start = item->x() + item->consonant_rect().left();
  return std::abs(event->scenePos().x() - consonant_start) < SingNoteItem::kEdgeZone;
}

// Expects a tick of the song, not one relative to the pattern, because the beat is looked up in
// the work; callers convert note positions first. Without a work the cell is one tick.
int PianoScene::CellTicksAt(int tick) const {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (work == nullptr) return 1;
  const bool beat_grid = state_->widget() && state_->widget()->UseBeatGrid();
  return canvas::GridStep(*work, work->GetBeatByTick(tick), beat_grid);
}

int PianoScene::SnappedTickAt(double scene_x) const {
  return AdsorbTick(scale_x(), static_cast<int>(scale_x()->SceneXToTick(scene_x)), false);
}

// Deleting the item also takes it out of the scene. With no note being drawn this changes nothing.
void PianoScene::CancelDrawing() {
  drawing_ = false;
  delete drawn_item_;
  drawn_item_ = nullptr;
  drawn_note_.reset();
}

// The preview must go first: clear() deletes every item in the scene and would leave drawn_item_
// dangling for the next delete.
void PianoScene::ClearItems() {
  CancelDrawing();
  clear();
}

void PianoScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (!state_->HasPattern()) return;
  const QPointF point = event->scenePos();
  const bool inside = CanDrawInnerPattern(point);
  // In pitch mode, a press outside the pattern falls through to the ordinary handling below.
  if (state_->is_draw_pitch() && inside) {
    if (CanSetPhone(event)) {
      // Remembers the choice for the whole drag, so moves keep going to the item after the pointer
      // leaves the narrow edge zone.
      consonant_drag_ = true;
      CvGraphicsScene::mousePressEvent(event);
    } else {
      pitch_editor_->MouseDown(event);
    }
    return;
  }
  if (HandleLyricEditPress(event)) return;
  // Items get the press first; what follows deals with empty space inside the pattern.
  CvGraphicsScene::mousePressEvent(event);
  // Comes before the early return, so a press on a note scrolls too. The press point was taken in
  // scene coordinates beforehand and is not shifted by the scroll.
  if (state_->pattern()->rap_type() == roll::kRapTypeKeyPitch) ScrollRapPitchIntoView();
  if (!inside || itemAt(point, QTransform()) != nullptr || event->button() != Qt::LeftButton) {
    return;
  }
  state_->set_sp_note(nullptr);
  update();
  if (MenuEditObj::instance()->GetControlType(MenuEditObj::TYPE_NOTES) ==
      MenuEditObj::CONTROL_PEN) {
    StartDrawing(point);
  }
}

// While lyrics are being edited, every press is used up here, whatever it hits. A press on empty
// space therefore only ends the editing, and drawing a note takes another press.
bool PianoScene::HandleLyricEditPress(QGraphicsSceneMouseEvent* event) {
  EditWordManager* editor = EditWordManager::instance();
  if (!editor->isEditMode()) return false;
  QGraphicsItem* top = itemAt(event->scenePos(), QTransform());
  if (auto* text = dynamic_cast<TextEditItem*>(top)) {
    editor->SetEditItem(text);
  } else if (auto* tone = dynamic_cast<ToneEditItem*>(top)) {
    // The tone item is a child of its note, so the parent leads to the lyric editor to activate.
    if (auto* note_item = dynamic_cast<SingNoteItem*>(tone->parentItem())) {
      editor->SetEditItem(note_item->edit_lyric());
    }
    if (tone->has_focus()) tone->ClickItem(event->scenePos());
  } else if (top == nullptr) {
    editor->setIsEditMode(false);
  }
  // A press on a note's bar while editing lyrics keeps the editor where it is.
  return true;
}

void PianoScene::ScrollRapPitchIntoView() {
  PianoWidget* view = state_->widget();
  if (view == nullptr) return;
  const double h = RowHeight();
  // Pitches at the viewport's edges, moved inwards so that a row cut by an edge doesn't count as
  // visible. With 128 rows of height 10 and the viewport starting at y 700, the top pitch is 128 -
  // 70 - 1 = 57, below 60, so the view is scrolled to put 60 at half height.
  const double top_pitch = roll::kPitchCount - view->mapToSceneForY(0) / h - 1;
  const double bottom_pitch =
      roll::kPitchCount - view->mapToSceneForY(view->viewport()->height() - 1) / h + 1;
  if (top_pitch < kRapViewPitch || bottom_pitch > kRapViewPitch) {
    view->AlignPitchToY(kRapViewPitch, view->viewport()->height() * 0.5);
  }
}

void PianoScene::StartDrawing(const QPointF& scene_point) {
  clearSelection();
  const int tick = SnappedTickAt(scene_point.x());
  // Notes store positions relative to the pattern, while snapping and song lookups use song ticks,
  // so both values are kept.
  const int start = state_->SceneTickToNote(tick);
  int pitch = roll::PitchAtSceneY(scene_point.y(), RowHeight());
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (state_->pattern()->rap_type() == roll::kRapTypeKeyPitch && work) {
    // In such a rap pattern the pointer's height is ignored and the pitch follows the song's key
    // at that tick.
    pitch = Work::GetRapPitchByTone(work->GetToneByTick(tick)->tone());
  }
  // A new note starts one grid cell long, so a click without a drag still gives a usable length.
  auto note = std::make_shared<Note>(start, CellTicksAt(state_->NoteTickToScene(start)), pitch);
  note->set_rap_pitch(pitch);
  // Held by the scene only; the pattern is not touched before the release.
  drawn_note_ = note;
  drawn_item_ = new SingNoteItem(state_, note, nullptr);
  addItem(drawn_item_);
  drawn_item_->setSelected(true);
  drawn_item_->SyncGeometry();
  drawing_ = true;
  AudioBridge::instance()->PlayPitch(pitch);
}

void PianoScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!state_->HasPattern()) return;
  if (state_->is_draw_pitch()) {
    // An ongoing consonant drag stays with the items wherever the pointer goes; without one, the
    // position decides on each move.
    if (consonant_drag_ || CanSetPhone(event)) {
      CvGraphicsScene::mouseMoveEvent(event);
    } else {
      pitch_editor_->MouseMove(event);
    }
    return;
  }
  CvGraphicsScene::mouseMoveEvent(event);
  if (!drawing_ || drawn_item_ == nullptr) return;
  const std::shared_ptr<Note>& note = drawn_note_;
  const int cell = CellTicksAt(state_->NoteTickToScene(note->pos()));
  const int reach = state_->SceneTickToNote(SnappedTickAt(event->scenePos().x())) - note->pos();
  // The length follows the snapped pointer but never drops below one cell. With a cell of 120 and
  // a note at 480, a pointer at 900 gives 420, while one at 300 gives -180 and the note stays at
  // 120.
  note->set_dur(std::max(cell, reach));
  drawn_item_->SyncGeometry();
}

void PianoScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  // Items receive the release before consonant_drag_ is cleared, in every mode, so a drag they
  // began can end.
  CvGraphicsScene::mouseReleaseEvent(event);
  if (consonant_drag_) {
    consonant_drag_ = false;
    clearSelection();
  }
  std::shared_ptr<Note> drawn;
  // The preview is taken down before the pattern is checked, so it doesn't linger if the pattern
  // went away during the drag.
  if (drawing_) {
    drawing_ = false;
    if (drawn_item_) {
      drawn = std::move(drawn_note_);
      // removeItem hands ownership back to the caller, hence the explicit delete.
      removeItem(drawn_item_);
      delete drawn_item_;
      drawn_item_ = nullptr;
    }
  }
  if (!state_->HasPattern()) return;
  if (state_->is_draw_pitch()) {
    pitch_editor_->MouseUp(event);
    return;
  }
  if (drawn == nullptr) return;
  SensorCenter::instance()->SendDrawNote();
  auto* command = new NoteChangedCmd(state_, drawn);
  // Marks the note as not existing before the edit, since this command adds it rather than changes
  // it; set before the command is handed over.
  command->SetBeforeExist(false);
  SongSession::instance()->Push(command);
  // Moves the playhead to the new note's start, converted to song ticks by adding the pattern's
  // position.
  AudioControl::instance()->Seek(state_->pattern()->real_pos() + drawn->pos());
}

void PianoScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
  // Dropped in pitch mode and during lyric editing, so a double click can't reach the note items
  // there.
  if (state_->HasPattern() && !state_->is_draw_pitch() &&
      !EditWordManager::instance()->isEditMode()) {
    CvGraphicsScene::mouseDoubleClickEvent(event);
  }
}

void PianoScene::drawBackground(QPainter* painter, const QRectF& exposed) {
  const double h = RowHeight();
  painter->save();
  // Row edges often fall between pixels; smoothing them would show as faint seams between
  // neighbouring rows.
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(Qt::NoPen);
  for (int pitch = 0; pitch < roll::kPitchCount; ++pitch) {
    const bool black = PianoRollWidget::IsBlackKey(pitch);
    painter->setOpacity(black ? colours::kBlackKeyRowOpacity : 1.0);
    painter->setBrush(QColor(black ? colours::kBlackKeyRow : colours::kWhiteKeyRow));
    painter->drawRect(QRectF(exposed.x(), roll::RowTop(pitch, h), exposed.width(), h));
  }
  painter->setOpacity(colours::kOctaveLineOpacity);
  painter->setBrush(Qt::black);
  const QRectF bounds = sceneRect();
  for (int c = 0; c < roll::kPitchCount; c += kOctave) {
    for (int rows : {kOctaveTopRows, kOctaveMiddleRows}) {
      // For the lowest C the lines lie 0 and 5 rows above the bottom: under C, and between E (4)
      // and F (5).
      const double y = (roll::kPitchCount - rows - c) * h;
      painter->drawRect(QRectF(bounds.left(), y - 0.5, bounds.width(), 1));
    }
  }
  // Relies on the pen being off, as set above, so the bars have no outline.
  DrawOtherPatternNotes(*painter, exposed);
  painter->restore();
  CvGraphicsScene::drawBackground(painter, exposed);
}

void PianoScene::DrawOtherPatternNotes(QPainter& painter, const QRectF& exposed) const {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (work == nullptr) return;
  const double s = scale_x()->PixelsPerTick();
  const double h = RowHeight();
  // Exposed area in ticks, to skip what can't be seen. A pattern is skipped only if it starts too
  // late; its notes are then checked at both ends.
  const int first_tick = static_cast<int>(exposed.left() / s);
  const int last_tick = static_cast<int>(exposed.right() / s);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setOpacity(colours::kOtherNotesOpacity);
  for (const std::shared_ptr<const Track>& track : work->GetAllSingTrack()) {
    auto sing_track = std::dynamic_pointer_cast<const SingTrack>(track);
    if (sing_track == nullptr) continue;
    painter.setBrush(QColor(track->color()));
    for (const std::shared_ptr<const Pattern>& pattern : sing_track->patterns()) {
      auto sing = std::dynamic_pointer_cast<const SingPattern>(pattern);
      // The open pattern's notes are left out here because they have items of their own.
      if (sing == nullptr || sing == state_->pattern()) continue;
      if (pattern->real_pos() > last_tick) continue;
      for (const std::shared_ptr<const Note>& note : sing->notes()) {
        const int start = pattern->real_pos() + note->pos();
        if (!note->is_valid() || start > last_tick || start + note->dur() < first_tick) continue;
        // The bar is centred in its row: the highest pitch has its centre at half a row from the
        // top, and half the bar's height is taken off to get the upper edge.
        painter.drawRect(QRectF(
            start * s,
            (roll::kHighestPitch + 0.5 - note->pitch()) * h - colours::kOtherNoteBarHeight / 2,
            note->dur() * s, colours::kOtherNoteBarHeight));
      }
    }
  }
}

void PianoScene::drawForeground(QPainter* painter, const QRectF& exposed) {
  CvGraphicsScene::drawForeground(painter, exposed);
  // Drawn before the shades, so the pitch line is dimmed with everything else outside the range.
  pitch_editor_->DrawPitch(painter, exposed);
  const double h = RowHeight();
  const QRectF bounds = sceneRect();
  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(Qt::black);
  painter->setOpacity(colours::kUnsingableShade);
  const double sung_top = (roll::kPitchCount - roll::kHighestSungPitch - 1) * h;
  const double sung_bottom = (roll::kPitchCount - roll::kLowestSungPitch) * h;
  painter->drawRect(QRectF(exposed.x(), bounds.top(), exposed.width(), sung_top - bounds.top()));
  painter->drawRect(
      QRectF(exposed.x(), sung_bottom, exposed.width(), bounds.bottom() - sung_bottom));
  if (!state_->HasPattern()) {
    painter->setOpacity(colours::kNoPatternShade);
    painter->drawRect(exposed);
  } else {
    ShadeOutsidePattern(*painter, exposed);
  }
  painter->restore();
}

// Needs both a pattern and a track. In ticks, a and b bound the pattern, c and d its play window:
// position 960, length 1920, play offset 480 and play length 960 give 960, 2880, 1440 and 2400, so
// 960 to 1440 and 2400 to 2880 get the window shade.
void PianoScene::ShadeOutsidePattern(QPainter& painter, const QRectF& exposed) const {
  const auto& pattern = state_->pattern();
  const double s = scale_x()->PixelsPerTick();
  const double h = RowHeight();
  const double a = pattern->real_pos() * s;
  const double b = (pattern->real_pos() + pattern->real_dur()) * s;
  const double c = (pattern->real_pos() + pattern->play_pos()) * s;
  const double d = (pattern->real_pos() + pattern->play_pos() + pattern->play_dur()) * s;
  // The bands cover only the singable rows; the others were already shaded by drawForeground and
  // would turn darker still.
  const double top = (roll::kPitchCount - roll::kHighestSungPitch - 1) * h;
  const double height = (roll::kHighestSungPitch + 1 - roll::kLowestSungPitch) * h;
  const auto band = [&](double left, double right) {
    painter.drawRect(QRectF(left, top, right - left, height));
  };
  painter.setOpacity(colours::kOutsidePatternShade);
  if (a > exposed.left()) band(exposed.left(), a);
  if (b < exposed.right()) band(b, exposed.right());
  painter.setOpacity(colours::kOutsideWindowShade);
  if (c > exposed.left() && c > a) band(a, c);
  if (d < exposed.right() && b > d) band(d, b);
  painter.setOpacity(colours::kWindowEdgeOpacity);
  painter.setBrush(QColor(state_->track()->color()));
  const QRectF bounds = sceneRect();
  // One-unit lines centred on the window's edges, running the full scene height and drawn last so
  // that no band covers them.
  painter.drawRect(QRectF(c - 0.5, bounds.top(), 1, bounds.height()));
  painter.drawRect(QRectF(d - 0.5, bounds.top(), 1, bounds.height()));
}

}  // namespace cantiva
