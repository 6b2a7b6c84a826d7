#pragma once

#include <QString>
#include <functional>

#include "view/track/lanes/control_op.h"
#include "view/track/lanes/pending_snapshot.h"

namespace cantiva {

class TempoMap;
class Work;

// A lane of labelled segments, one per entry of a song list, from the entry's position to the
// next one's (the last to the end of the song). The user drags an entry to move it, clicks its
// label to change its value, right-clicks it for a delete menu and double-clicks the lane to
// insert an entry at the play position. The first entry, at the start of the song, can be
// neither moved nor deleted. Every change is one undo step of the list's snapshot command.
//
// The lanes differ only by the hooks below: the list they show, the unit of its positions
// (ticks or bars), labels, values, commands and texts.
class SegmentAreaOp : public ControlOp {
  Q_OBJECT

 public:
  void Paint(QPainter* painter, const QRectF& exposed) override;
  void Down(QGraphicsSceneMouseEvent* event) override;
  void Move(QGraphicsSceneMouseEvent* event) override;
  void Up(QGraphicsSceneMouseEvent* event) override;
  void DoubleClick(QGraphicsSceneMouseEvent* event) override;

  // A new entry at the play position, with the value the settings give; refused with a toast
  // where the list already has one.
  void InsertNew();

 protected:
  struct Texts {
    QString delete_action;
    QString first_entry;
    QString position_taken;
  };

  SegmentAreaOp(LaneHost* host, QObject* parent, PendingSnapshot pending_cmd);

  virtual int EntryCount(const TempoMap& lists) const = 0;
  // The entry's position in the list's own unit.
  virtual int EntryKey(const TempoMap& lists, int index) const = 0;
  virtual int KeyToTick(const Work& work, int key) const = 0;
  // The position a drag to |raw_tick| targets, before it is raised to 0.
  virtual int DragKey(const Work& work, int raw_tick) const = 0;
  // The position of an entry inserted with the play position at |play_tick|.
  virtual int InsertKey(const Work& work, int play_tick) const = 0;
  virtual QString Label(const Work& work, int index) const = 0;
  // Moves the entry and sorts the list again.
  virtual void MoveEntry(TempoMap& lists, int index, int key) const = 0;
  // False when the position is taken.
  virtual bool AddEntry(TempoMap& lists, int key) const = 0;
  virtual void RemoveEntry(TempoMap& lists, int index) const = 0;
  // Asks for a new value of the entry at |key| (a dialog or a menu).
  virtual void ShowValueAction(int key) = 0;
  virtual Texts texts() const = 0;

  // The index of the entry at |key|, -1 when there is none any more.
  int IndexOfKey(const TempoMap& lists, int key) const;
  // Applies |change| to the entry still at |key|; nothing when it is gone.
  void ChangeEntryAt(int key, const std::function<void(TempoMap& lists, int index)>& change);

  PendingSnapshot pending_cmd_;

 private:
  void CheckCurType(QGraphicsSceneMouseEvent* event);
  void ShowDeleteMenu();
  void CommitDrag(const Work& work);
  void PaintSegment(QPainter* painter, const Work& work, int index, double x1);
  void DrawLabel(QPainter* painter, const QString& label, int left, double width) const;
  bool Highlighted(int index) const;
};

}  // namespace cantiva
