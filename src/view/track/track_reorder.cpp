/*
 * Decodes the index carried by a dragged track head and works out where the dropped track lands.
 */
#include "view/track/track_reorder.h"

#include <QMimeData>
#include <QString>

namespace cantiva {

std::optional<int> ReadDraggedTrackIndex(const QMimeData& data, int track_count) {
  // A drag without this format yields empty text, which fails the number conversion and so gives
  // no index.
  const QString text = QString::fromUtf8(data.data(QString::fromLatin1(kTrackIndexMime)));
  bool ok = false;
  const int index = text.toInt(&ok, 10);
  if (!ok || index < 0 || index >= track_count) return std::nullopt;
  return index;
}

int FinalDropIndex(int source, int target, bool insert_above) {
  // Taking the track out shifts those after it up by one: dragging 0 above 2 ends at 1. Dragging 3
  // below 1 ends at 2, as nothing before the source moves.
  if (source < target && insert_above) return target - 1;
  if (target < source && !insert_above) return target + 1;
  return target;
}

}  // namespace cantiva
