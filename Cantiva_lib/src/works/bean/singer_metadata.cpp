/*
 * Builds the joined tag string afresh on each call and leaves the stored list unchanged.
 */
#include "works/bean/singer_metadata.h"

namespace cantiva {

QString SingerMetadata::getTagsWithSep(const QString& sep) const {
  if (tags_.isEmpty()) return QString("");
  QString joined;
  for (const QString& tag : tags_) joined += tag + " " + sep + " ";
  joined.chop(3);
  return joined;
}

}  // namespace cantiva
