/*
 * Turns a track into its head widget, parented to the given widget; a null track is treated like
 * an unsupported type, so callers must be ready for null.
 */
#include "view/track/head/base_track_head_widget_factory.h"

#include "view/track/head/singer_head_item.h"

namespace cantiva {

SingerHeadItem* BaseTrackHeadWidgetFactory::create(const std::shared_ptr<const Track>& track,
                                                   TrackState* state, QWidget* parent) {
  if (!track) return nullptr;
  const int type = track->type();
  if (type != static_cast<int>(TrackType::kSing) && type != static_cast<int>(TrackType::kAudio)) {
    return nullptr;
  }
  return new SingerHeadItem(track, state, parent);
}

}  // namespace cantiva
