#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "view/undo/command/piano_state_interface.h"
#include "view/undo/command/track_state_interface.h"
#include "works/bean/curve/curve_container.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/track/track.h"
#include "works/bean/work.h"
#include "works/bean/work_structure.h"

namespace cantiva {

// The editor's own clipboard for tracks, patterns and notes (the system clipboard is not
// used). It follows which edit area has the keyboard focus, offers the eight edit operations
// as slots that check availability and then ask the focused area's controller to act
// (ExcuteOperate), holds deep copies of what was copied, and pastes or splits at the play
// cursor as one undoable composite each. Its content is independent of the open song.
//
// User-interface thread only.
class CvClipBoard : public QObject {
  Q_OBJECT

 public:
  enum ClipType : int { kClipNone = 0, kClipTracks = 1, kClipPatterns = 2, kClipNotes = 3 };
  enum FocusType : int {
    kFocusNone = 0,
    kFocusTrackHeads = 1,
    kFocusTrackView = 2,
    kFocusPiano = 3
  };
  enum OperateType : int {
    kCut = 0,
    kCopy = 1,
    kPaste = 2,
    kClone = 3,
    kDelete = 4,
    kSplit = 5,
    kSelectAll = 6,
    kDeSelect = 7,
  };

  // At most this many tracks after a paste of tracks.
  static constexpr int kMaxTracks = 30;

  static CvClipBoard* instance();

  CvClipBoard();

  ClipType clip_type() const { return clip_type_; }
  void set_clip_type(ClipType type) { clip_type_ = type; }
  FocusType focus_type() const { return focus_type_; }
  // Emits FocusChanged and RefreshOperateCanUse, also for the value it already has.
  void set_focus_type(FocusType type);

  // Whether the track heads, the track view and the piano roll have a selection; an empty
  // callable unregisters.
  void RegisterTrackFunc(const std::function<bool()>& has_selection);
  void RegisterPatternFunc(const std::function<bool()>& has_selection);
  void RegisterTNoteFunc(const std::function<bool()>& has_selection);

  // Cut, copy, clone and delete: editing allowed and the focused area has a selection.
  bool CanOtherOperate() const;
  // Editing allowed and the content belongs to the focused area.
  bool CanPasteOperate() const;
  // Editing allowed and the track view or the piano roll has the focus and a selection.
  bool CanSplitOperate() const;

  // Store deep copies; the sources are left untouched.
  void SetTrack(const QList<std::shared_ptr<const Track>>& tracks);
  void SetPattern(const QList<std::shared_ptr<const Pattern>>& patterns);
  // `notes` is not empty and belongs to the pattern open in `state`.
  void SetNote(const QList<std::shared_ptr<const Note>>& notes, PianoStateInterface* state);

  // Each returns false and changes nothing when it cannot run.
  bool PasteTrack(TrackStateInterface* state);
  bool PastePattern(TrackStateInterface* state, bool clone);
  bool PasteNote(PianoStateInterface* state, bool clone);
  bool SplitPattern(TrackStateInterface* state);
  bool SplitNote(PianoStateInterface* state);

  // A pair of calls around a clone, so that the content stays what it was.
  void SaveState();
  void RestoreState();

  // What a controller does for clone (op 3) and for the paste (op 2) and split (op 5) of its
  // area: the clone wraps copy and paste in SaveState and RestoreState; a false result of the
  // paste or split is shown as a toast at the information level with the area's message.
  void CloneAndReport(FocusType focus, const std::function<void()>& copy_selection,
                      const std::function<bool()>& paste_as_clone);
  static void ReportResult(FocusType focus, OperateType operate, bool done);
  // The area's message for a false result of a paste, a clone or a split.
  static QString FailureText(FocusType focus, OperateType operate);

  // Deep copies with new identities; the model ids are given when the copy joins a track, a
  // song or the engine.
  static std::shared_ptr<Track> CopyTrack(const std::shared_ptr<const Track>& track);
  static std::shared_ptr<SingTrack> CopySingTrack(const std::shared_ptr<const SingTrack>& track);
  static std::shared_ptr<AudioTrack> CopyAudioTrack(const std::shared_ptr<const AudioTrack>& track);
  static std::shared_ptr<Pattern> CopyPattern(const std::shared_ptr<const Pattern>& pattern);
  static std::shared_ptr<SingPattern> CopySingPattern(
      const std::shared_ptr<const SingPattern>& pattern);
  static std::shared_ptr<AudioPattern> CopyAudioPattern(
      const std::shared_ptr<const AudioPattern>& pattern);
  static std::shared_ptr<Note> CopyNote(const std::shared_ptr<const Note>& note);
  static std::shared_ptr<Tempo> CopyTempo(const std::shared_ptr<Tempo>& tempo);
  static std::shared_ptr<Beat> CopyBeat(const std::shared_ptr<Beat>& beat);
  static std::shared_ptr<Tone> CopyTone(const std::shared_ptr<Tone>& tone);
  // The whole song, taken on the user-interface thread (identities, marks and each pattern's
  // singing method kept), for the backup to write from its own thread.
  static std::shared_ptr<Work> CopyWork(const std::shared_ptr<const Work>& work);

 signals:
  void RefreshOperateCanUse();
  void ExcuteOperate(FocusType focus, OperateType operate);
  void FocusChanged(FocusType focus);

 public slots:
  void Cut();
  void Copy();
  void Paste();
  void Clone();
  void Delete();
  void Split();
  void SelectAll();
  void DeSelect();

 private:
  // Exactly one list is used, the one of the clip type.
  struct Content {
    QList<std::shared_ptr<Track>> tracks;
    QList<std::shared_ptr<const Pattern>> patterns;
    QList<std::shared_ptr<const Note>> notes;
    std::shared_ptr<CurveContainer> curves;
  };
  struct SavedState {
    ClipType type;
    Content content;
  };

  // The predicate of the focused area; false when it is unregistered or with no focus.
  bool FocusedHasSelection() const;
  void EmitForFocus(OperateType operate);

  ClipType clip_type_ = kClipNone;
  FocusType focus_type_ = kFocusNone;
  Content content_;
  QList<SavedState> saved_;
  std::function<bool()> track_selected_;
  std::function<bool()> pattern_selected_;
  std::function<bool()> note_selected_;
};

}  // namespace cantiva

Q_DECLARE_METATYPE(cantiva::CvClipBoard::FocusType)
Q_DECLARE_METATYPE(cantiva::CvClipBoard::OperateType)
