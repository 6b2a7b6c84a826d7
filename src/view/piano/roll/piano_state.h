#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <memory>

#include "view/piano/roll/note_curve_shift.h"
#include "view/piano/roll/note_item_pool.h"
#include "view/piano/roll/piano_scene.h"
#include "view/piano/roll/piano_widget.h"
#include "view/undo/command/piano_state_interface.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

class NoteGuideOp;
class NoteMoveOp;
class PianoScaleYAxis;
class ScaledXAxis;
class SingNoteItem;
class Track;
struct WorkRenderingResponseEvent;

// The piano roll's controller: the open singing track and pattern, the items of its notes,
// the roll's view, scene and axes, the editing modes and the parameter-area bookkeeping. The
// parameter editors, the note commands and the clipboard reach the roll through it.
//
// Set-up order: the page creates it, the view binds itself and its axes (BindWidget,
// BindScale), the scene binds itself last (BindScene).
class PianoState : public QObject, public PianoStateInterface {
  Q_OBJECT

 public:
  explicit PianoState(QObject* parent);
  ~PianoState() override;

  void BindWidget(PianoWidget* widget);
  void BindScale(ScaledXAxis* scale_x, PianoScaleYAxis* scale_y);
  // Must come after BindWidget and BindScale.
  void BindScene(PianoScene* scene);

  ScaledXAxis* scale_x() const { return scale_x_; }
  PianoScaleYAxis* scale_y() const { return scale_y_; }
  PianoScene* scene() const override { return scene_.data(); }
  PianoWidget* widget() const override { return widget_.data(); }
  std::shared_ptr<const SingTrack> track() const override { return track_; }
  std::shared_ptr<const SingPattern> pattern() const override { return pattern_; }
  const std::shared_ptr<const Note>& sp_note() const { return sp_note_; }
  void set_sp_note(const std::shared_ptr<const Note>& note) { sp_note_ = note; }
  double move_y() const { return move_y_; }
  void set_move_y(double y) { move_y_ = y; }
  int params_widget_count() const { return params_widget_count_; }
  bool params_area_is_show() const { return params_area_is_show_; }
  bool is_overly_vibrato() const { return overly_vibrato_; }
  bool is_draw_pitch() const { return draw_pitch_; }
  bool is_draw_phone() const { return draw_phone_; }

  bool HasPattern() const override { return pattern_ && track_; }
  // Pattern-relative tick to song tick and back; without a pattern the first is the identity
  // and the second 0.
  int NoteTickToScene(int tick) const;
  int SceneTickToNote(int tick) const override;

  void SwitchPattern(const std::shared_ptr<const SingTrack>& track,
                     const std::shared_ptr<const SingPattern>& pattern) override;
  // Re-syncs every item and repaints when the pattern is the open one.
  void UpdatePattern(const std::shared_ptr<const SingPattern>& pattern);
  void AddNoteItem(const std::shared_ptr<const Note>& note, bool select) override;
  void RemoveNoteItem(const std::shared_ptr<const Note>& note) override;
  void SyncNoteGeometryToItem(const std::shared_ptr<const Note>& note) override;
  // The scene tells of the selection once for all of the notes.
  void AddNoteItems(const QList<std::shared_ptr<const Note>>& notes, bool select) override;
  void RemoveNoteItems(const QList<std::shared_ptr<const Note>>& notes) override;
  // Selects every note item, with one selection signal.
  void SelectAllNoteItems();
  void UpdateItems() const;
  QList<SingNoteItem*> NoteItems() const { return note_items_.values(); }
  // By note position, ascending.
  QList<SingNoteItem*> OrderNoteItems() const;
  QList<SingNoteItem*> OrderSelectedNoteItems() const;
  // Whether a note item is selected, asked without building the scene's selection list: the
  // edit menu asks at every selection change, and the list is built anew at each question.
  bool HasSelectedNoteItem() const;
  SingNoteItem* NoteItemOf(const std::shared_ptr<const Note>& note) const;
  QList<NoteItemInterface*> SelectedNoteItems() const override;
  // Turns the previews of all items into one parent of note commands; with |carry_curves|
  // only when a selected item is in preview, and then the curves move with the selection
  // unless only one of its ends moved. A parent made here is deleted unless pushed.
  void CommitNotePreviews(bool carry_curves, bool label, QUndoCommand* parent, bool push) override;
  // Appends to |parent| the curve shift of notes moved from [old_start, old_end) to
  // [new_start, new_end) with their pitch changed by |pitch_delta| (pattern ticks).
  void CommitMoveParams(int old_start, int old_end, int new_start, int new_end, int pitch_delta,
                        QUndoCommand* parent) const;
  // The same for notes that moved each their own way in one step, as one curve command.
  void CommitMoveParams(const QList<CurveMove>& moves, int pitch_delta, QUndoCommand* parent) const;

  // The edit operations on the selected notes, each one step or a refusal toast.
  NoteMoveOp* move_op() const { return move_op_.get(); }
  void AddOrDeleteSp(SingNoteItem* item);
  void ShowPianoMenu(SingNoteItem* item);
  void ShowEditLyricDialog(const QString& title, int first);
  // Moves the selection by |dx| ticks and |dp| semitones as one step, unless lyrics are being
  // edited.
  void SelectNoteItemMove(int dx, int dp, bool snap);

  void set_draw_pitch(bool draw_pitch);
  void set_draw_phone(bool draw_phone);
  void set_overly_vibrato(bool overly_vibrato);

  void AddParams();
  void RemoveParams(QWidget* widget);
  void ShowOrHideParamsArwa(bool show);

  // The open pattern's remembered view: restored when it opens, saved on every scroll or zoom.
  void LoadViewport();
  void SaveViewport();

  // Leaves lyric editing and breath editing; with |clear_selection| also deselects the notes.
  void ClearEditState(bool clear_selection);

 public slots:
  void QuanTizeSelectedNotes();
  // The note tutorial: writes its melody and opens it; inserts the note it left out.
  void StartNoteGuide();
  void InsertGuideNote();
  // Opens the inline lyric editor on the tutorial's inserted note, when it has an item.
  void NoteGuideShowEditLyric();

 signals:
  void SnOpenParamsArea(bool open);
  void SnAddNewParamsWidget();
  void SnRemoveParamsWidget(QWidget* widget);
  void SnParamsWidgetChanged();
  void SnPianoToolChanged();
  void SnParamsDrawChanged();
  void TrackSoloChanged(std::shared_ptr<const Track> track);
  void SnClearState();
  // The roll is about to open another pattern (a block click, or an undo or redo of a step in
  // another pattern). A stroke in progress ends here, while the pattern it began on is still
  // the open one, and pushes that pattern's step: a stroke belongs to the pattern it began on.
  void SnLeavingPattern();
  void SnSwitchPattern();

 private:
  // The keys, the move operation and the wiring of the edit operations; run by BindScene.
  void InitPianoOperate();
  void OnRenderingResponse(const WorkRenderingResponseEvent& event);
  void RepaintScene() const;
  // Gives every note item back to the pool, for the notes of the next pattern.
  void ReturnNoteItems();
  // Deletes every item of the scene, the pool's too.
  void DeleteItems();

  // The page deletes the controller before the view; the items, which use the controller, go
  // with it.
  QPointer<PianoWidget> widget_;
  QPointer<PianoScene> scene_;
  ScaledXAxis* scale_x_ = nullptr;
  PianoScaleYAxis* scale_y_ = nullptr;
  std::shared_ptr<const SingTrack> track_;
  std::shared_ptr<const SingPattern> pattern_;
  int params_widget_count_ = 0;
  bool params_area_is_show_ = false;
  bool overly_vibrato_ = false;
  bool draw_pitch_ = false;
  bool draw_phone_ = false;
  QMap<std::shared_ptr<const Note>, SingNoteItem*> note_items_;
  NoteItemPool item_pool_{this};
  std::shared_ptr<const Note> sp_note_;
  double move_y_ = -1.0;
  std::unique_ptr<NoteMoveOp> move_op_;
  NoteGuideOp* guide_op_;
};

}  // namespace cantiva
