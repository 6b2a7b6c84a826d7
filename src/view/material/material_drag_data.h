#pragma once

#include <QString>

class QMimeData;

namespace cantiva {

class MaterialData;

// The drag data of a material row: one local-file address, |local_file|, and the properties
// "bpm" (a float), "type" and "title" that the track view reads on the drop. The caller (the
// drag) takes ownership.
QMimeData* CreateMaterialMimeData(const MaterialData& record, const QString& local_file);

}  // namespace cantiva
