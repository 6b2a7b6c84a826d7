/*
 * Decides which edit operations are available, passes them on, and holds copies of what was last
 * copied. A slot such as Cut checks the focus, AudioControl's can_operate and the registered
 * selection predicates, then emits ExcuteOperate for the focused area. SetTrack, SetPattern and
 * SetNote each build a fresh Content, put it in place of the old one and set clip_type_, which
 * CanPasteOperate later compares with the focus. CloneAndReport puts a copy and a paste between
 * SaveState and RestoreState, so a clone leaves the earlier content in place.
 */
#include "view/undo/clipboard/cv_clip_board.h"

#include <algorithm>

#include "models/util/model_log.h"
#include "models/work/user_work_center.h"
#include "util/single_instance.h"
#include "view/common/toast/cv_toast.h"
#include "view/edit/audio/audio_control.h"

namespace cantiva {

namespace {

bool Holds(const std::function<bool()>& predicate) { return predicate && predicate(); }

bool CanEdit() { return AudioControl::instance()->can_operate(); }

}  // namespace

CvClipBoard* CvClipBoard::instance() { return SingleInstance<CvClipBoard>::Get(); }

CvClipBoard::CvClipBoard() {
  // Registration lets both enums travel as signal arguments through queued connections.
  qRegisterMetaType<FocusType>();
  qRegisterMetaType<OperateType>();
}

void CvClipBoard::set_focus_type(FocusType type) {
  // Stored before the signals go out, so a directly connected listener that asks CanPasteOperate
  // or its siblings gets the answer for the new focus.
  focus_type_ = type;
  DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_WORK) << "cv clip change focus: " << type;
  emit FocusChanged(type);
  emit RefreshOperateCanUse();
}

void CvClipBoard::RegisterTrackFunc(const std::function<bool()>& has_selection) {
  track_selected_ = has_selection;
}

void CvClipBoard::RegisterPatternFunc(const std::function<bool()>& has_selection) {
  pattern_selected_ = has_selection;
}

void CvClipBoard::RegisterTNoteFunc(const std::function<bool()>& has_selection) {
  note_selected_ = has_selection;
}

bool CvClipBoard::CanOtherOperate() const {
  // All three predicates must be registered although only the focused one is called;
  // CanSplitOperate needs just the focused one.
  if (!CanEdit() || !track_selected_ || !pattern_selected_ || !note_selected_) return false;
  return FocusedHasSelection();
}

bool CvClipBoard::CanPasteOperate() const {
  // ClipType and FocusType number their areas alike, so patterns (2) can be pasted only while the
  // track view (2) has the focus; the two enums must be renumbered together.
  return CanEdit() && clip_type_ != kClipNone && static_cast<int>(clip_type_) == focus_type_;
}

bool CvClipBoard::CanSplitOperate() const {
  if (!CanEdit()) return false;
  return (focus_type_ == kFocusTrackView || focus_type_ == kFocusPiano) && FocusedHasSelection();
}

bool CvClipBoard::FocusedHasSelection() const {
  switch (focus_type_) {
    case kFocusTrackHeads:
      return Holds(track_selected_);
    case kFocusTrackView:
      return Holds(pattern_selected_);
    case kFocusPiano:
      return Holds(note_selected_);
    case kFocusNone:
      break;
  }
  return false;
}

void CvClipBoard::EmitForFocus(OperateType operate) { emit ExcuteOperate(focus_type_, operate); }

void CvClipBoard::Cut() {
  if (CanOtherOperate()) EmitForFocus(kCut);
}

void CvClipBoard::Copy() {
  if (!CanOtherOperate()) return;
  EmitForFocus(kCopy);
  emit RefreshOperateCanUse();
}

void CvClipBoard::Paste() {
  if (CanPasteOperate()) EmitForFocus(kPaste);
}

void CvClipBoard::Clone() {
  if (CanOtherOperate()) EmitForFocus(kClone);
}

void CvClipBoard::Delete() {
  if (CanOtherOperate()) EmitForFocus(kDelete);
}

void CvClipBoard::Split() {
  if (CanSplitOperate()) EmitForFocus(kSplit);
}

void CvClipBoard::SelectAll() {
  // Selecting changes no content, so a focused area is enough and can_operate is not asked.
  if (focus_type_ != kFocusNone) EmitForFocus(kSelectAll);
}

void CvClipBoard::DeSelect() {
  if (focus_type_ != kFocusNone) EmitForFocus(kDeSelect);
}

void CvClipBoard::SetTrack(const QList<std::shared_ptr<const Track>>& tracks) {
  Content content;
  for (const auto& track : tracks) content.tracks.append(CopyTrack(track));
  content_ = std::move(content);
  clip_type_ = kClipTracks;
}

void CvClipBoard::SetPattern(const QList<std::shared_ptr<const Pattern>>& patterns) {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  Content content;
  for (const auto& pattern : patterns) {
    const std::shared_ptr<Pattern> copy = CopyPattern(pattern);
    if (!copy) continue;
    // The index comes from the source's track id, as the copy has not joined a track yet; without
    // a current song it is not set here.
    if (work)
      copy->set_src_track_index(work->TrackIndex(work->GetTrack(pattern->pattern_id().track_id)));
    content.patterns.append(copy);
  }
  content_ = std::move(content);
  clip_type_ = kClipPatterns;
}

void CvClipBoard::SetNote(const QList<std::shared_ptr<const Note>>& notes,
                          PianoStateInterface* state) {
  Content content;
  for (const auto& note : notes) content.notes.append(CopyNote(note));
  std::stable_sort(content.notes.begin(), content.notes.end(),
                   [](const auto& left, const auto& right) { return left->pos() < right->pos(); });
  if (!content.notes.isEmpty() && state && state->pattern()) {
    // The sort puts the earliest note in front: notes at 480 (length 240) and 960 (length 480)
    // fetch curves from 480 over 1440 - 480 = 960 ticks.
    const int first = content.notes.front()->pos();
    const int end = content.notes.back()->pos() + content.notes.back()->dur();
    content.curves = state->pattern()->GetCurves(first, end - first);
  }
  content_ = std::move(content);
  clip_type_ = kClipNotes;
}

// Copies the lists of shared pointers, not the objects; the setters replace content_ as a whole,
// so a saved entry keeps its lists.
void CvClipBoard::SaveState() { saved_.append({clip_type_, content_}); }

void CvClipBoard::RestoreState() {
  if (saved_.isEmpty()) return;
  SavedState state = saved_.takeLast();
  clip_type_ = state.type;
  content_ = std::move(state.content);
}

void CvClipBoard::CloneAndReport(FocusType focus, const std::function<void()>& copy_selection,
                                 const std::function<bool()>& paste_as_clone) {
  SaveState();
  copy_selection();
  // The paste must be finished when this returns, because RestoreState then puts the old content
  // back.
  const bool done = paste_as_clone();
  RestoreState();
  ReportResult(focus, kClone, done);
}

void CvClipBoard::ReportResult(FocusType focus, OperateType operate, bool done) {
  if (done) return;
  const QString text = FailureText(focus, operate);
  if (!text.isEmpty()) CvToast::instance()->showTips(ToastMsg::TOAST_INFO, text);
}

QString CvClipBoard::FailureText(FocusType focus, OperateType operate) {
  const bool split = operate == kSplit;
  if (operate != kPaste && operate != kClone && !split) return {};
  switch (focus) {
    case kFocusPiano:
      return split ? QStringLiteral("操作失败，无经过时间轴音符")
                   : QStringLiteral("粘贴失败，不能在此处进行操作");
    case kFocusTrackView:
      return split ? QStringLiteral("操作失败，无经过时间轴分片")
                   : QStringLiteral("无法完成操作，类型不兼容或其他问题");
    case kFocusTrackHeads:
      // A split yields no text for the track heads, so ReportResult shows no toast.
      return split ? QString() : QStringLiteral("粘贴失败，超出最大轨道数量或类型不兼容");
    case kFocusNone:
      break;
  }
  return {};
}

}  // namespace cantiva
