#pragma once

#include <QMutex>
#include <QString>

namespace cantiva {

// The process-wide log centre: a sink for diagnostic lines and the holder of the
// vocal-to-MIDI service address that the user may set.
class LogCenter {
 public:
  static LogCenter* instance();

  // Takes a diagnostic line and records nothing.
  void WriteLog(const QString& line);

  // The address set by the user; empty until set. Safe from any thread.
  QString getA2MUrl() const;
  void setA2MUrl(const QString& url);

 private:
  mutable QMutex mutex_;
  QString a2m_url_;
};

}  // namespace cantiva
