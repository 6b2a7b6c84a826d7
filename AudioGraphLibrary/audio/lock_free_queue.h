/*
 * Passes values between threads through a ring of numbered cells. push and pop each claim a
 * position by advancing their counter, then use the cell at that position modulo the capacity. The
 * cell's sequence equals the position when it is free for that push, and the position plus one
 * when its value is ready for that pop. The capacity must be at least 2, since with one cell a
 * filled and a free one would carry the same number.
 */
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace audio {

// A bounded queue that any number of threads push to and pop from without locks or allocation
// (after construction): each cell's sequence number tells whose turn it is. A full queue refuses.
template <typename T>
class LockFreeQueue {
 public:
  explicit LockFreeQueue(std::size_t capacity) : capacity_(capacity), cells_(new Cell[capacity]) {
    for (std::size_t i = 0; i < capacity_; ++i) {
      cells_[i].sequence.store(i, std::memory_order_relaxed);
    }
  }

  LockFreeQueue(const LockFreeQueue&) = delete;
  LockFreeQueue& operator=(const LockFreeQueue&) = delete;

  std::size_t capacity() const { return capacity_; }

  bool push(const T& value) noexcept {
    std::size_t position = enqueue_.load(std::memory_order_relaxed);
    for (;;) {
      Cell& cell = cells_[position % capacity_];
      const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
      const auto difference =
          static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position);
      if (difference == 0) {
        // A failed exchange loads the current counter into position, so the loop simply tries
        // again.
        if (enqueue_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
          cell.value = value;
          // The release store comes after the value, so a pop that sees the new number also sees
          // the value.
          cell.sequence.store(position + 1, std::memory_order_release);
          return true;
        }
      } else if (difference < 0) {
        // The cell has not been released from the lap before: its value is unread, or a pop is
        // still copying it.
        return false;
      } else {
        position = enqueue_.load(std::memory_order_relaxed);
      }
    }
  }

  bool pop(T& value) noexcept {
    std::size_t position = dequeue_.load(std::memory_order_relaxed);
    for (;;) {
      Cell& cell = cells_[position % capacity_];
      const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
      const auto difference =
          static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position + 1);
      if (difference == 0) {
        if (dequeue_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
          value = cell.value;
          // Frees the cell for the next lap: with capacity 4, popping position 1 stores 5, the
          // number a push at position 5 looks for.
          cell.sequence.store(position + capacity_, std::memory_order_release);
          return true;
        }
      } else if (difference < 0) {
        return false;
      } else {
        position = dequeue_.load(std::memory_order_relaxed);
      }
    }
  }

 private:
  struct Cell {
    std::atomic<std::size_t> sequence;
    T value;
  };

  const std::size_t capacity_;
  std::unique_ptr<Cell[]> cells_;
  // Separate cache lines keep pushing and popping threads from slowing each other down.
  alignas(64) std::atomic<std::size_t> enqueue_{0};
  alignas(64) std::atomic<std::size_t> dequeue_{0};
};

}  // namespace audio
