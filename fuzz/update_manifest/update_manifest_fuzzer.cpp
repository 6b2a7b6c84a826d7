// Feeds arbitrary bytes to the update check's reply reader, and the version it yields to the
// offer rule.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>

#include "models/update/app_update_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QJsonObject root = QJsonDocument::fromJson(body).object();
  const cantiva::AppUpdateInfo info = cantiva::AppUpdateInfo::FromReply(root);
  cantiva::ShouldOfferUpdate(info.getVersionInfo(), 0);
  return 0;
}
