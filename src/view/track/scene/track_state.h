#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>

#include "view/track/item/pattern_block_host.h"
#include "view/track/lanes/lane_host.h"
#include "view/track/scene/track_clipboard.h"
#include "view/track/scene/track_file_imports.h"
#include "view/track/scene/track_widget.h"
#include "view/undo/command/track_state_interface.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/track/track.h"

class QMenu;
class QUndoCommand;

namespace cantiva {

class BasePatternItem;
class ScaledXAxis;
class TrackScaleYAxis;
class TrackScene;
class WorkRenderingResponseEvent;

// The controller of one track view: it knows the view, its scene and axes, keeps the selected
// track rows and the table from each pattern of the open song to the block that shows it,
// creates tracks as undo steps within the track limit, rebuilds the blocks from the song
// after every change, commits the blocks' previews as one undo step, answers the clipboard for
// the track heads and the track view, and carries the signals between heads, strip and lanes.
//
// The blocks and the song lanes it hosts see it only as their host, so that they build without
// the page around them; the blocks are kept in pattern-id order (creation order), and every
// list of blocks it hands out follows that order. User-interface thread only.
class TrackState : public TrackStateInterface, public PatternBlockHost, public LaneHost {
  Q_OBJECT

 public:
  static constexpr int kMaxTracks = 30;
  // A new lone singing track gets one empty pattern of this length from tick 0.
  static constexpr int kNewPatternTicks = 21120;
  static constexpr int kRapPatternType = 1;
  static constexpr char kDefaultSingerId[] = "f532206c-47de-4103-9017-cbb91b3f9366";
  static constexpr char kDefaultRapSingerId[] = "fdf0e0c3-2b45-4dd3-b3c7-70fdfa55457f";
  // A renamed pattern keeps at most this many of the typed characters.
  static constexpr int kMaxPatternNameChars = 50;
  // The tempo a plain audio import carries (it never reaches the song).
  static constexpr float kDefaultImportBpm = 120;
  // A recording pattern grows by this much whenever a note passes its end.
  static constexpr int kRecordGrowthTicks = 21120;

  // A given clipboard is not owned; without one the controller works with the editor's shared
  // clipboard, whose edit requests then reach ExecuteOperate.
  explicit TrackState(TrackClipboard* clipboard = nullptr, QObject* parent = nullptr);
  ~TrackState() override;

  void BindWidget(TrackWidget* widget);
  void BindScale(ScaledXAxis* scale_x, TrackScaleYAxis* scale_y);
  void BindScene(TrackScene* scene);
  TrackWidget* widget() const override;
  QGraphicsScene* scene() const override;
  TrackScene* track_scene() const;
  ScaledXAxis* scale_x() const override { return scale_x_; }
  TrackScaleYAxis* scale_y() const override { return scale_y_; }
  int RowAt(double scene_y) const override;
  TrackClipboard* clipboard() const { return clipboard_; }

  // ---- Track selection (no signal; whoever changes it emits SnSelectedTrackIndexChanged) --
  void AddSelectedTrack(int index) override { selected_tracks_.append(index); }
  void RemoveSelectedTrack(int index) { selected_tracks_.removeOne(index); }
  void ClearSelectedTrack() override { selected_tracks_.clear(); }
  bool TrackIsSelected(int index) const override { return selected_tracks_.contains(index); }
  int SelectedTrackCount() const { return static_cast<int>(selected_tracks_.size()); }
  const QList<int>& selected_tracks() const { return selected_tracks_; }

  // ---- Pattern blocks -----------------------------------------------------------------
  BasePatternItem* GetPatternItemByPattern(const std::shared_ptr<const Pattern>& pattern) const;
  QList<BasePatternItem*> PatternItems() const;
  QList<BasePatternItem*> SelectedPatternItemList() const override;
  QList<PatternItemInterface*> SelectedPatternItems() const override;
  void UpdateItems();
  void CommitPatternPreviews(bool label, QUndoCommand* parent) override;
  // Selects the pattern's block alone without sending it back to the piano roll.
  void SwitchSelectedPattern(const std::shared_ptr<const Pattern>& pattern);
  bool send_select_pattern() const { return send_select_pattern_; }
  void set_send_select_pattern(bool send) { send_select_pattern_ = send; }

  void ExpandWorksDurationWhenNeed(int tick) override;

  // ---- Pattern menu ---------------------------------------------------------------------
  // Pops the menu for the selected blocks up at the cursor; it deletes itself when closed.
  void ShowPatternMenu(BasePatternItem* item) override;
  // The menu's entries for the current selection.
  void FillPatternMenu(QMenu& menu);
  bool SelectedPatternExistMute() const;

  // Who asks for files to import from the menus and double clicks; not owned. Null (the
  // default) leaves it to the controller's own file dialogs.
  void set_file_imports(TrackFileImports* imports) { file_imports_ = imports; }

  // A reverb level being dragged on a head reaches the engine only; the song keeps its value
  // until the drag ends as an undo step.
  void PreviewReverbLevel(int engine_track_id, int type, float db);

 public slots:
  // ---- Track creation -----------------------------------------------------------------
  // False, with a toast, when the song already has kMaxTracks tracks.
  bool AddNewSingTrack(bool rap = false, const QString& singer_id = QString());
  bool AddNewAudioTrack();
  // No limit check. Without a parent the command is pushed at once and a singing track gets
  // its empty pattern; with one it stays a child for the caller to push. Index -1 appends.
  std::shared_ptr<SingTrack> CreateNewSingTrack(bool rap, const QString& singer_id,
                                                QUndoCommand* parent, int index) override;
  std::shared_ptr<Track> CreateNewAudioTrack(QUndoCommand* parent, int index) override;

  // ---- Imports (each one undo step; a null track means a new one) ------------------------
  // An empty singing pattern of kNewPatternTicks at the tick (unsnapped) as one undo step.
  void CreateNewSingPattern(const std::shared_ptr<const SingTrack>& track, int tick);
  // Ask for a file, then import it at the tick. The MIDI one refuses at the track limit
  // before asking; every import that would pass the limit is refused when it runs.
  void ImportAudioForFileSelectDialog(const std::shared_ptr<const AudioTrack>& track = nullptr,
                                      int tick = 0);
  void ImportMidiForFileSelectDialog(const std::shared_ptr<const SingTrack>& track = nullptr,
                                     int tick = 0);
  // An audio file as a pattern at the tick. `from_material` marks an accompaniment whose
  // tempo `bpm` replaces the song's (after asking, unless the user chose not to be asked); a
  // tempo that is not positive leaves the song's tempos alone.
  void HandleAudioImport(const QString& path,
                         const std::shared_ptr<const AudioTrack>& track = nullptr, int tick = 0,
                         bool from_material = false, float bpm = kDefaultImportBpm);
  // A MIDI file as singing patterns from the tick, one per chosen MIDI track, after the import
  // dialog; a rhythm pattern of the material library (`from_material`, named `title`) goes
  // straight onto a new rap track.
  void HandleMidiImport(const QString& path,
                        const std::shared_ptr<const SingTrack>& track = nullptr, int tick = 0,
                        bool from_material = false, const QString& title = QString());
  // The vocal-to-MIDI result for the audio pattern `source`: the notes inside its audible
  // window on a new singing track, with one consonant length in seconds per note and a pitch
  // track in Hz at 100 frames a second. The arrays are read only during the call and only
  // within their counts.
  void HandleA2MMid(const QString& path, const float* pitch, int pitch_count,
                    const float* consonant, int consonant_count,
                    const std::shared_ptr<const AudioPattern>& source);
  // MIDI recording made a pattern of its own on the record track.
  void CreatePatternByMidiRecord(const std::shared_ptr<const SingTrack>& track,
                                 const std::shared_ptr<SingPattern>& pattern);
  // A recorded note from `start_tick` to `end_tick` (song ticks) may open the pattern's window
  // earlier or grow the pattern; the change joins the note's command `parent`.
  void ChangePatternGeometryByMidiRecord(QUndoCommand* parent,
                                         const std::shared_ptr<const SingPattern>& pattern,
                                         int start_tick, int end_tick);

  // ---- Scene synchronisation ----------------------------------------------------------
  void SyncAllTrackToScene(bool reset_view);
  void SyncTrackToScene(const std::shared_ptr<const Track>& track, bool remove) override;
  void SyncPatternToScene(const std::shared_ptr<const Track>& track,
                          const std::shared_ptr<const Pattern>& pattern, bool remove,
                          bool select) override;
  void SyncGeometryToPatternItem(const std::shared_ptr<const Pattern>& pattern) override;

  // The clipboard's request for the focused area; each area acts only for its own focus.
  void ExecuteOperate(int focus, int operate);

  // Unmutes every selected pattern when one is muted, else mutes them all; one undo step.
  void MuteSelectedPattern();
  // Asks for a name for the selected patterns.
  void PatternRename();
  // Asks for the first selected audio pattern's transposition.
  void AudioPatternToneChanged();
  void ManualSpeedTest();

 signals:
  void SnSyncTracksToSingerList();
  void SnOpenControlArea(bool open);
  void SnControlAreaTypeChanged();
  void SnClickControlAreaButton();
  void SnInsertMark(const QString& name = QString());
  void SnInsertTempo();
  void SnInsertBeat();
  void SnInsertTone();
  void SoloChanged(const std::shared_ptr<const Track>& track);

 private:
  // Renames the patterns that still have blocks, as one undo step; an empty text is refused.
  void RenamePatterns(const QList<std::shared_ptr<const Pattern>>& patterns, const QString& typed);
  void HandleHeadsOperate(int operate);
  void HandleViewOperate(int operate);
  void CopySelectedTracks() const;
  void DeleteSelectedTracks();
  void CopySelectedPatterns() const;
  void DeleteSelectedPatterns();
  // The scene's selected blocks, top of the stacking order first.
  QList<BasePatternItem*> SelectedItemsInStackingOrder() const;
  bool RecordTrackChosen() const;
  void RepaintOnSingingDone(const WorkRenderingResponseEvent& event);
  void ConnectScene();
  // Forgets the blocks and takes back the predicates when the scene goes.
  void ReleaseScene();
  std::shared_ptr<Track> PushOrKeep(const std::shared_ptr<Track>& track, QUndoCommand* parent,
                                    int index);
  void ConnectTransportImports();
  // False, with the imports' toast, when adding `new_tracks` tracks would pass kMaxTracks:
  // every import that makes tracks meets the limit the MIDI file dialog meets.
  bool RoomForImportedTracks(int new_tracks) const;
  // The import of an audio file whose duration is known; `set_tempo` first replaces the
  // song's tempos by one of `bpm` at tick 0.
  void RunAudioImport(const QString& path, const std::shared_ptr<const AudioTrack>& track, int tick,
                      double duration, bool from_material, bool set_tempo, float bpm);
  struct MidiImport;
  struct MidiChoice;
  void RunMidiImport(const MidiImport& import, const MidiChoice& choice);
  // The song's track at `index` when a track was given and that one is a singing track of
  // the chosen kind; else null.
  std::shared_ptr<const SingTrack> ExistingMidiTarget(const MidiImport& import,
                                                      const MidiChoice& choice, int index);
  // A new track for a MIDI row, made under `parent` to be inserted at `index`.
  std::shared_ptr<SingTrack> NewMidiTarget(const MidiImport& import, const MidiChoice& choice,
                                           const QString& row_name, QUndoCommand* parent,
                                           int index);

  QPointer<TrackWidget> widget_;
  QPointer<TrackScene> scene_;
  TrackScaleYAxis* scale_y_ = nullptr;
  ScaledXAxis* scale_x_ = nullptr;
  std::unique_ptr<TrackClipboard> shared_clipboard_;
  TrackClipboard* clipboard_;
  QList<int> selected_tracks_;
  // Keyed on the pattern id, which counts up with every new pattern.
  std::map<int64_t, BasePatternItem*> items_;
  bool send_select_pattern_ = true;
  TrackFileImports* file_imports_ = nullptr;
};

}  // namespace cantiva
