/*
 * Collects log output from two sources into one object: glog calls send() on it as a registered
 * sink, and Qt calls a static handler that finds it through active_capture. Both paths and the
 * readers share one mutex. As there is a single active_capture, only one LogCapture should live at
 * a time.
 */
#include "log_capture.h"

#include <algorithm>

namespace cantiva::test {

namespace {

LogCapture* active_capture = nullptr;

}  // namespace

LogCapture::LogCapture() {
  google::AddLogSink(this);
  active_capture = this;
  // Installed after active_capture is set, so the first message already has a target; the
  // destructor undoes the steps in reverse.
  previous_handler_ = qInstallMessageHandler(&LogCapture::HandleQtMessage);
}

LogCapture::~LogCapture() {
  qInstallMessageHandler(previous_handler_);
  active_capture = nullptr;
  google::RemoveLogSink(this);
}

void LogCapture::send(google::LogSeverity severity, const char*, const char*, int,
                      const google::LogMessageTime&, const char* message, size_t message_len) {
  std::lock_guard lock(mutex_);
  // The message is not null-terminated, so its length has to be passed.
  records_.push_back({severity, std::string(message, message_len)});
}

std::vector<LogCapture::Record> LogCapture::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

QStringList LogCapture::qt_messages() const {
  std::lock_guard lock(mutex_);
  return qt_messages_;
}

bool LogCapture::Contains(google::LogSeverity severity, const std::string& text) const {
  // Searches a copy, because records() takes the non-recursive mutex itself.
  const auto all = records();
  return std::any_of(all.cbegin(), all.cend(), [&](const Record& record) {
    return record.severity == severity && record.text.find(text) != std::string::npos;
  });
}

bool LogCapture::QtContains(const QString& text) const {
  const auto all = qt_messages();
  return std::any_of(all.cbegin(), all.cend(),
                     [&](const QString& message) { return message.contains(text); });
}

bool LogCapture::QtContains(QtMsgType type, const QString& text) const {
  // One lock covers both lists, so index i refers to the same message in each.
  std::lock_guard lock(mutex_);
  for (qsizetype i = 0; i < qt_messages_.size(); ++i) {
    if (qt_types_[i] == type && qt_messages_[i].contains(text)) return true;
  }
  return false;
}

void LogCapture::HandleQtMessage(QtMsgType type, const QMessageLogContext&,
                                 const QString& message) {
  if (!active_capture) return;
  std::lock_guard lock(active_capture->mutex_);
  active_capture->qt_messages_.append(message);
  active_capture->qt_types_.append(type);
}

}  // namespace cantiva::test
