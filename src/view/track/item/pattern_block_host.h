#pragma once

#include <QList>

class QGraphicsScene;
class QUndoCommand;

namespace cantiva {

class BasePatternItem;
class CvGraphicsWidget;
class ScaledXAxis;
class TrackScaleYAxis;

// What the pattern blocks and their gestures need of the track view they lie on: its axes,
// its scene and the view over it, its rows, the block selection, the commit of the blocks'
// previews and the pattern menu. The track view's controller is the host, and the blocks know
// nothing more of it.
class PatternBlockHost {
 public:
  virtual ScaledXAxis* scale_x() const = 0;
  virtual TrackScaleYAxis* scale_y() const = 0;
  // The scene the blocks lie in and the view over it; either may be null.
  virtual QGraphicsScene* scene() const = 0;
  virtual CvGraphicsWidget* widget() const = 0;
  // The track row under a scene y; only while there is a scene.
  virtual int RowAt(double scene_y) const = 0;
  // Lengthens the song when a block passes its end.
  virtual void ExpandWorksDurationWhenNeed(int tick) = 0;
  virtual QList<BasePatternItem*> SelectedPatternItemList() const = 0;
  virtual void CommitPatternPreviews(bool label, QUndoCommand* parent) = 0;
  virtual void ShowPatternMenu(BasePatternItem* item) = 0;

 protected:
  ~PatternBlockHost() = default;
};

}  // namespace cantiva
