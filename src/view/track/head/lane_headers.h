#pragma once

#include <QString>
#include <QWidget>

#include "view/track/lanes/control_area_utils.h"

class QLabel;
class QPushButton;

namespace cantiva {

class TrackState;

// The header of one song lane in the lanes' header column: the lane's title and an add button
// that asks the lane to insert an entry at the play position. It is 32 px high while its lane
// is shown and 0 while hidden, and grows or shrinks between the two in a short animation.
class LaneHeader : public QWidget {
  Q_OBJECT

 public:
  void ShowOrHideAnim(bool show);
  QPushButton* add_btn() const { return add_btn_; }
  QLabel* label() const { return label_; }

 protected:
  // The mark header's strip fills it; the others keep a 2-px gap above a 30-px strip.
  LaneHeader(TrackState* state, Lane lane, const QString& title, QWidget* parent);

  TrackState* state_;

 private:
  QLabel* label_ = nullptr;
  QPushButton* add_btn_ = nullptr;
};

class MarkArea : public LaneHeader {
  Q_OBJECT

 public:
  MarkArea(TrackState* state, QWidget* parent);
};

class TempoArea : public LaneHeader {
  Q_OBJECT

 public:
  TempoArea(TrackState* state, QWidget* parent);
};

class BeatArea : public LaneHeader {
  Q_OBJECT

 public:
  BeatArea(TrackState* state, QWidget* parent);
};

class ToneArea : public LaneHeader {
  Q_OBJECT

 public:
  ToneArea(TrackState* state, QWidget* parent);
};

}  // namespace cantiva
