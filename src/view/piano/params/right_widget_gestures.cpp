/*
 * Turns mouse events on the canvas into edits of the open pattern. The tool strip sees the event
 * first; what it leaves goes to the curve or the rap handlers, with pressed_ marking a gesture in
 * progress. A press records the old values, moves write previews through the song's edits, and
 * EndStroke pushes the result as a command. A curve gesture works on gesture_curve_, while
 * press_snapshot_ stays as it was at the press to serve as the undo side.
 */
#include <QMouseEvent>
#include <QUndoCommand>
#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "view/canvas/current_work.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/piano/params/curve_values.h"
#include "view/piano/params/right_widget.h"
#include "view/piano/roll/piano_state.h"
#include "view/undo/command/params/curve_edit_command.h"
#include "view/undo/command/params/rap_ctrl_command.h"
#include "view/undo/command/push_composite.h"

namespace cantiva {

namespace {

// Pointer positions are rounded half away from zero.
QPoint Rounded(const QPointF& point) {
  return {static_cast<int>(std::round(point.x())), static_cast<int>(std::round(point.y()))};
}

MenuEditObj::Type StripMode(bool rap_edit) {
  return rap_edit ? MenuEditObj::TYPE_RAP_PARAMS : MenuEditObj::TYPE_PARAMS;
}

std::optional<ToolType> PickedTool(MenuEditObj::Control_Type control) {
  switch (control) {
    case MenuEditObj::CONTROL_PEN:
      return kToolPen;
    case MenuEditObj::CONTROL_FADER:
      return kToolFader;
    case MenuEditObj::CONTROL_ERASER:
      return kToolErase;
    // Other controls have no tool to report, so picking one raises no ToolTypeChanged.
    default:
      return std::nullopt;
  }
}

QList<float> Slice(const QList<float>& values, int first, int count) {
  QList<float> slice;
  slice.reserve(count);
  for (int i = first; i < first + count; ++i) {
    // Indexes outside the curve read as erased, so the slice has exactly count values: first 3 and
    // count 4 on a curve of 5 give two values and two erased ones.
    slice.append(i >= 0 && i < values.size() ? values.at(i) : params::kErasedValue);
  }
  return slice;
}

}  // namespace

// True means the strip has taken the event and the caller must stop.
bool RightWidget::HandleToolStrip(QMouseEvent* event) {
  MenuEditObj* strip = MenuEditObj::instance();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // While the strip is open, presses of other buttons are swallowed, so no stroke starts
      // beneath it.
      if (event->button() != Qt::RightButton) return tool_strip_shown_;
      strip->ShowMenu(StripMode(rap_edit_), event->globalPosition());
      tool_strip_shown_ = true;
      return true;
    case QEvent::MouseMove:
      if (tool_strip_shown_) strip->MoveEvent(event->globalPosition());
      return tool_strip_shown_;
    case QEvent::MouseButtonRelease: {
      if (!tool_strip_shown_) return false;
      tool_strip_shown_ = false;
      if (strip->HideMenu(nullptr)) {
        const auto picked = PickedTool(strip->GetControlType(StripMode(rap_edit_)));
        if (picked && *picked != tool_) emit ToolTypeChanged(*picked);
      }
      return true;
    }
    default:
      return false;
  }
}

// Narrower than rap_edit_: the pattern must also be of rap type 1 or 3.
bool RightWidget::RapMode() const {
  const auto pattern = state_->pattern();
  return rap_edit_ && pattern &&
         (pattern->rap_type() == params::kRhythmRapType ||
          pattern->rap_type() == params::kFreeRapType);
}

void RightWidget::mousePressEvent(QMouseEvent* event) {
  if (HandleToolStrip(event)) return;
  const auto pattern = OpenPattern();
  const bool refused = !pattern || edit_type_ == CurveType::kPitch ||
                       (pattern->size_changed() && !AudioControl::instance()->can_operate());
  if (!refused) {
    if (RapMode()) {
      PressRap(event, *pattern);
    } else if (event->button() == Qt::LeftButton) {
      PressCurve(event, *pattern);
    }
  }
  // A press that starts no gesture goes to the base class, which ignores it, so that a parent
  // widget can take it.
  if (!pressed_) QWidget::mousePressEvent(event);
}

void RightWidget::mouseMoveEvent(QMouseEvent* event) {
  if (HandleToolStrip(event)) return;
  const auto pattern = OpenPattern();
  const QPoint point = Rounded(event->position());
  // Moves beyond the left or right edge are skipped and leave last_point_ alone, so the next one
  // inside continues from the last accepted point.
  if (pattern && edit_type_ != CurveType::kPitch && point.x() >= 0 && point.x() <= width() &&
      pressed_) {
    if (rap_edit_) {
      MoveRap(event, *pattern);
    } else {
      MoveCurve(event, *pattern);
    }
  }
  if (!pressed_) QWidget::mouseMoveEvent(event);
}

void RightWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (HandleToolStrip(event)) return;
  // An eraser sweep ends at the release column, even if no move reported it; it must be stored
  // before EndStroke reads it.
  if (pressed_ && rap_edit_ && tool_ == kToolErase) stroke_end_ = Rounded(event->position()).x();
  if (!EndStroke()) QWidget::mouseReleaseEvent(event);
}

// May run without a mouse event, when the roll leaves the pattern, so the release handlers work
// from stored members alone.
bool RightWidget::EndStroke() {
  const auto pattern = OpenPattern();
  if (!pattern || edit_type_ == CurveType::kPitch || !pressed_) return false;
  if (rap_edit_) {
    ReleaseRap(pattern);
  } else {
    ReleaseCurve(pattern);
  }
  pressed_ = false;
  update();
  return true;
}

// ---- Curve mode -----------------------------------------------------------------------

void RightWidget::PressCurve(QMouseEvent* event, const SingPattern& pattern) {
  press_snapshot_ = pattern.CloneCurve(edit_type_);
  gesture_curve_ = press_snapshot_;
  pressed_ = true;
  last_point_ = Rounded(event->position());
  const int tick = TickOfColumn(last_point_.x());
  switch (tool_) {
    case kToolPen:
    case kToolErase:
      stroke_start_ = std::clamp(tick, 0, pattern.real_dur());
      // The written range starts at a real tick, so the minimum and maximum taken during moves
      // widen from there.
      stroke_written_ = {stroke_start_, stroke_start_};
      break;
    case kToolFader: {
      // A selection keeps the range already set. Otherwise the note under the pointer sets it:
      // position 480 and duration 240 give 480 to 720, with 241 shadows because both ends count.
      if (!selection_present_) {
        if (const auto note = pattern.NoteAtTick(tick)) {
          fader_start_ = std::max(0, note->pos());
          fader_end_ = note->pos() + note->dur();
          ResetShadows(fader_end_ - fader_start_ + 1);
        }
      }
      const CurveType type = edit_type_;
      params::FillFaderRange(
          gesture_curve_, type, fader_start_, FaderEnd(pattern),
          [this, &pattern, type](int t) { return ServiceValue(pattern, type, t); });
      // The filled range is previewed at the press, before any move.
      PreviewCurve(fader_start_, FaderEnd(pattern));
      break;
    }
    default:
      break;
  }
}

void RightWidget::MoveCurve(QMouseEvent* event, const SingPattern& pattern) {
  const QPoint point = Rounded(event->position());
  if (tool_ == kToolPen || tool_ == kToolErase) {
    MoveStroke(point, pattern);
  } else if (tool_ == kToolFader) {
    MoveFaderTo(point, pattern);
  }
}

void RightWidget::MoveStroke(const QPoint& point, const SingPattern& pattern) {
  const int t0 = std::clamp(TickOfColumn(last_point_.x()), 0, pattern.real_dur());
  // The new tick is capped at the end only: in a pattern of 1920 ticks, 2000 becomes 1920, but -5
  // stays negative and the move is dropped.
  const int t1 = std::min(TickOfColumn(point.x()), pattern.real_dur());
  if (t0 < 0 || t1 < 0) return;
  const float h = static_cast<float>(height());
  // Canvas y grows downwards and levels upwards: at height 200, y 50 is level 0.75.
  const float a = (h - static_cast<float>(last_point_.y())) / h;
  const float b = (h - static_cast<float>(point.y())) / h;
  const params::TickRun run =
      params::WriteStroke(gesture_curve_, edit_type_, tool_ == kToolErase, t0, t1, a, b);
  PreviewCurve(run.first, run.last);
  stroke_written_ = {std::min(stroke_written_.first, run.first),
                     std::max(stroke_written_.last, run.last)};
  last_point_ = point;
  emit state_->SnParamsWidgetChanged();
}

void RightWidget::MoveFaderTo(const QPoint& point, const SingPattern& pattern) {
  // The step is measured from the previous point, not the press, as gesture_curve_ already holds
  // the earlier steps. Moving down is positive: 10 pixels at height 200 give 0.05.
  const float delta =
      static_cast<float>(point.y() - last_point_.y()) / static_cast<float>(height());
  QList<params::TickGap> gaps;
  int previous_end = -1;
  for (const auto& note : pattern.notes()) {
    if (!note->is_selected()) continue;
    // Selected notes at 0 to 480 and 720 to 960 give the gap 480 to 720. This relies on notes()
    // running in order of position; otherwise a gap could end before it starts.
    if (previous_end >= 0) gaps.append({previous_end, note->pos()});
    previous_end = note->pos() + note->dur();
  }
  params::MoveFader(gesture_curve_, fader_shadows_, edit_type_, fader_start_, FaderEnd(pattern),
                    delta, gaps);
  PreviewCurve(fader_start_, FaderEnd(pattern));
  last_point_ = point;
  emit state_->SnParamsWidgetChanged();
}

void RightWidget::PreviewCurve(int first, int last) {
  // An empty run has nothing to write.
  if (last < first) return;
  SongEdits& edits = SongSession::instance()->edits();
  // A named local, so that it lives past the SetCurveValues call; an unnamed temporary would be
  // gone before it.
  const SongEdits::Preview preview(edits);
  edits.SetCurveValues(OpenPattern(), edit_type_, first,
                       Slice(gesture_curve_, first, last - first + 1));
}

int RightWidget::FaderEnd(const SingPattern& pattern) const {
  // A note ending at 2000 in a pattern of 1920 ticks gives 1920.
  return std::min(fader_end_, pattern.real_dur());
}

void RightWidget::ReleaseCurve(const std::shared_ptr<const SingPattern>& pattern) {
  switch (tool_) {
    case kToolPen:
    case kToolErase: {
      // Uses the last accepted point, as there may be no release event to ask.
      stroke_end_ = std::clamp(TickOfColumn(last_point_.x()), 0, pattern->real_dur());
      // The command covers every tick the stroke wrote, also where it crossed back over its
      // start, so that undo restores all of them.
      const int first = std::min({stroke_start_, stroke_end_, stroke_written_.first});
      const int last = std::max({stroke_start_, stroke_end_, stroke_written_.last});
      PushCurveEdit(pattern, first, last - first + 1);
      break;
    }
    case kToolFader: {
      const int end = FaderEnd(*pattern);
      // A curve that was empty at the press, or an empty range, pushes no command.
      if (!press_snapshot_.isEmpty() && end >= fader_start_) {
        PushCurveEdit(pattern, fader_start_, end - fader_start_ + 1);
      }
      // Cleared only after the command has used the range.
      fader_start_ = 0;
      fader_end_ = 0;
      break;
    }
    default:
      break;
  }
}

void RightWidget::PushCurveEdit(const std::shared_ptr<const SingPattern>& pattern, int first,
                                int count) {
  // The old values come from the press snapshot, the new ones from the pattern, where the previews
  // have already written them. Slice pads both to the same length, so ticks past the end of the
  // curve as it was at the press are restored as erased.
  QList<float> before = Slice(press_snapshot_, first, count);
  QList<float> after = Slice(pattern->GetCurve(edit_type_), first, count);
  SongSession::instance()->Push(
      new CurveEditCommand(pattern, first, edit_type_, std::move(before), std::move(after)));
}

// ---- Rap mode ---------------------------------------------------------------------------

void RightWidget::PressRap(QMouseEvent* event, const SingPattern& pattern) {
  if (event->button() == Qt::RightButton) return;
  qInfo() << "mousePressEvent";
  const QPoint point = Rounded(event->position());
  switch (tool_) {
    case kToolPen:
    case kToolFader: {
      const auto hit = params::FindTrendHit(pattern, point.x(), [this, &pattern](int tick) {
        return ColumnOfNoteTick(pattern, tick);
      });
      drag_note_ = hit ? hit->note : nullptr;
      if (hit) {
        drag_grip_ = hit->grip;
        // The old pair is recorded now because the previews change the note during the drag. It is
        // the user's only when both values are set, else both come from the service.
        const bool user = drag_note_->left_pitch() >= 0 && drag_note_->right_pitch() >= 0;
        drag_left_before_ = user ? drag_note_->left_pitch() : drag_note_->rap_ctrl_info().first;
        drag_right_before_ = user ? drag_note_->right_pitch() : drag_note_->rap_ctrl_info().second;
      }
      break;
    }
    case kToolErase:
      stroke_start_ = point.x();
      stroke_end_ = point.x();
      break;
    default:
      // PressCurve sets pressed_ and last_point_ itself, hence the return.
      PressCurve(event, pattern);
      return;
  }
  // The gesture starts even when no note was hit; with the pen or fader its moves then only
  // repaint and its release pushes nothing.
  pressed_ = true;
  last_point_ = point;
}

void RightWidget::MoveRap(QMouseEvent* event, const SingPattern& pattern) {
  const QPoint point = Rounded(event->position());
  if ((tool_ == kToolPen || tool_ == kToolFader) && drag_note_) {
    const auto bounds = params::TrendBoundsOf(pattern, *drag_note_);
    // The full canvas height spans the whole band, upwards positive: with a band of 20 and a
    // height of 200, 10 pixels up give 1.
    const float delta =
        (bounds.hi - bounds.lo) * (-static_cast<float>(point.y() - last_point_.y()) / height());
    // The drag step is worked out on a copy and previewed through the song's write path: the
    // note is the song's, and the one command at the release marks the work.
    const std::shared_ptr<Note> dragged = drag_note_->Clone();
    params::DragTrend(*dragged, drag_grip_, delta, bounds);
    SongEdits& edits = SongSession::instance()->edits();
    SongEdits::Preview preview(edits);
    edits.SetNoteRapControl(state_->pattern(), drag_note_, dragged->left_pitch(),
                            dragged->right_pitch());
    // Advances even when the step was refused at a bound, so turning back moves the end at once
    // instead of first retracing the overshoot.
    last_point_ = point;
  } else if (tool_ == kToolErase) {
    stroke_end_ = point.x();
  }
  update();
}

void RightWidget::ReleaseRap(const std::shared_ptr<const SingPattern>& pattern) {
  if ((tool_ == kToolPen || tool_ == kToolFader) && drag_note_) {
    // The previews have already put the dragged pair on the note, so its current values are the
    // new side of the command.
    SongSession::instance()->Push(new RapCtrlCommand(state_, drag_note_, drag_left_before_,
                                                     drag_right_before_, drag_note_->left_pitch(),
                                                     drag_note_->right_pitch()));
    return;
  }
  if (tool_ != kToolErase) return;
  // A sweep may run right to left, so its ends are put in order first.
  const int left = std::min(stroke_start_, stroke_end_);
  const int right = std::max(stroke_start_, stroke_end_);
  auto* parent = new QUndoCommand();
  for (const auto& note : pattern->notes()) {
    const int x1 = ColumnOfNoteTick(*pattern, note->pos());
    const int x2 = ColumnOfNoteTick(*pattern, note->pos() + note->dur());
    // Touching counts as swept: a click at column 120, where both ends are equal, clears a note
    // over 100 to 150.
    if (x2 < left || x1 > right) continue;
    // Built with a parent, the command is owned by it, so the bare new needs no delete. The pair
    // -1, -1 unsets the user's trend, and ShownTrend falls back to the service's.
    new RapCtrlCommand(state_, note, note->left_pitch(), note->right_pitch(), -1, -1, parent);
  }
  // A sweep over no note changed nothing and is no step of the history.
  PushComposite(parent);
}

}  // namespace cantiva
