#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace cantiva {

// Makes many small objects of one type, held by shared pointers, with one allocation per block
// of objects instead of one (and a control block) per object. Each pointer handed out shares
// the ownership of its whole block: a block and every object in it live until the last pointer
// into it is let go, whether or not the pool still exists. Objects never move, since a block
// is filled only up to the size it was reserved at.
//
// A pool is used by one thread at a time; the pointers it hands out behave as any shared
// pointer does.
template <typename T>
class SharedBlockPool {
 public:
  explicit SharedBlockPool(size_t block_size) : block_size_(block_size) {}

  template <typename... Args>
  std::shared_ptr<T> Make(Args&&... args) {
    if (!block_ || block_->size() == block_->capacity()) StartBlock();
    T& object = block_->emplace_back(std::forward<Args>(args)...);
    return std::shared_ptr<T>(block_, &object);
  }

 private:
  void StartBlock() {
    block_ = std::make_shared<std::vector<T>>();
    block_->reserve(block_size_);
  }

  size_t block_size_;
  std::shared_ptr<std::vector<T>> block_;
};

}  // namespace cantiva
