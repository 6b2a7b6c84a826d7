#pragma once

#include <QString>

class QMimeData;

namespace cantiva {

// The drag format of a singer row: the singer id in UTF-8. The head of a singing track
// accepts it and gives the track that singer.
inline constexpr char kSingerMimeType[] = "application/x-Cantiva-Singer";

// New drag data carrying |singer_id|; the caller (the drag) takes ownership.
QMimeData* CreateSingerMimeData(const QString& singer_id);

}  // namespace cantiva
