/*
 * Gives a request type its display name; a value outside the enumeration matches no case and falls
 * through to the last return.
 */
#include "models/rendering/work_rendering_event.h"

namespace cantiva {

QString WorkRenderingRequestEvent::GetTypeName() const {
  switch (type_) {
    case Singing:
      return QStringLiteral("歌声合成");
    case Parameter:
      return QStringLiteral("获取参数");
    case SeekPos:
      return QStringLiteral("跳转进度");
    case ChangeUrl:
      return QStringLiteral("更换Url");
    case Shutdown:
      return QStringLiteral("打断任务");
    case Release:
      return QStringLiteral("释放资源");
  }
  return QStringLiteral("无");
}

}  // namespace cantiva
