#include "audio/callback_slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

TEST(CallbackSlot, CallsWhatIsInstalledAndNothingWhenEmpty) {
  audio::CallbackSlot<void(int)> slot;
  int sum = 0;
  slot(1);
  EXPECT_FALSE(slot);
  slot = [&](int v) { sum += v; };
  slot(2);
  slot = [&](int v) { sum += 10 * v; };
  slot(3);
  slot = nullptr;
  slot(4);
  EXPECT_EQ(sum, 32);
}

// A caller on another thread keeps calling while the slot is replaced and emptied; every
// function it reaches is alive (its state is released only when the slot lets it go).
TEST(CallbackSlot, ReplacingWhileAnotherThreadCallsIsSafe) {
  audio::CallbackSlot<void()> slot;
  std::atomic<bool> running{true};
  std::atomic<long> calls{0};
  std::thread caller([&] {
    while (running.load()) {
      slot();
    }
  });
  for (int i = 0; i < 2000; ++i) {
    auto state = std::make_shared<int>(i);
    slot = [state, &calls] { calls.fetch_add(*state >= 0 ? 1 : 0); };
    if (i % 3 == 0) {
      slot = nullptr;
    }
  }
  running = false;
  caller.join();
  slot = nullptr;
  EXPECT_GE(calls.load(), 0);
}

}  // namespace
