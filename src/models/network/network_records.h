#pragma once

#include <QMetaType>
#include <QString>

// Records of the network client that the hub only carries. The network client defines
// their fields; the hub never reads them.
namespace cantiva {

struct ChatRequestInfo {
  QString text;
};

class ChatInfo;
class DebugServerInfo;
class MaterialData;

}  // namespace cantiva

namespace AeaQt {
class HttpResponse;
}  // namespace AeaQt

Q_DECLARE_OPAQUE_POINTER(AeaQt::HttpResponse*)
