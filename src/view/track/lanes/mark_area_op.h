#pragma once

#include <QString>

#include "view/track/lanes/control_op.h"
#include "view/track/lanes/pending_snapshot.h"

namespace cantiva {

class MarkWidget;
class SongMark;
class TempoMap;
class Work;

// The mark lane: the song's marks as small flags. A flag is dragged freely (no snapping, no
// fixed first mark), a click on it toggles the rename popup, a right click offers "删除标记",
// and a double click or the mark header's add button inserts an unnamed mark at the play
// position. A mark too close to the next one for its name is neither drawn nor hit.
class MarkAreaOp : public ControlOp {
 public:
  MarkAreaOp(LaneHost* host, QObject* parent);

  void Paint(QPainter* painter, const QRectF& exposed) override;
  void Down(QGraphicsSceneMouseEvent* event) override;
  void Move(QGraphicsSceneMouseEvent* event) override;
  void Up(QGraphicsSceneMouseEvent* event) override;
  void DoubleClick(QGraphicsSceneMouseEvent* event) override;

  // An empty name adds "未命名" at the snapped play position; any other name goes to tick 0.
  // Refused with a toast where a mark already sits.
  void InsertNewMark(const QString& name);

  MarkWidget* mark_widget() const { return mark_widget_; }

 private:
  void CheckCurType(QGraphicsSceneMouseEvent* event);
  void ShowMarkSetDialog();
  void ShowDeleteMenu();
  void CommitDrag(const Work& work);
  // The popup's mark, found again by the tick and name it had when the popup opened.
  int PopupMarkIndex(const TempoMap& lists) const;
  void ConfirmMark(const QString& text);
  void CancelMark();
  void PaintFlag(QPainter* painter, const SongMark& mark, int index, double x, double width,
                 bool preview);

  MarkWidget* mark_widget_;
  PendingSnapshot pending_cmd_;
  // The mark the popup was opened for.
  int popup_tick_ = -1;
  QString popup_name_;
};

}  // namespace cantiva
