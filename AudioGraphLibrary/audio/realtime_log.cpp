#include "audio/realtime_log.h"

#include <charconv>
#include <cstring>

namespace audio {

RealtimeLog& RealtimeLog::instance() {
  static RealtimeLog log;
  return log;
}

RealtimeLog::RealtimeLog() : cells_(new Cell[kCapacity]) {
  for (std::size_t i = 0; i < kCapacity; ++i) {
    cells_[i].sequence.store(i, std::memory_order_relaxed);
  }
}

// A bounded multi-producer ring in which each cell's sequence number tells whose turn it is.
bool RealtimeLog::push(const Entry& entry) noexcept {
  std::size_t position = enqueue_position_.load(std::memory_order_relaxed);
  for (;;) {
    Cell& cell = cells_[position % kCapacity];
    const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
    const auto difference =
        static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position);
    if (difference == 0) {
      if (enqueue_position_.compare_exchange_weak(position, position + 1,
                                                  std::memory_order_relaxed)) {
        cell.entry = entry;
        cell.sequence.store(position + 1, std::memory_order_release);
        return true;
      }
    } else if (difference < 0) {
      dropped_.fetch_add(1, std::memory_order_relaxed);
      return false;
    } else {
      position = enqueue_position_.load(std::memory_order_relaxed);
    }
  }
}

bool RealtimeLog::pop(Entry& entry) noexcept {
  std::size_t position = dequeue_position_.load(std::memory_order_relaxed);
  for (;;) {
    Cell& cell = cells_[position % kCapacity];
    const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
    const auto difference =
        static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position + 1);
    if (difference == 0) {
      if (dequeue_position_.compare_exchange_weak(position, position + 1,
                                                  std::memory_order_relaxed)) {
        entry = cell.entry;
        cell.sequence.store(position + kCapacity, std::memory_order_release);
        return true;
      }
    } else if (difference < 0) {
      return false;
    } else {
      position = dequeue_position_.load(std::memory_order_relaxed);
    }
  }
}

std::size_t RealtimeLog::drain() {
  std::lock_guard lock(drain_mutex_);
  std::size_t count = 0;
  Entry entry;
  while (pop(entry)) {
    google::LogMessage(entry.file, entry.line, entry.severity).stream()
        << std::string_view(entry.text.data(), entry.length);
    ++count;
  }
  return count;
}

RealtimeLogLine::RealtimeLogLine(int severity, const char* file, int line) noexcept {
  entry_.severity = severity;
  entry_.file = file;
  entry_.line = line;
}

RealtimeLogLine::~RealtimeLogLine() { RealtimeLog::instance().push(entry_); }

RealtimeLogLine& RealtimeLogLine::operator<<(const char* text) noexcept {
  const std::size_t room = entry_.text.size() - entry_.length;
  const std::size_t length = std::min(std::strlen(text), room);
  std::memcpy(entry_.text.data() + entry_.length, text, length);
  entry_.length += length;
  return *this;
}

namespace {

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
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

}  // namespace audio
