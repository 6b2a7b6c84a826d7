#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

namespace cantiva {

// Holds the address of the vocal-to-MIDI service that the user set (empty: the readers use
// their default) and a log sink that discards its lines. The address is read on the network
// provider's thread and set on the user-interface thread, so it sits behind a lock.
class LogCenter : public QObject {
  Q_OBJECT

 public:
  static LogCenter* instance();

  LogCenter() = default;
  ~LogCenter() override;

  void WriteLog(const QString& text);
  // A copy taken under the lock.
  QString getA2MUrl() const;
  void setA2MUrl(const QString& url);

 private:
  mutable QMutex mutex_;
  QString a2m_url_;
};

}  // namespace cantiva
