#include "models/telemetry/log_center.h"

#include <QMutexLocker>

#include "util/single_instance.h"

namespace cantiva {

LogCenter* LogCenter::instance() { return SingleInstance<LogCenter>::Get(); }

void LogCenter::WriteLog(const QString&) {}

QString LogCenter::getA2MUrl() const {
  QMutexLocker lock(&mutex_);
  return a2m_url_;
}

void LogCenter::setA2MUrl(const QString& url) {
  QMutexLocker lock(&mutex_);
  a2m_url_ = url;
}

}  // namespace cantiva
