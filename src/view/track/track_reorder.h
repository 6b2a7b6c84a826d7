#pragma once

#include <optional>

class QMimeData;

namespace cantiva {

// The drag format of a track head being reordered; its payload is the dragged track's index
// as decimal text.
inline constexpr char kTrackIndexMime[] = "application/x-Cantiva-trackindex";

// The dragged track's index, only when the payload is a plain base-10 integer naming one of
// the |track_count| tracks; a drag from another program or a stale index gives none.
std::optional<int> ReadDraggedTrackIndex(const QMimeData& data, int track_count);

// Where a track dropped on the head of |target| ends up, counted after it has left |source|:
// above the target's head or below it.
int FinalDropIndex(int source, int target, bool insert_above);

}  // namespace cantiva
