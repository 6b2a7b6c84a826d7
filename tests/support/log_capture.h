#pragma once

#include <glog/logging.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>
#include <string>
#include <vector>

namespace cantiva::test {

// Records what the code under test logs while the object lives: glog records with their
// severity, and Qt debug-channel messages.
class LogCapture : public google::LogSink {
 public:
  struct Record {
    google::LogSeverity severity;
    std::string text;
  };

  LogCapture();
  ~LogCapture() override;

  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void send(google::LogSeverity severity, const char* full_filename, const char* base_filename,
            int line, const google::LogMessageTime& time, const char* message,
            size_t message_len) override;

  std::vector<Record> records() const;
  QStringList qt_messages() const;
  // Whether a glog record of that severity contains `text`.
  bool Contains(google::LogSeverity severity, const std::string& text) const;
  bool QtContains(const QString& text) const;
  // Whether a Qt message of that type contains `text`.
  bool QtContains(QtMsgType type, const QString& text) const;

 private:
  static void HandleQtMessage(QtMsgType type, const QMessageLogContext& context,
                              const QString& message);

  mutable std::mutex mutex_;
  std::vector<Record> records_;
  QStringList qt_messages_;
  QList<QtMsgType> qt_types_;
  QtMessageHandler previous_handler_ = nullptr;
};

}  // namespace cantiva::test
