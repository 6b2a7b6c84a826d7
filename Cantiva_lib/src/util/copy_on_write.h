#pragma once

#include <atomic>
#include <utility>

namespace cantiva {

// A value of type T that copies share until one of them is written.
//
// Copies may be handed to other threads: each owner reads its value freely, and Write() gives
// the caller a value of its own first when any other owner still holds the same one. The
// owner count is what orders a writer after the other owners' reads: an owner lets go with a
// release, and Write() asks "am I the only owner" with an acquire load, so a write in place
// happens after every read of the owners that were there. (Qt's implicit sharing asks the same
// with a relaxed load, which orders nothing.)
//
// One handle is used by one thread at a time, as any value is; a moved-from handle may only be
// assigned to or destroyed. T is copied only on a write to a shared value, by its copy
// constructor, which must give the copy storage of its own (a Qt container, which shares its
// storage on copy, is wrapped in a type whose copy constructor copies the elements).
template <typename T>
class CopyOnWrite {
 public:
  template <typename... Args>
  explicit CopyOnWrite(std::in_place_t, Args&&... args)
      : block_(new Block(std::forward<Args>(args)...)) {}

  CopyOnWrite(const CopyOnWrite& other) : block_(other.block_) { Share(); }
  CopyOnWrite(CopyOnWrite&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  CopyOnWrite& operator=(const CopyOnWrite& other) {
    if (block_ != other.block_) {
      LetGo();
      block_ = other.block_;
      Share();
    }
    return *this;
  }
  CopyOnWrite& operator=(CopyOnWrite&& other) noexcept {
    if (this != &other) {
      LetGo();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }
  ~CopyOnWrite() { LetGo(); }

  const T& Read() const { return block_->value; }

  // The value, this handle's own: copied first when another owner shares it. A reference
  // taken here stays this handle's own until the handle is next copied.
  T& Write() {
    if (block_->owners.load(std::memory_order_acquire) != 1) {
      Block* own = new Block(block_->value);
      LetGo();
      block_ = own;
    }
    return block_->value;
  }

 private:
  struct Block {
    template <typename... Args>
    explicit Block(Args&&... args) : value(std::forward<Args>(args)...) {}
    std::atomic<int> owners{1};
    T value;
  };

  void Share() {
    // A new owner only comes from an existing one, which keeps the block alive meanwhile.
    if (block_) block_->owners.fetch_add(1, std::memory_order_relaxed);
  }
  void LetGo() {
    if (block_ && block_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
    block_ = nullptr;
  }

  Block* block_;
};

}  // namespace cantiva
