/*
 * Runs JUCE's dispatch loop on its own thread and lets other threads have work done there. The
 * constructor returns once that thread has become JUCE's message thread, so call can be used
 * straight away.
 */
#include "audio/message_thread.h"

#include <juce_events/juce_events.h>

#include <future>

namespace audio {

MessageThread::MessageThread() {
  std::promise<void> ready;
  std::future<void> started = ready.get_future();
  thread_ = std::thread([this, &ready, stopCallReturned = stopCallReturned_.get_future()] {
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    ready.set_value();
    run(stopCallReturned);
  });
  started.wait();
  threadId_ = thread_.get_id();
}

MessageThread::~MessageThread() {
  // Asked for on the message thread itself, so the loop's own state is only touched there.
  call([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
  stopCallReturned_.set_value();
  thread_.join();
}

void MessageThread::run(const std::future<void>& stopCallReturned) {
  juce::MessageManager::getInstance()->runDispatchLoop();
  stopCallReturned.wait();
  // These objects go first, while the message manager their destructors may use still exists.
  juce::DeletedAtShutdown::deleteAll();
  juce::MessageManager::deleteInstance();
}

void MessageThread::call(const std::function<void()>& work) const {
  if (isThisTheMessageThread()) {
    work();
    return;
  }
  // This blocks until the work has run, so passing the address of the caller's function is enough;
  // the cast only fits JUCE's untyped parameter.
  juce::MessageManager::getInstance()->callFunctionOnMessageThread(
      [](void* data) -> void* {
        (*static_cast<const std::function<void()>*>(data))();
        return nullptr;
      },
      const_cast<std::function<void()>*>(&work));
}

bool MessageThread::isThisTheMessageThread() const {
  return std::this_thread::get_id() == threadId_;
}

}  // namespace audio
