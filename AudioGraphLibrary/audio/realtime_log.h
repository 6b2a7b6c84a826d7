#pragma once

#include <glog/logging.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "audio/lock_free_queue.h"

namespace audio {

// Log lines of the engine's processing threads. Building and queueing a line neither allocates
// nor waits: the line is formatted into a fixed buffer and copied into a preallocated lock-free
// ring; another thread drains the ring into the stream logger. A full ring drops the line and
// counts it.
class RealtimeLog {
 public:
  static constexpr std::size_t kTextCapacity = 224;
  static constexpr std::size_t kCapacity = 1024;

  struct Entry {
    int severity = google::GLOG_INFO;
    const char* file = "";
    int line = 0;
    std::size_t length = 0;
    std::array<char, kTextCapacity> text{};
  };

  // The process-wide log. Touch it once off the processing threads (every node does so when it
  // is built) so that its first use there does not construct it.
  static RealtimeLog& instance();

  // Queues a copy of `entry`; false when the ring is full.
  bool push(const Entry& entry) noexcept;
  // Writes every queued line to the stream logger, oldest first; returns how many.
  std::size_t drain();
  std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  RealtimeLog() : entries_(kCapacity) {}

  LockFreeQueue<Entry> entries_;
  std::atomic<std::uint64_t> dropped_{0};
  std::mutex drain_mutex_;
};

// One line, formatted without allocating and queued when the object dies.
class RealtimeLogLine {
 public:
  RealtimeLogLine(int severity, const char* file, int line) noexcept;
  ~RealtimeLogLine();

  RealtimeLogLine(const RealtimeLogLine&) = delete;
  RealtimeLogLine& operator=(const RealtimeLogLine&) = delete;

  RealtimeLogLine& operator<<(const char* text) noexcept;
  RealtimeLogLine& operator<<(long long value) noexcept;
  RealtimeLogLine& operator<<(int value) noexcept { return *this << static_cast<long long>(value); }
  RealtimeLogLine& operator<<(long value) noexcept {
    return *this << static_cast<long long>(value);
  }
  RealtimeLogLine& operator<<(std::size_t value) noexcept;
  RealtimeLogLine& operator<<(double value) noexcept;
  RealtimeLogLine& operator<<(float value) noexcept;

 private:
  RealtimeLog::Entry entry_;
};

// A thread that drains the process-wide log at a fixed interval until it is destroyed (and once
// more then). The engine keeps one while it exists.
class RealtimeLogDrainer {
 public:
  explicit RealtimeLogDrainer(std::chrono::milliseconds interval = std::chrono::milliseconds(50));
  ~RealtimeLogDrainer();

  RealtimeLogDrainer(const RealtimeLogDrainer&) = delete;
  RealtimeLogDrainer& operator=(const RealtimeLogDrainer&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace audio

// Logs from a processing thread: AUDIO_RT_LOG(INFO) << "Wave on";
#define AUDIO_RT_LOG(severity) \
  ::audio::RealtimeLogLine(::google::GLOG_##severity, __FILE__, __LINE__)
