#include "view/common/theme/style_sheet.h"

#include <QFile>

#include "models/util/model_log.h"

namespace cantiva {

QString StyleSheet(const QString& name) {
  QFile file(QStringLiteral(":/style/%1.qss").arg(name));
  if (!file.open(QIODevice::ReadOnly)) {
    MODEL_LOG(WARNING, LOG_CAT_APP) << "no style file " << name.toStdString();
    return QString();
  }
  return QString::fromUtf8(file.readAll());
}

}  // namespace cantiva
