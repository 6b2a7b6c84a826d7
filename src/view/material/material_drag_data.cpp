/*
 * Packs a material's local file and three of its values into drag data; the values travel as
 * object properties, not as MIME formats.
 */
#include "view/material/material_drag_data.h"

#include <QMimeData>
#include <QUrl>

#include "models/network/material_data.h"

namespace cantiva {

QMimeData* CreateMaterialMimeData(const MaterialData& record, const QString& local_file) {
  auto* data = new QMimeData();
  data->setUrls({QUrl::fromLocalFile(local_file)});
  data->setProperty("bpm", record.getBpm());
  data->setProperty("type", record.getType());
  data->setProperty("title", record.getTitle());
  return data;
}

}  // namespace cantiva
