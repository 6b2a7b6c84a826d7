#pragma once

#include <QListWidget>
#include <memory>

#include "works/bean/track/track.h"

namespace cantiva {

class ControlArea;
class SingerHeadItem;
class TrackState;

// The column of track heads beside the track view: row 0 holds the lane header column, then
// one head per track in song order, then an empty filler row. The rows are as high as the
// track view's rows and the list scrolls with the view, so each head stays level with its
// track. Dragging a head onto another reorders the tracks as one undo step; the empty area's
// menu creates tracks and pastes copied ones.
class TrackSingerList : public QListWidget {
  Q_OBJECT

 public:
  // A right release above this y (rounded) is on the lane header and gets no menu.
  static constexpr int kMenuMinY = 31;

  TrackSingerList(TrackState* state, QWidget* parent);

  void InitSn();
  TrackState* state() const { return state_; }
  int getDragResetIndex() const { return drag_index_; }
  // -1 also takes every head's drop marker away.
  void setDragResetIndex(int index);
  void AddControlAreaItem();
  ControlArea* control_area() const { return control_area_; }
  // The head in a row, null for the lane and filler rows.
  SingerHeadItem* HeadAt(int row) const;

 public slots:
  void SyncTracks();
  void UpdateHeight();
  void ChangedItemIndex(int from, int to);
  void AddItem(int index, const std::shared_ptr<const Track>& track);
  void RemoveItem(int index, const std::shared_ptr<const Track>& track);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int TrackRowHeight() const;
  // A head for the track, as high as a track row; null for a kind without heads.
  SingerHeadItem* MakeHead(const std::shared_ptr<const Track>& track);
  void InsertRow(int row, QWidget* widget);
  void ShowEmptyAreaMenu();

  TrackState* state_;
  ControlArea* control_area_ = nullptr;
  int drag_index_ = -1;
  bool insert_above_ = false;
};

}  // namespace cantiva
