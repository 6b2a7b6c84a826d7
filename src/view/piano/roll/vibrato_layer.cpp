/*
 * Lets the user pick a note in the piano roll, shape its vibrato by dragging handles and have the
 * result written into the pitch curve. Pointer moves without a press choose the hovered handle,
 * the next press takes a snapshot of the vibrato, and further moves preview changes worked out
 * from that snapshot; the release pushes one undo command. The curve is written later, by
 * ApplyVibrato, when the note is left for another one, for empty space or by a state reset. The
 * current note and its pattern are therefore kept together until that has run.
 */
#include "view/piano/roll/vibrato_layer.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QUndoCommand>
#include <algorithm>

#include "models/work/user_work_center.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/pitch_geometry.h"
#include "view/piano/roll/vibrato_law.h"
#include "view/undo/command/params/curve_edit_command.h"
#include "view/undo/command/params/vibrato_edit_command.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// A press this many ticks beside a note still picks it.
constexpr int kPickMargin = 20;
// A press picks a note within this many semitones of its key, beyond half its vibrato depth.
constexpr double kPickBand = 0.2;
// Stands in for the amplitude while no note is current.
constexpr float kPickDepthWithoutNote = 1;
// Pointer pixels per unit of frequency and of phase.
constexpr double kPixelsPerKnobUnit = 20;
// Limits for dragging. The law halves the amplitude, so 4 swings the pitch by at most 2 either
// side of its base.
constexpr float kMaxAmp = 4;
constexpr float kMinFreq = 3;
constexpr float kMaxFreq = 20;

// The vibrato a note gets when picked without one, starting where it was picked.
constexpr float kDefaultFreq = 5;
constexpr float kDefaultAmp = 1;
constexpr float kDefaultAttackLen = 0.1f;
constexpr float kDefaultAttackVol = 0.8f;
constexpr float kDefaultReleaseLen = 0.05f;
constexpr float kDefaultReleaseVol = 1.0f;
// The before-state of a created vibrato: no span, the default shape otherwise.
constexpr float kEmptySpanPercent = 0.5f;

// Gives a command a vibrato of its own, since the press snapshot is overwritten by the next press.
std::shared_ptr<Vibrato> CopyOf(const Vibrato& vibrato) {
  return std::make_shared<Vibrato>(vibrato);
}

}  // namespace

VibratoLayer::VibratoLayer(QObject* parent, PianoState* state) : QObject(parent), state_(state) {
  connect(state, &PianoState::SnClearState, this, &VibratoLayer::ResetState);
  // EndDrag commits only while the note's pattern is still the shown one, so this signal has to
  // arrive before the pattern changes.
  connect(state, &PianoState::SnLeavingPattern, this, &VibratoLayer::EndDrag);
}

void VibratoLayer::ResetState() {
  // Comes before the pointers are cleared, because ApplyVibrato reads both the note and its
  // pattern.
  if (current_note_ != nullptr) ApplyVibrato();
  current_note_ = nullptr;
  pattern_ = nullptr;
  pressed_ = false;
}

double VibratoLayer::RowHeight() const { return roll::RowHeight(*state_->scale_y()); }

// Note positions count from the pattern's start: with the pattern at 960, song tick 1200 becomes
// 240. A pattern must be open.
int VibratoLayer::NoteTickAt(double scene_x) const {
  return pitch_line::TickAtX(*state_->scale_x(), scene_x) - state_->pattern()->real_pos();
}

// Start and end are fractions of the note's length, cut to whole ticks as in ApplyVibrato: 0.25 of
// 480 ticks is 120. A current note is required.
double VibratoLayer::BoxWidth() const {
  const Vibrato& v = *current_note_->vibrato();
  const ScaledXAxis& axis = *state_->scale_x();
  const int origin = state_->pattern()->real_pos() + current_note_->pos();
  const int dur = current_note_->dur();
  return axis.TickToSceneX(origin + static_cast<int>(v.end_percent() * dur)) -
         axis.TickToSceneX(origin + static_cast<int>(v.start_percent() * dur));
}

// An amplitude of 1 is one row high, which is the full swing of the law from lowest to highest
// value.
double VibratoLayer::BoxHeight() const { return current_note_->vibrato()->amp() * RowHeight(); }

// Compares pattern pointers, since NoteTickAt and BoxWidth place the note by the shown pattern's
// position and would misplace a note of another one.
bool VibratoLayer::NoteShown() const {
  return current_note_ != nullptr && state_->HasPattern() && state_->pattern() == pattern_;
}

// Tells ApplyVibrato whether writing `values` from index `first` would be redundant. A record of
// the same note and vibrato settles it, even with a no; the later tests are for vibratos without a
// record.
bool VibratoLayer::CurveHolds(const Vibrato& v, int first, const QList<float>& values) const {
  const QList<float>& curve = pattern_->GetCurve(CurveType::kPitch);
  if (const std::optional<bool> known = commits_.Holds(current_note_, v, curve)) return *known;
  // The slice comes out shorter when the curve ends early, and the comparison then fails. With no
  // values to write both lists are empty and count as equal.
  const QList<float> held = curve.mid(first, values.size());
  // On the note's centre line the law's values are the vibrato itself.
  if (!state_->is_overly_vibrato()) return held == values;
  // Laid over an edited curve before the records began, a vibrato cannot be told from the
  // curve: it is taken to be there while the note keeps the vibrato it was picked with and the
  // curve is set all over it.
  return SameVibrato(v, picked_) &&
         std::all_of(held.begin(), held.end(), [](float value) { return value >= 0; });
}

// The pitch the oscillation is laid on, at a tick of the pattern. In the plain mode it is the
// centre of the note's row, so pitch 60 gives 60.5. In the overlay mode it is the drawn curve; a
// negative entry counts as unset and the work is asked for the value, with -1 if there is no work.
double VibratoLayer::BaseAt(int index) const {
  if (!state_->is_overly_vibrato()) return current_note_->pitch() + 0.5;
  const SingPattern& pattern = *pattern_;
  const QList<float>& curve = pattern.GetCurve(CurveType::kPitch);
  if (index >= 0 && index < curve.size() && curve[index] >= 0) return curve[index];
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  return work ? work->GetValue(pattern.pattern_id(), CurveType::kPitch, index) : -1;
}

void VibratoLayer::MousePressEvent(QGraphicsSceneMouseEvent* event) {
  // The roll shows another pattern than the note's (switched, or brought there by an undo):
  // the note is left as if empty space had been picked.
  if (current_note_ != nullptr && !NoteShown()) ResetState();
  if (!state_->HasPattern()) return;
  const SingPattern& pattern = *state_->pattern();
  const QPointF point = event->scenePos();
  // The inner max keeps the upper bound at 0 or more for an empty pattern, as std::clamp needs
  // bounds in order.
  const int tick = std::clamp(NoteTickAt(point.x()), 0, std::max(0, pattern.real_dur() - 1));
  std::shared_ptr<const Note> candidate = pattern.NoteAtTickWithMargin(tick, kPickMargin);
  // The current note wins over a neighbour within its margin, so its handles near an edge stay
  // usable. At position 480 with length 240 it claims ticks 461 to 739.
  if (current_note_ != nullptr && current_note_->pos() - kPickMargin < tick &&
      tick < current_note_->pos() + current_note_->dur() + kPickMargin) {
    candidate = current_note_;
  }
  const double depth = current_note_ ? current_note_->vibrato()->amp() : kPickDepthWithoutNote;
  if (candidate != nullptr) {
    const double value = pitch_line::ValueAtY(*state_->scale_y(), point.y());
    const int key = candidate->pitch();
    // For key 60 and a depth of 1 the pointer's value has to lie strictly between 58.8 and 61.2.
    if (!(key - kPickBand - depth < value && value < key + kPickBand + depth)) candidate = nullptr;
  }
  if (candidate != current_note_) {
    // The old note's vibrato is written before the members change, since ApplyVibrato works on the
    // current note. A press on empty space also ends up here, with a null candidate.
    if (current_note_ != nullptr) ApplyVibrato();
    current_note_ = candidate;
    pattern_ = candidate ? state_->pattern() : nullptr;
    // Taken before a default vibrato is created below, so a note that gets one differs from this
    // copy and CurveHolds does not take the new vibrato as already written.
    if (candidate) picked_ = *candidate->vibrato();
  }
  if (current_note_ != nullptr && !current_note_->HasVibrato()) {
    // A press at tick 600 on a note at 480 of length 480 starts the vibrato at 0.25. The pick
    // margin allows ticks outside the note, hence the clamp.
    const float start = std::clamp(
        static_cast<float>(tick - current_note_->pos()) / current_note_->dur(), 0.0f, 1.0f);
    auto after =
        std::make_shared<Vibrato>(start, 1, kDefaultFreq, kDefaultAmp, 0, kDefaultAttackLen,
                                  kDefaultAttackVol, kDefaultReleaseLen, kDefaultReleaseVol);
    auto before = std::make_shared<Vibrato>(kEmptySpanPercent, kEmptySpanPercent, kDefaultFreq,
                                            kDefaultAmp, 0, kDefaultAttackLen, kDefaultAttackVol,
                                            kDefaultReleaseLen, kDefaultReleaseVol);
    SongSession::instance()->Push(new VibratoEditCommand(current_note_, before, after));
  }
  // The handle comes from the last move without a press; with none hovered the press only picks
  // the note.
  if (current_note_ != nullptr && hovered_ != kVibratoNone) {
    press_point_ = point;
    // A copy is needed because the previews of the drag replace the note's own vibrato. It is the
    // base of the relative changes and the undo state of the drag.
    press_snapshot_.Copy(current_note_->vibrato());
    pressed_ = true;
  }
}

void VibratoLayer::MouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!NoteShown()) return;
  const QPointF point = event->scenePos();
  // While pressed, the handle stays fixed even if the pointer leaves its rectangle.
  if (pressed_) {
    Drag(point);
  } else {
    hovered_ = kVibratoNone;
    // The first hit wins, so the order is the priority where rectangles overlap. The move box is
    // last, which keeps a handle lying over it reachable.
    for (VibratoHandle handle :
         {kVibratoFrequency, kVibratoPhase, kVibratoAmplitude, kVibratoAttack, kVibratoRelease,
          kVibratoStartEdge, kVibratoEndEdge, kVibratoMove}) {
      if (HandleRect(handle).contains(point)) {
        hovered_ = handle;
        break;
      }
    }
    SetCursor();
  }
  UpdateScene();
}

void VibratoLayer::MouseReleaseEvent(QGraphicsSceneMouseEvent*) {
  EndDrag();
  UpdateScene();
}

// Serves both the release and the leaving of a pattern; clearing the flag makes a second call do
// nothing. The previews have already put the final values on the note, so its present vibrato is
// the command's after-state.
void VibratoLayer::EndDrag() {
  if (!pressed_ || !NoteShown()) return;
  pressed_ = false;
  const Vibrato& now = *current_note_->vibrato();
  SongSession::instance()->Push(
      new VibratoEditCommand(current_note_, CopyOf(press_snapshot_), CopyOf(now)));
}

QRectF VibratoLayer::HandleRect(VibratoHandle handle) const {
  switch (handle) {
    case kVibratoAttack:
      return attack_rect_;
    case kVibratoRelease:
      return release_rect_;
    case kVibratoStartEdge:
      return start_rect_;
    case kVibratoEndEdge:
      return end_rect_;
    case kVibratoMove:
      return box_rect_;
    case kVibratoAmplitude:
      return amplitude_rect_;
    case kVibratoFrequency:
      return frequency_rect_;
    case kVibratoPhase:
      return phase_rect_;
    case kVibratoNone:
      break;
  }
  // An empty rectangle contains no point, so no handle is ever hit through it.
  return {};
}

void VibratoLayer::Drag(const QPointF& point) {
  // The step is worked out on a copy and previewed through the song's write path: the note is
  // the song's, and the one command at the release marks the work.
  Vibrato v = *current_note_->vibrato();
  switch (hovered_) {
    case kVibratoAttack:
      ChangeAttack(point, v);
      break;
    case kVibratoRelease:
      ChangeRelease(point, v);
      break;
    case kVibratoStartEdge:
      ChangeStartOrEnd(point, true, v);
      break;
    case kVibratoEndEdge:
      ChangeStartOrEnd(point, false, v);
      break;
    case kVibratoMove:
      ChangeMove(point, v);
      break;
    case kVibratoAmplitude:
      ChangeAmp(point, v);
      break;
    case kVibratoFrequency:
      ChangeFreq(point, v);
      break;
    case kVibratoPhase:
      ChangePhase(point, v);
      break;
    case kVibratoNone:
      return;
  }
  SongEdits& edits = SongSession::instance()->edits();
  // Named so that it lives until the function returns and covers the write below.
  SongEdits::Preview preview(edits);
  edits.SetNoteVibrato(current_note_, std::make_shared<const Vibrato>(v));
}

// Sideways movement changes the fade-in's length and upward movement its level. In a box 200 wide
// and 40 high, 20 pixels right add 0.1 to the length and 10 pixels up add 0.25 to the level.
void VibratoLayer::ChangeAttack(const QPointF& point, Vibrato& v) {
  const double width = BoxWidth();
  const double height = BoxHeight();
  // An amplitude of 0 has no box height to divide by, so the step changes nothing.
  if (width == 0 || height == 0) return;
  const double len = press_snapshot_.attack_len() + (point.x() - press_point_.x()) / width;
  // The upper bound leaves room for the fade-out, so the two fades together never exceed the span.
  v.set_attack_len(static_cast<float>(std::clamp(len, 0.0, 1.0 - v.release_len())));
  const double vol = press_snapshot_.attack_vol() + (press_point_.y() - point.y()) / height;
  v.set_attack_vol(static_cast<float>(std::clamp(vol, 0.0, 1.0)));
}

void VibratoLayer::ChangeRelease(const QPointF& point, Vibrato& v) {
  const double width = BoxWidth();
  const double height = BoxHeight();
  if (width == 0 || height == 0) return;
  // The sign is the reverse of the attack's: dragging left makes the fade-out longer.
  const double len = press_snapshot_.release_len() - (point.x() - press_point_.x()) / width;
  v.set_release_len(static_cast<float>(std::clamp(len, 0.0, 1.0 - v.attack_len())));
  const double vol = press_snapshot_.release_vol() + (press_point_.y() - point.y()) / height;
  v.set_release_vol(static_cast<float>(std::clamp(vol, 0.0, 1.0)));
}

void VibratoLayer::ChangeStartOrEnd(const QPointF& point, bool start, Vibrato& v) {
  // The edge follows the pointer's own position rather than the distance from the press, and is
  // held within the note.
  const float fraction = std::clamp(
      static_cast<float>(NoteTickAt(point.x()) - current_note_->pos()) / current_note_->dur(), 0.0f,
      1.0f);
  if (start) {
    v.set_start_percent(fraction);
  } else {
    v.set_end_percent(fraction);
  }
}

// Shifts both ends by the same amount, so the span keeps its width. Moving 0.2 to 0.6 by 120 ticks
// on a note of 480 gives 0.45 to 0.85.
void VibratoLayer::ChangeMove(const QPointF& point, Vibrato& v) {
  const ScaledXAxis& axis = *state_->scale_x();
  const float d = static_cast<float>(pitch_line::TickAtX(axis, point.x()) -
                                     pitch_line::TickAtX(axis, press_point_.x())) /
                  current_note_->dur();
  const float start = press_snapshot_.start_percent() + d;
  const float end = press_snapshot_.end_percent() + d;
  // A step that would leave the note is refused whole, since clamping one end would change the
  // width. The last accepted position stays.
  if (start < 0 || end > 1) return;
  v.set_start_percent(start);
  v.set_end_percent(end);
}

void VibratoLayer::ChangeAmp(const QPointF& point, Vibrato& v) {
  // One row of upward movement is one unit of amplitude.
  const double amp = press_snapshot_.amp() + (press_point_.y() - point.y()) / RowHeight();
  v.set_amp(static_cast<float>(std::clamp(amp, 0.0, double{kMaxAmp})));
}

void VibratoLayer::ChangeFreq(const QPointF& point, Vibrato& v) {
  // Moving 40 pixels to the right adds 2, so 5 becomes 7.
  const double freq = press_snapshot_.freq() + (point.x() - press_point_.x()) / kPixelsPerKnobUnit;
  v.set_freq(static_cast<float>(std::clamp(freq, double{kMinFreq}, double{kMaxFreq})));
}

void VibratoLayer::ChangePhase(const QPointF& point, Vibrato& v) {
  // Moving 10 pixels adds 0.5, a quarter turn in the law; the range of -1 to 1 spans one full
  // turn.
  const double phase =
      press_snapshot_.phase() + (point.x() - press_point_.x()) / kPixelsPerKnobUnit;
  v.set_phase(static_cast<float>(std::clamp(phase, -1.0, 1.0)));
}

void VibratoLayer::SetCursor() const {
  PianoWidget* view = state_->widget();
  if (view == nullptr) return;
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (hovered_) {
    case kVibratoStartEdge:
    case kVibratoEndEdge:
    case kVibratoFrequency:
    case kVibratoPhase:
      shape = Qt::SizeHorCursor;
      break;
    case kVibratoMove:
      shape = Qt::SizeAllCursor;
      break;
    case kVibratoAmplitude:
      shape = Qt::SizeVerCursor;
      break;
    default:
      break;
  }
  // The cursor is set on the viewport, the widget of a graphics view that lies under the pointer.
  view->viewport()->setCursor(shape);
}

// The text names the hovered handle's values to two decimals; handles without such values, and the
// lack of a current note, give an empty string.
QString VibratoLayer::GetTypeString() const {
  if (current_note_ == nullptr) return {};
  const Vibrato& v = *current_note_->vibrato();
  const auto number = [](float value) { return QString::number(value, 'f', 2); };
  switch (hovered_) {
    case kVibratoAttack:
      return QStringLiteral("起冲 (%1, %2)").arg(number(v.attack_len()), number(v.attack_vol()));
    case kVibratoRelease:
      return QStringLiteral("消去 (%1, %2)").arg(number(v.release_len()), number(v.release_vol()));
    case kVibratoAmplitude:
      return tr("振幅：") + number(v.amp());
    case kVibratoFrequency:
      return tr("频率：") + number(v.freq());
    case kVibratoPhase:
      return tr("相位：") + number(v.phase());
    default:
      return {};
  }
}

// Writes the current vibrato into the pitch curve as one undo step. It evaluates the law at each
// tick of the span, collects the old and new values side by side, and pushes nothing if the curve
// already holds the result.
void VibratoLayer::ApplyVibrato() {
  if (current_note_ == nullptr || pattern_ == nullptr || !current_note_->HasVibrato()) return;
  // The vibrato goes into the pitch of its own pattern, whichever the roll shows now, unless
  // an undo took the note or its pattern out of the song.
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!work || work->GetPattern(pattern_->pattern_id()) != pattern_ ||
      !pattern_->ContainNote(current_note_)) {
    return;
  }
  // A reference of its own keeps the pattern alive to the end of the function, even if pattern_ is
  // cleared meanwhile.
  const std::shared_ptr<const SingPattern> pattern = pattern_;
  const Vibrato& v = *current_note_->vibrato();
  const int dur = current_note_->dur();
  // In ticks of the pattern: a note at 480 of length 480 with a vibrato from 0.25 to 1 gives 600
  // to 960.
  const VibratoSpan span{current_note_->pos() + static_cast<int>(v.start_percent() * dur),
                         current_note_->pos() + static_cast<int>(v.end_percent() * dur),
                         static_cast<double>(dur)};
  // A note may begin before the pattern does. Offsets below are still counted from span.start, so
  // cutting the front off does not shift the oscillation.
  const int first = std::max(span.start, 0);
  // The curve edit writes no tick at the pattern's end or beyond.
  const int last = std::min(span.end, pattern->real_dur() - 1);
  const QList<float>& curve = pattern->GetCurve(CurveType::kPitch);
  QList<float> before;
  QList<float> after;
  for (int t = first; t <= last; ++t) {
    before.append(curve[t]);
    // Looked up for each tick, as the song's tempo can change within the span.
    const double tempo = TempoAt(*work, pattern->real_pos() + t);
    after.append(static_cast<float>(VibratoLawValue(v, span, t - span.start, tempo, BaseAt(t))));
  }
  // In the overlay mode the base is the curve itself, so writing twice would lay the vibrato over
  // its own result.
  if (CurveHolds(v, first, after)) return;
  v.Dump();
  // Has to come before the values are moved into the curve command, which would leave nothing to
  // record.
  commits_.Remember(current_note_, v, first, after);
  // The parent owns both child commands and undoes or redoes them together.
  auto* parent = new QUndoCommand(tr("提交颤音"));
  new VibratoEditCommand(current_note_, CopyOf(v), CopyOf(v), parent);
  new CurveEditCommand(pattern, first, CurveType::kPitch, std::move(before), std::move(after),
                       parent);
  SongSession::instance()->Push(parent);
  UpdateScene();
}

void VibratoLayer::UpdateScene() const {
  // Schedules a repaint of the whole scene; without a scene there is nothing to repaint.
  if (state_->scene() != nullptr) state_->scene()->update();
}

}  // namespace cantiva
