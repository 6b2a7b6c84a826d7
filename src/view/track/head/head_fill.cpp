/*
 * Tests the flags in order of priority, so a head that is both selected and recording gets the
 * record fill; hovered and idle heads are opaque.
 */
#include "view/track/head/head_fill.h"

#include "view/common/theme/track_head_theme.h"

namespace cantiva {

namespace th = theme::track_head;

HeadFill HeadFillFor(const HeadFlags& flags, const QString& track_color) {
  if (flags.record) return {QColor(th::kHeadRecord), th::kHeadRecordOpacity};
  if (flags.selected) return {QColor(track_color), th::kHeadSelectedOpacity};
  if (flags.hover) return {QColor(th::kHeadHover), 1};
  return {QColor(th::kHeadIdle), 1};
}

}  // namespace cantiva
