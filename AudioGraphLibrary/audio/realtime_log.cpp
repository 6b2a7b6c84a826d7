/*
 * Carries log lines from processing threads to glog. A RealtimeLogLine formats into its own entry
 * and queues it when destroyed; the RealtimeLogDrainer thread calls drain, which pops the entries
 * and writes them out. Only drain takes the drain mutex, so push does not wait for glog.
 */
#include "audio/realtime_log.h"

#include <charconv>
#include <cstring>

namespace audio {

RealtimeLog& RealtimeLog::instance() {
  static RealtimeLog log;
  return log;
}

bool RealtimeLog::push(const Entry& entry) noexcept {
  if (entries_.push(entry)) {
    return true;
  }
  dropped_.fetch_add(1, std::memory_order_relaxed);
  return false;
}

std::size_t RealtimeLog::drain() {
  std::lock_guard lock(drain_mutex_);
  std::size_t count = 0;
  Entry entry;
  while (entries_.pop(entry)) {
    // The temporary writes its line as it dies at the end of this statement, under the original
    // call's file and line.
    google::LogMessage(entry.file, entry.line, entry.severity).stream()
        << std::string_view(entry.text.data(), entry.length);
    ++count;
  }
  return count;
}

RealtimeLogLine::RealtimeLogLine(int severity, const char* file, int line) noexcept {
  entry_.severity = severity;
  // Only the pointer is kept, so the name must outlive the queued entry, as __FILE__ does.
  entry_.file = file;
  entry_.line = line;
}

RealtimeLogLine::~RealtimeLogLine() { RealtimeLog::instance().push(entry_); }

// Cuts text that does not fit: with 220 of 224 characters used, four more are copied.
RealtimeLogLine& RealtimeLogLine::operator<<(const char* text) noexcept {
  const std::size_t room = entry_.text.size() - entry_.length;
  const std::size_t length = std::min(std::strlen(text), room);
  std::memcpy(entry_.text.data() + entry_.length, text, length);
  entry_.length += length;
  return *this;
}

namespace {

// Unlike text, a number that does not fit is left out whole: the length stays as it was.
template <typename Value>
void AppendNumber(RealtimeLog::Entry& entry, Value value) noexcept {
  char* begin = entry.text.data() + entry.length;
  char* end = entry.text.data() + entry.text.size();
  const auto result = std::to_chars(begin, end, value);
  if (result.ec == std::errc()) {
    entry.length = static_cast<std::size_t>(result.ptr - entry.text.data());
  }
}

}  // namespace

RealtimeLogLine& RealtimeLogLine::operator<<(long long value) noexcept {
  AppendNumber(entry_, value);
  return *this;
}

RealtimeLogLine& RealtimeLogLine::operator<<(std::size_t value) noexcept {
  AppendNumber(entry_, value);
  return *this;
}

RealtimeLogLine& RealtimeLogLine::operator<<(double value) noexcept {
  AppendNumber(entry_, value);
  return *this;
}

RealtimeLogLine& RealtimeLogLine::operator<<(float value) noexcept {
  AppendNumber(entry_, value);
  return *this;
}

RealtimeLogDrainer::RealtimeLogDrainer(std::chrono::milliseconds interval) {
  RealtimeLog::instance();
  thread_ = std::thread([this, interval] {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      wake_.wait_for(lock, interval, [this] { return stopping_; });
      RealtimeLog::instance().drain();
    }
  });
}

RealtimeLogDrainer::~RealtimeLogDrainer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so that it cannot fall between the thread's check and its wait, where
    // the notification would be lost.
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

}  // namespace audio
