#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

namespace cantiva {

// Makes many small objects of one type, held by shared pointers, with one allocation per block
// of objects instead of one (and a control block) per object. Each pointer handed out shares
// the ownership of its whole block: a block and every object in it live until the last pointer
// into it is let go, whether or not the pool still exists. Objects are built in place and never
// move, so their type need not be movable.
//
// Blocks may grow, from a first size, each twice the last, up to a largest size: a pool that
// may make a few objects or many, kept as long as its objects, then holds little room it never
// uses.
//
// A pool is used by one thread at a time; the pointers it hands out behave as any shared
// pointer does.
template <typename T>
class SharedBlockPool {
 public:
  // Every block holds `block_size` objects.
  explicit SharedBlockPool(size_t block_size) : SharedBlockPool(block_size, block_size) {}
  SharedBlockPool(size_t first_block_size, size_t largest_block_size)
      : next_block_size_(std::min(first_block_size, largest_block_size)),
        largest_block_size_(largest_block_size) {}

  template <typename... Args>
  std::shared_ptr<T> Make(Args&&... args) {
    if (!block_ || block_->Full()) {
      block_ = std::make_shared<Block>(next_block_size_);
      next_block_size_ = std::min(2 * next_block_size_, largest_block_size_);
    }
    T& object = block_->Emplace(std::forward<Args>(args)...);
    return std::shared_ptr<T>(block_, &object);
  }

 private:
  // Room for a fixed number of objects, built one after the other and destroyed with it.
  class Block {
   public:
    explicit Block(size_t capacity)
        : capacity_(std::max<size_t>(capacity, 1)),
          objects_(std::allocator<T>().allocate(capacity_)) {}
    ~Block() {
      while (size_ > 0) std::destroy_at(objects_ + --size_);
      std::allocator<T>().deallocate(objects_, capacity_);
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    bool Full() const { return size_ == capacity_; }
    template <typename... Args>
    T& Emplace(Args&&... args) {
      T* object = std::construct_at(objects_ + size_, std::forward<Args>(args)...);
      ++size_;
      return *object;
    }

   private:
    size_t capacity_;
    T* objects_;
    size_t size_ = 0;
  };

  size_t next_block_size_;
  size_t largest_block_size_;
  std::shared_ptr<Block> block_;
};

}  // namespace cantiva
