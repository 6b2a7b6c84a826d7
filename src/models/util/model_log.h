#pragma once

#include <glog/logging.h>

#include <QString>
#include <QThread>
#include <ostream>

// Log lines of the application side: "[category][function:line][ThreadId<id>] message".
// Tokens and other secrets are never passed to these macros.
#define MODEL_LOG(severity, category)                                                       \
  LOG(severity) << "[" << (category) << "][" << __func__ << ":" << __LINE__ << "][ThreadId" \
                << QThread::currentThreadId() << "] "

namespace cantiva {

inline constexpr char LOG_CAT_DATABASE[] = "LOG_CAT_DATABASE";
inline constexpr char LOG_CAT_WORK[] = "LOG_CAT_WORK";
inline constexpr char LOG_CAT_SINGER[] = "LOG_CAT_SINGER";
inline constexpr char LOG_CAT_NETWORK[] = "LOG_CAT_NETWORK";
inline constexpr char LOG_CAT_JSON[] = "LOG_CAT_JSON";

inline std::ostream& operator<<(std::ostream& stream, const QString& text) {
  return stream << text.toStdString();
}

}  // namespace cantiva
