#include "view/edit/audio/freed_memory_return.h"

#include <QThreadPool>

namespace cantiva {

FreedMemoryReturn::FreedMemoryReturn(std::function<void()> give_back)
    : give_back_(std::move(give_back)), thread_([this] { Run(); }) {}

FreedMemoryReturn::~FreedMemoryReturn() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void FreedMemoryReturn::Request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

int FreedMemoryReturn::returned() const {
  std::lock_guard lock(mutex_);
  return returned_;
}

void FreedMemoryReturn::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    if (stopping_) return;
    requested_ = false;
    lock.unlock();
    // Waits for every task on the pool, then ends its idle threads; tasks started later get
    // fresh threads.
    QThreadPool::globalInstance()->waitForDone();
    give_back_();
    lock.lock();
    ++returned_;
  }
}

}  // namespace cantiva
