#pragma once

#include <QString>

namespace work_rendering {

// The kinds of synthesis work; the wait queues and running-task maps are keyed by them.
enum WRTaskType : int {
  // Base (or rap) and addition metadata, then the sung audio.
  SingingTask = 0,
  // Base (or rap) and addition metadata only.
  ParameterTask = 1,
};

// The queue text of a type for log lines; empty for another value.
inline QString TaskTypeText(WRTaskType type) {
  switch (type) {
    case SingingTask:
      return QStringLiteral("歌声合成");
    case ParameterTask:
      return QStringLiteral("请求参数");
  }
  return QString();
}

}  // namespace work_rendering
