#pragma once

#include <QString>
#include <memory>

#include "view/canvas/cv_graphics_scene.h"
#include "view/track/scene/drop_import.h"
#include "works/bean/track/track.h"

namespace cantiva {

class ControlAreaOp;
class TrackState;

// The scene behind the track view: the lane area at the top, one row per track holding its
// pattern blocks, and a spare row below the last track for new tracks. Clicks select track
// rows, the block selection is mirrored into the track selection and the piano roll, file
// drags show a marker telling what a drop would do, and a dropped project file is handed on to
// be opened. It also lengthens the song when content passes its end.
class TrackScene : public CvGraphicsScene {
  Q_OBJECT

 public:
  // Room added past content that reaches beyond the song's end: twelve quarter notes.
  static constexpr int kExpandTicks = 5760;

  TrackScene(TrackState* state, QObject* parent);
  ~TrackScene() override;

  TrackState* state() const { return state_; }
  // The song lanes above the rows, painted over everything and fed the scene's mouse input.
  ControlAreaOp* control_area_op() const { return control_area_op_; }
  ImportType import_type() const { return import_type_; }
  void set_import_type(ImportType type) { import_type_ = type; }
  int drop_tick() const { return drop_tick_; }
  int drop_row() const { return drop_row_; }

  // Row geometry in scene coordinates.
  double LaneAreaHeight() const;
  int RowHeight() const;
  // Truncated toward zero; negative above the first row.
  int RowAt(double scene_y) const;
  int TickAt(double scene_x) const;

  double SceneRectHeightProvider() const override;

 public slots:
  void UpdateSelectTracks();
  void SelectPatternToPiano();
  void ExpandWorksDurationWhenNeed(int tick);

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
  void drawBackground(QPainter* painter, const QRectF& exposed) override;
  void drawForeground(QPainter* painter, const QRectF& exposed) override;
  void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
  void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
  void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
  void dropEvent(QGraphicsSceneDragDropEvent* event) override;

 private:
  // The lanes know only their host: the controller's lane requests reach them from here.
  void ConnectLanes();
  void RefreshSelectedTracks();
  // The track on the row under a scene y; null on the spare row, below it and above the rows.
  std::shared_ptr<const Track> TrackAtY(double scene_y) const;
  // Whether a click at the point lands on empty canvas while nothing is selected or playing.
  bool OnIdleEmptyCanvas(const QPointF& scene_pos) const;
  // The drop tick (snapped unless Control is held or snapping is off) and row under a point.
  void TrackPointer(const QPointF& scene_pos);
  // The row clamped to the track list and its spare row.
  int MarkerRow() const;
  void DrawDropMarker(QPainter* painter);

  TrackState* state_;
  ControlAreaOp* control_area_op_;
  ImportType import_type_ = ImportType::kNone;
  QString drop_file_path_;
  int drop_tick_ = 0;
  int drop_row_ = 0;
  bool beat_ = false;
  bool flow_ = false;
  float material_bpm_ = 120;
  QString material_title_;
};

}  // namespace cantiva
