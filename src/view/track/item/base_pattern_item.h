#pragma once

#include <QGraphicsItem>
#include <QPointF>
#include <QString>
#include <memory>

#include "view/track/item/pattern_clip_op.h"
#include "view/track/item/pattern_drag.h"
#include "view/track/item/pattern_move_op.h"
#include "view/undo/command/track_state_interface.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/track/pattern_track.h"

class QUndoCommand;

namespace cantiva {

class PatternBlockHost;
class Work;

// The block of one pattern on its track's row. It draws the fill in the track colour, the
// selection outline, the name and the overlays of a muted block and of a block staged where it
// cannot go; the derived blocks draw their contents. A gesture, the clipboard's split or a
// pattern menu action stages a new geometry, track, name or mute state in the preview fields,
// which CommitPreview turns into undo steps.
//
// Placement reads the view values, so a block in preview shows the staged values and an audio
// block follows its seconds through the song's tempo map.
class BasePatternItem : public QGraphicsItem, public PatternItemInterface {
 public:
  BasePatternItem(PatternBlockHost* host, std::shared_ptr<const PatternTrack> track,
                  std::shared_ptr<const Pattern> pattern, QGraphicsItem* parent);
  ~BasePatternItem() override;

  PatternBlockHost* host() const { return host_; }
  std::shared_ptr<const Track> track() const override;
  const std::shared_ptr<const PatternTrack>& pattern_track() const { return track_; }
  std::shared_ptr<const Pattern> pattern() const override { return pattern_; }

  // ---- View values (ticks) ------------------------------------------------------------
  int view_begin() const;
  int view_pos() const;
  int view_play_pos() const;
  int view_dur() const;
  int view_end() const override { return view_pos() + view_dur(); }
  int view_track_index() const;
  int actual_track_index() const;

  // ---- Preview ------------------------------------------------------------------------
  bool is_preview() const { return preview_; }
  void set_preview(bool preview) { preview_ = preview; }
  int preview_real_pos() const override { return preview_real_pos_; }
  void set_preview_real_pos(int pos) { preview_real_pos_ = pos; }
  int preview_real_dur() const { return preview_real_dur_; }
  void set_preview_real_dur(int dur) { preview_real_dur_ = dur; }
  int preview_play_pos() const override { return preview_play_pos_; }
  void set_preview_play_pos(int pos);
  int preview_play_dur() const { return preview_play_dur_; }
  void set_preview_play_dur(int dur) override { preview_play_dur_ = dur; }
  int preview_track_index() const { return preview_track_index_; }
  void set_preview_track_index(int index) { preview_track_index_ = index; }
  const QString& preview_name() const { return preview_name_; }
  void set_preview_name(const QString& name) { preview_name_ = name; }
  bool preview_mute() const { return preview_mute_; }
  void set_preview_mute(bool mute) { preview_mute_ = mute; }

  // ---- Drag ---------------------------------------------------------------------------
  PatternDragMode drag_mode() const { return drag_mode_; }
  int drag_real_pos() const { return drag_real_pos_; }
  void set_drag_real_pos(int pos) { drag_real_pos_ = pos; }
  const QPointF& drag_begin_pos() const { return drag_begin_pos_; }
  void set_drag_begin_pos(const QPointF& pos) { drag_begin_pos_ = pos; }

  // Copies the model into the preview fields; nothing while a preview runs.
  void BeginPreview() override;
  // Whether the staged track exists and can hold the pattern (same kind, same rap flag).
  bool CanCommitPreview() const;
  // Turns what the preview changed into child steps of `parent` (with `set_text` each also
  // names the parent) and ends the preview; a block staged where it cannot go snaps back.
  void CommitPreview(bool set_text, QUndoCommand* parent);

  // Announces a geometry change, places the block and schedules a repaint.
  void SyncGeometry();
  // Places the block only.
  void UpdatePosition();

  QRectF boundingRect() const override;
  QRectF NameRect() const;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  // The block's contents inside `rect`.
  virtual void PaintSelfPatternArea(QRectF rect, QPainter* painter,
                                    const QStyleOptionGraphicsItem* option, QWidget* widget,
                                    bool muted) = 0;

 protected:
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
  // A left press readies every selected block for a drag; a right press selects this block
  // alone unless it is already selected. Nothing happens while the transport forbids edits.
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  // Past the drag distance the press point picks the gesture: an edge trims, elsewhere moves.
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  // After a left click without a drag, seeks to the released tick (stopped transport); commits
  // every preview as one undo step and, for the right button, opens the pattern menu.
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  double PixelsPerTick() const;

 private:
  // Whether an x in item coordinates lies on the block's left or right edge.
  bool OnLeftEdge(double x) const;
  bool OnRightEdge(double x) const;
  void DecideDragMode();
  int RowHeight() const;
  bool Muted() const;
  // The filled block: the item's width, 4 px inside the row at top and bottom.
  QRectF BlockRect() const;
  void PaintOverlay(QPainter* painter, const QRectF& block, bool refused) const;

  PatternBlockHost* host_;
  std::shared_ptr<const PatternTrack> track_;
  std::shared_ptr<const Pattern> pattern_;
  bool preview_ = false;
  int preview_real_pos_ = 0;
  int preview_real_dur_ = 0;
  int preview_play_pos_ = 0;
  int preview_play_dur_ = 0;
  int preview_track_index_ = 0;
  QString preview_name_;
  bool preview_mute_ = false;
  PatternMoveOp move_op_;
  PatternClipOp clip_op_;
  PatternDragMode drag_mode_ = PatternDragMode::kNone;
  int drag_real_pos_ = 0;
  QPointF drag_begin_pos_;
};

}  // namespace cantiva
