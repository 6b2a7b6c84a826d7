/*
 * Fills a singing pattern with a fixed melody that lacks one note, opens it in the roll and
 * reports the rectangle where that note belongs; a later call pushes the note as a command. A run
 * either reuses the work's lone, still empty singing track or requests a new one by signal, and
 * both ways join in the same filling code. The note objects are members rebuilt by a run, so the
 * inserted note is the object of the latest run. Zoom and scroll have to be set before the
 * rectangle is computed, since it is read from the axis and the widget's transform.
 */
#include "view/piano/roll/note_guide_op.h"

#include <QRectF>
#include <array>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/create_module_service.h"
#include "models/module/track_module_service.h"
#include "models/work/user_work_center.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/roll_units.h"
#include "view/undo/command/note_changed_cmd.h"
#include "works/bean/work_structure.h"

namespace cantiva {

namespace {

// A row of plain literals, so that the table can be constexpr; MakeNote turns it into a Note.
// `pos` and `dur` are ticks from the pattern's start.
struct MelodyNote {
  int pos;
  int dur;
  int pitch;
  const char16_t* lyric;
  const char* pronunciation;
};

// The hole in the table is the lesson: the note at 3360 ends at 3737 and the next starts at 4080,
// which leaves 3840 to 4080 free for kGuideNote.
constexpr std::array<MelodyNote, 13> kMelody{{
    {1920, 240, 61, u"一", "yi"},
    {2160, 240, 61, u"闪", "shan"},
    {2400, 240, 68, u"一", "yi"},
    {2640, 240, 68, u"闪", "shan"},
    {2880, 240, 70, u"亮", "liang"},
    {3120, 240, 70, u"晶", "jing"},
    {3360, 377, 68, u"晶", "jing"},
    {4080, 240, 66, u"天", "tian"},
    {4320, 240, 65, u"都", "dou"},
    {4560, 240, 65, u"是", "shi"},
    {4800, 240, 63, u"小", "xiao"},
    {5040, 240, 63, u"星", "xing"},
    {5280, 480, 61, u"星", "xing"},
}};
// Fills the hole exactly: 3840 + 240 = 4080, the start of the next melody note. GuideNoteRect
// measures this row too, so the highlight follows a change made here.
constexpr MelodyNote kGuideNote{3840, 240, 66, u"满", "man"};

constexpr char kGuideTrackName[] = "Orvane";
constexpr float kGuideTempo = 65.0f;
constexpr double kGuideTimeFactor = 2.0;
// The tutorial shows the melody from its first note at the view's left edge.
constexpr int kGuideFirstTick = 1920;
// The highlight's place in the editor: the roll's key strip and time ruler lie before the view,
// and the frame reaches a little past the note.
constexpr int kKeyStripOffset = 83;
constexpr int kFrameLead = 3;
constexpr int kRulerOffset = 18;
constexpr int kFrameWidthExtra = 5;
constexpr int kFrameHeightExtra = 10;
constexpr int kPitchRows = 128;
constexpr int kNoViewPort = -1;

std::shared_ptr<Note> MakeNote(const MelodyNote& row) {
  auto note = std::make_shared<Note>(row.pos, row.dur, row.pitch);
  note->set_lyric(QString::fromUtf16(row.lyric));
  note->set_pronouncing(QString::fromLatin1(row.pronunciation));
  return note;
}

QString GuideSingerId() {
  return ModelProvider::instance()->LocalReqGetQStrData(
      settings::kGroupAppSetting, settings::kNoteGuideSingerId,
      QString::fromLatin1(settings::kNoteGuideSingerIdDefault));
}

// The work's only track when it is a singing track holding one empty pattern at play position 0.
std::shared_ptr<const SingPattern> FreshSongPattern(const Work& work,
                                                    std::shared_ptr<const SingTrack>* track) {
  // Each failed check returns before `track` is written, so a null result leaves the caller's
  // pointer as it was.
  if (work.TrackSize() != 1) return nullptr;
  auto sing_track = std::dynamic_pointer_cast<const SingTrack>(work.GetTrackByIndex(0));
  if (!sing_track || sing_track->patterns().size() != 1) return nullptr;
  auto pattern = std::dynamic_pointer_cast<const SingPattern>(sing_track->patterns().front());
  if (!pattern || !pattern->notes().isEmpty() || pattern->play_pos() != 0) return nullptr;
  *track = sing_track;
  return pattern;
}

}  // namespace

NoteGuideOp::NoteGuideOp(PianoState* state, QObject* parent) : QObject(parent), state_(state) {}

void NoteGuideOp::InitNotes() {
  // Without this a second run would append thirteen more notes to the first run's. Dropping the
  // old pointers does not harm a pattern that still shares those notes.
  melody_notes_.clear();
  for (const MelodyNote& row : kMelody) melody_notes_.append(MakeNote(row));
  guide_note_ = MakeNote(kGuideNote);
}

void NoteGuideOp::StartGuide() {
  std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  // Leaves before InitNotes, so without a work the notes of an earlier run stay in place.
  if (!work) return;
  InitNotes();
  SongEdits& edits = SongSession::instance()->edits();
  TrackModuleService* tracks = TrackModuleService::instance();
  std::shared_ptr<const SingTrack> track;
  std::shared_ptr<const SingPattern> pattern = FreshSongPattern(*work, &track);
  if (pattern) {
    edits.SetTrackName(track, QString::fromLatin1(kGuideTrackName));
    edits.SetTrackSinger(track, GuideSingerId());
    emit tracks->SnTrackSwitchSinger(track);
    edits.SetTempos({std::make_shared<Tempo>(0, kGuideTempo)});
    AudioControl::instance()->TempoChanged();
    edits.RememberViewPort(pattern, ViewPort{kNoViewPort, kNoViewPort, kNoViewPort, kNoViewPort});
    // The roll shows no pattern while the notes go in; the SwitchPattern further down opens this
    // one once it is filled.
    state_->SwitchPattern(nullptr, nullptr);
  } else {
    // The new track is looked up as the work's last right after this signal, so the slot has to
    // run directly, not queued, and append to this same work.
    emit tracks->SnCreateNewSingerTrackByMenu(false, GuideSingerId());
    track =
        std::dynamic_pointer_cast<const SingTrack>(work->GetTrackByIndex(work->TrackSize() - 1));
    // If the last track is not a singing track with one pattern, `pattern` stays null: nothing is
    // written or opened, yet the zoom and the rectangle below still follow.
    if (track && track->patterns().size() == 1) {
      pattern = std::dynamic_pointer_cast<const SingPattern>(track->patterns().front());
    }
  }
  if (pattern) {
    for (const std::shared_ptr<Note>& note : melody_notes_) edits.AddNote(pattern, note);
    work->MarkNotes(pattern);
    emit tracks->SnSwitchPatternSelectedByPianoUndoCmd(pattern);
    state_->SwitchPattern(track, pattern);
  }
  state_->scale_x()->set_scale_factor(kGuideTimeFactor);
  if (state_->widget() != nullptr) state_->widget()->AlignTickToX(kGuideFirstTick, 0);
  emit CreateModuleService::instance()->SnGuideNoteRect(GuideNoteRect());
}

// Maps the note's scene corner into the view, then adds the fixed offsets. Pitch 66 gives 128 - 65
// = 63, so the corner lies 63 row heights below the scene's top.
QRect NoteGuideOp::GuideNoteRect() const {
  const double row_height = roll::RowHeight(*state_->scale_y());
  // As if the pattern started at tick 0: the tutorial's pattern does.
  const QPointF scene(state_->scale_x()->TickToSceneX(kGuideNote.pos),
                      (kPitchRows - (kGuideNote.pitch - 1)) * row_height);
  // Without a widget there is no scroll to take off, and the scene point is used as it is.
  const QPointF view =
      state_->widget() != nullptr ? state_->widget()->viewportTransform().map(scene) : scene;
  // The left edge lands 83 - 3 = 80 pixels right of the mapped point. The scene x of tick 240
  // serves as the width, which holds while tick 0 lies at x 0.
  const QRectF frame(view.x() + kKeyStripOffset - kFrameLead, view.y() + kRulerOffset,
                     state_->scale_x()->TickToSceneX(kGuideNote.dur) + kFrameWidthExtra,
                     row_height + kFrameHeightExtra);
  return frame.toRect();
}

void NoteGuideOp::InsertGuideNote() {
  // Needs an earlier StartGuide, which makes the note, and a pattern open in the roll; otherwise
  // the call does nothing.
  if (!guide_note_ || !state_->HasPattern()) return;
  auto* command = new NoteChangedCmd(state_, guide_note_);
  // The note is not in the pattern yet, so the command adds it; quantize passes true to the same
  // command for a removal.
  command->SetBeforeExist(false);
  SongSession::instance()->Push(command);
}

}  // namespace cantiva
