#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/network/debug_server_info.h"
#include "models/network/material_data.h"

namespace cantiva {

// One record per element of "sounds", in order; an empty list when there is none.
QList<std::shared_ptr<MaterialData>> ParseMaterialList(const QByteArray& body);

// The servers of "servers", in order; null when the answer has no key "servers".
std::optional<QList<std::shared_ptr<DebugServerInfo>>> ParseServerList(const QByteArray& body);

// A cloud task's status answer.
struct TaskStatusReply {
  static constexpr int kFinished = 200;
  static constexpr int kRunning = 202;
  static constexpr int kUnknown = 404;

  // kUnknown when missing or not an integer.
  int status = kUnknown;
  QString file_url;
  QString accompany_url;
  QString vocals_url;
};
TaskStatusReply ParseTaskStatus(const QByteArray& body);

}  // namespace cantiva
