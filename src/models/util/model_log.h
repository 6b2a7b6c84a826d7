#pragma once

#include <glog/logging.h>

#include <QDebug>
#include <QString>
#include <QThread>
#include <ostream>

// Log lines of the application side: "[category][function:line][ThreadId<id>] message".
// Tokens and other secrets are never passed to these macros.
#define MODEL_LOG_PREFIX(category)                                         \
  "[" << (category) << "][" << __func__ << ":" << __LINE__ << "][ThreadId" \
      << QThread::currentThreadId() << "] "

#define MODEL_LOG(severity, category) LOG(severity) << MODEL_LOG_PREFIX(category)

// The critical level exists only in Qt's message logger; such lines go there.
#define MODEL_LOG_CRITICAL(category)                                          \
  QMessageLogger(__FILE__, __LINE__, __func__).critical().noquote().nospace() \
      << MODEL_LOG_PREFIX(category)

namespace cantiva {

inline constexpr char LOG_CAT_DATABASE[] = "LOG_CAT_DATABASE";
inline constexpr char LOG_CAT_WORK[] = "LOG_CAT_WORK";
inline constexpr char LOG_CAT_SINGER[] = "LOG_CAT_SINGER";
inline constexpr char LOG_CAT_NETWORK[] = "LOG_CAT_NETWORK";
inline constexpr char LOG_CAT_JSON[] = "LOG_CAT_JSON";
inline constexpr char LOG_CAT_RENDERING[] = "LOG_CAT_RENDERING";
inline constexpr char LOG_CAT_CREATE[] = "LOG_CAT_CREATE";
inline constexpr char LOG_CAT_APP[] = "LOG_CAT_APP";

inline std::ostream& operator<<(std::ostream& stream, const QString& text) {
  return stream << text.toStdString();
}

}  // namespace cantiva
