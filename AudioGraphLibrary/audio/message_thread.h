#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace audio {

// The thread that runs JUCE's message loop for the engine.
//
// In this program the user-interface thread runs Qt's event loop, and JUCE's loop cannot
// share it. So the engine starts a thread of its own when it is constructed, makes it JUCE's
// message thread and runs JUCE's dispatch loop there until the engine is destroyed. Device
// manager broadcasts (device list and sample-rate changes), asynchronous updates, timers
// (the graph releases retired render orders on one) and the callbacks of interprocess
// connections made for the message thread are all dispatched on it. The engine also runs
// every change of its device manager and of its processing graph there through `call`,
// because JUCE rebuilds a graph's render order synchronously only on its message thread.
// Destroying the object stops the loop, deletes JUCE's shut-down objects and the message
// manager on that thread and joins it; a later engine starts a fresh one.
class MessageThread {
 public:
  MessageThread();
  ~MessageThread();
  MessageThread(const MessageThread&) = delete;
  MessageThread& operator=(const MessageThread&) = delete;

  // Runs `work` on the message thread and returns when it has finished; runs it at once
  // when called there.
  void call(const std::function<void()>& work) const;
  bool isThisTheMessageThread() const;

 private:
  void run();

  std::thread thread_;
  // Set once the caller that asked the loop to stop has left JUCE's message queue: the queue
  // is deleted only after that, never while the caller still holds its lock.
  std::atomic<bool> stopCallReturned_{false};
  // Kept apart from `thread_`, which joining changes while other threads may still ask.
  std::thread::id threadId_;
};

}  // namespace audio
