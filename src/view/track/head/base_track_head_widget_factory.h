#pragma once

#include <memory>

#include "works/bean/track/track.h"

class QWidget;

namespace cantiva {

class SingerHeadItem;
class TrackState;

// Makes the head of a track for the column of track heads: singing and audio tracks get one,
// any other kind none (null).
class BaseTrackHeadWidgetFactory {
 public:
  static SingerHeadItem* create(const std::shared_ptr<const Track>& track, TrackState* state,
                                QWidget* parent);
};

}  // namespace cantiva
