#include "models/telemetry/log_center.h"

#include <QDebug>
#include <QMutexLocker>

#include "util/single_instance.h"

namespace cantiva {

LogCenter* LogCenter::instance() { return SingleInstance<LogCenter>::Get(); }

LogCenter::~LogCenter() { qDebug() << "log center destroy"; }

// The lines handed here name login requests; nothing of them is kept.
void LogCenter::WriteLog(const QString& /*text*/) {}

QString LogCenter::getA2MUrl() const {
  QMutexLocker lock(&mutex_);
  return a2m_url_;
}

void LogCenter::setA2MUrl(const QString& url) {
  QMutexLocker lock(&mutex_);
  a2m_url_ = url;
}

}  // namespace cantiva
