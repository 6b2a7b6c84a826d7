#include "view/dialog/common/remembered_folder.h"

#include <QDir>
#include <QStandardPaths>

#include "models/hub/model_provider.h"

namespace cantiva {

namespace {

constexpr char kPreferencesGroup[] = "preferences";

}  // namespace

QString RememberedFolder::DesktopFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString RememberedFolder::Load() const {
  const QString desktop = DesktopFolder();
  const QString stored =
      ModelProvider::instance()->LocalReqGetQStrData(kPreferencesGroup, key_, desktop);
  return !stored.isEmpty() && QDir(stored).exists() ? stored : desktop;
}

void RememberedFolder::Store(const QString& folder) const {
  ModelProvider::instance()->LocalReqPutData(kPreferencesGroup, key_, folder);
}

}  // namespace cantiva
