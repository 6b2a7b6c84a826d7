#pragma once

#include <QGraphicsItem>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

#include "view/undo/command/piano_state_interface.h"
#include "works/bean/note/note.h"

class QUndoCommand;

namespace cantiva {

class NoteClipOp;
class NoteGeometryCmd;
class NoteMoveOp;
class PianoState;
class TextEditItem;
class ToneEditItem;

// The item of one note of the pattern open in the piano roll: a bar in its pitch row with the
// consonant and breath regions in front of it, and the lyric, pronunciation and (on rap notes)
// tone items as children. A gesture never writes the note while it lasts: it writes the
// item's preview values, which CommitPreview turns into undo commands when it ends.
//
// Item-local coordinates: x = 0 is the note start, y = 0 the top of its row.
class SingNoteItem : public QGraphicsItem, public NoteItemInterface {
 public:
  // Handles of the consonant and breath regions, and the lyric's narrowest note.
  static constexpr double kEdgeZone = 4;
  static constexpr double kMinLyricWidth = 18;
  static constexpr double kPronunciationGap = 10;
  static constexpr double kToneGap = 25;

  // What a press armed the item for and what its drag does.
  enum DragState : int {
    kIdle = 0,
    kArmed = 1,
    kLeftEdge = 2,
    kRightEdge = 3,
    kConsonant = 4,
    kBreath = 5,
    kMoving = 6,
  };

  SingNoteItem(PianoState* state, const std::shared_ptr<const Note>& note, QGraphicsItem* parent);
  ~SingNoteItem() override;

  std::shared_ptr<const Note> note() const override { return note_; }
  PianoState* state() const { return state_; }
  TextEditItem* edit_lyric() const { return edit_lyric_; }
  TextEditItem* edit_pronunciation() const { return edit_pronunciation_; }
  ToneEditItem* edit_tone() const { return edit_tone_; }
  const QString& invalid_hint() const { return invalid_hint_; }
  // Where the hint of an invalid note is drawn: below the note's row, so that it never covers
  // the pronunciation box above the note; empty while no hint shows.
  QRectF hint_rect() const;

  // Creates the missing text items (and the tone item on rap notes) with the shown values.
  void InitLyricEdit();
  // A rap track with a pattern whose rap type is set.
  bool IsRapMode() const;
  // Texts and tone from the shown values, then a repaint.
  void RefreshLyric();
  void SyncGeometry();
  // Places the item and its children from the shown values.
  void UpdatePosition();

  // The shown values: the previews while previewing, the note's values otherwise.
  int view_pos() const;
  int view_dur() const;
  int view_end() const { return view_pos() + view_dur(); }
  // The note's rap pitch in a pattern that takes the key's rap pitch.
  int view_pitch() const;
  int view_consonant() const;
  int view_sp() const;
  QString view_lyric() const;
  QString view_pronunciation() const;
  int view_tone() const;

  QRectF note_rect() const;
  QRectF consonant_rect() const;
  QRectF consonant_line_rect() const;
  QRectF consonant_btn_rect() const;
  QRectF sp_rect() const;
  QRectF sp_line_rect() const;
  QRectF sp_btn_rect() const;

  bool is_preview() const { return gesture_.preview; }
  void set_preview(bool preview) { gesture_.preview = preview; }
  int preview_pos() const override { return gesture_.pos; }
  void set_preview_pos(int pos);
  int preview_dur() const { return gesture_.dur; }
  void set_preview_dur(int dur) override { gesture_.dur = dur; }
  int preview_pitch() const { return gesture_.pitch; }
  void set_preview_pitch(int pitch) { gesture_.pitch = pitch; }
  const QString& preview_lyric() const { return gesture_.lyric; }
  void set_preview_lyric(const QString& lyric) { gesture_.lyric = lyric; }
  const QString& preview_pronunciation() const { return gesture_.pronunciation; }
  void set_preview_pronunciation(const QString& text) { gesture_.pronunciation = text; }
  int preview_consonant() const { return gesture_.consonant; }
  void set_preview_consonant(int len) { gesture_.consonant = len; }
  int preview_sp() const { return gesture_.sp; }
  void set_preview_sp(int len) { gesture_.sp = len; }
  int preview_tone() const { return gesture_.tone; }
  void set_preview_tone(int tone) { gesture_.tone = tone; }
  DragState drag_state() const { return gesture_.drag_state; }
  int drag_begin_tick() const { return gesture_.drag_begin_tick; }
  void set_drag_begin_tick(int tick) { gesture_.drag_begin_tick = tick; }
  QPointF drag_begin_pos() const { return gesture_.drag_begin_pos; }
  void set_drag_begin_pos(QPointF pos) { gesture_.drag_begin_pos = pos; }

  // Shows `note` from now on as an item made for it would: its texts and, on a rap pattern, a
  // fresh tone item; no preview, drag or hint. The caller places it (SyncGeometry) and selects
  // it. The way the roll's pool reuses an item.
  void Bind(const std::shared_ptr<const Note>& note);
  // Lets go of the note, of the lyric editor and of whatever a gesture or a hover left, then
  // hides the item, which holds nothing of the note while it waits to be bound again. The
  // note's own selection flag stays as it was, as when an item is deleted.
  void Unbind();

  // Copies the note into the previews, unless a preview is already under way.
  void BeginPreview() override;
  // Adds a child command to |parent| for every value the preview changed; with |set_text| the
  // parent takes the text of the last one. Ends the preview. With |geometry| a changed place
  // joins the command it points to, made there under |parent| by the first item that needs it,
  // so that the places of many items are written in one step.
  void CommitPreview(bool set_text, QUndoCommand* parent, NoteGeometryCmd** geometry = nullptr);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

 private:
  // Arms every selected item for a drag from the scene point.
  void ArmSelection(const QPointF& scene_point);
  // The drag the press point asks for once the pointer has moved to `scene_point`; kArmed
  // while it has not travelled far enough for an edge or a move.
  DragState ChooseDrag(const QPointF& scene_point) const;
  void Drag(QGraphicsSceneMouseEvent* event);
  static QFont HintFont();
  // Shows a hint (empty: none), keeping the bounds in step with it.
  void ShowHint(const QString& hint);
  double TickWidth() const;
  double RowHeight() const;
  bool IsBreathEditNote() const;
  bool PhoneShown() const;
  void RepaintViewport() const;
  void PaintBreathEdit(QPainter& painter) const;
  void PaintPhones(QPainter& painter) const;
  void PaintBreathBadge(QPainter& painter) const;

  // What a gesture leaves on the item: its drag and the previews it shows. A reused item
  // starts again from these defaults.
  struct Gesture {
    DragState drag_state = kIdle;
    bool preview = false;
    int pos = 0;
    int dur = 0;
    int pitch = 0;
    QString lyric;
    QString pronunciation;
    int consonant = 0;
    int sp = 0;
    int tone = 1;
    int drag_begin_tick = 0;
    QPointF drag_begin_pos;
  };

  Gesture gesture_;
  QString invalid_hint_;
  PianoState* state_;
  std::shared_ptr<const Note> note_;
  std::unique_ptr<NoteMoveOp> move_op_;
  std::unique_ptr<NoteClipOp> clip_op_;
  TextEditItem* edit_lyric_ = nullptr;
  TextEditItem* edit_pronunciation_ = nullptr;
  ToneEditItem* edit_tone_ = nullptr;
};

}  // namespace cantiva
