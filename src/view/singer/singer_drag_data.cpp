/*
 * Builds parentless drag data holding one singer id, filed under the singer format.
 */
#include "view/singer/singer_drag_data.h"

#include <QMimeData>

namespace cantiva {

QMimeData* CreateSingerMimeData(const QString& singer_id) {
  auto* data = new QMimeData();
  data->setData(QString::fromLatin1(kSingerMimeType), singer_id.toUtf8());
  return data;
}

}  // namespace cantiva
