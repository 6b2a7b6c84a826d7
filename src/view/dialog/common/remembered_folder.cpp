/*
 * Reads and writes one folder setting, checking on each read that the folder exists; a missing one
 * is replaced in the answer but not in the settings.
 */
#include "view/dialog/common/remembered_folder.h"

#include <QDir>
#include <QStandardPaths>

#include "models/hub/model_provider.h"

namespace cantiva {

namespace {

constexpr char kPreferencesGroup[] = "preferences";

}  // namespace

QString RememberedFolder::DefaultFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // QDir on an empty path means the current directory, which exists, so emptiness is tested
  // separately; Load does the same.
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString RememberedFolder::Load() const {
  const QString fallback = DefaultFolder();
  const QString stored =
      ModelProvider::instance()->LocalReqGetQStrData(kPreferencesGroup, key_, fallback);
  return !stored.isEmpty() && QDir(stored).exists() ? stored : fallback;
}

void RememberedFolder::Store(const QString& folder) const {
  ModelProvider::instance()->LocalReqPutData(kPreferencesGroup, key_, folder);
}

}  // namespace cantiva
