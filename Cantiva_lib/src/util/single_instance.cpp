#include "util/single_instance.h"

#include <utility>
#include <vector>

namespace cantiva {

namespace {

std::mutex& DestroyersMutex() {
  static std::mutex mutex;
  return mutex;
}

// Held by pointer and never destroyed, so no static destructor runs it at exit.
std::vector<std::function<void()>>& Destroyers() {
  static auto* destroyers = new std::vector<std::function<void()>>();
  return *destroyers;
}

}  // namespace

void single_instance_detail::RegisterDestroyer(std::function<void()> destroy) {
  std::lock_guard lock(DestroyersMutex());
  Destroyers().push_back(std::move(destroy));
}

void DestroySingleInstances() {
  // Taken one at a time: an instance's destructor may still ask for another one.
  for (;;) {
    std::function<void()> destroy;
    {
      std::lock_guard lock(DestroyersMutex());
      if (Destroyers().empty()) return;
      destroy = std::move(Destroyers().back());
      Destroyers().pop_back();
    }
    destroy();
  }
}

}  // namespace cantiva
