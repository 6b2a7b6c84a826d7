#pragma once

#include <QMap>
#include <QString>
#include <chrono>
#include <string>

#include "ai/engine/synth_channel.h"
#include "models/hub/model_provider_interface.h"
#include "models/rendering/rendering_handler_interface.h"
#include "models/rendering/rendering_shared_state.h"
#include "models/rendering/work_rendering_event.h"

namespace cantiva {

class WorkRenderingScheduler;

// Where the synthesis service is and how calls to it are made.
struct RenderingProviderOptions {
  // host:port of the synthesis service; every call kind starts on it.
  std::string endpoint;
  SynthChannelSettings channel;
  std::chrono::milliseconds call_deadline{kSynthCallDeadline};
};

// The configured default: kSynthServiceEndpoint, loopback in plaintext, the 30 s deadline.
RenderingProviderOptions DefaultRenderingProviderOptions();

// The rendering service of the hub. It owns all rendering state, runs on a thread of its
// own and hands every rendering request to the handler of its type; the scheduler thread
// and the pool's tasks do the service calls.
//
// Threads and the song:
// - The user-interface thread edits the song and sends requests. A singing or parameter
//   request gets a copy of the song taken there as it is sent (RenderingWorkSnapshot); the
//   handlers read only that copy, never the live song.
// - The provider thread runs the handlers one request at a time. A request emitted on this
//   thread (a handler's own failure report) is handled at once, inside the emit.
// - The scheduler thread moves fragments from the wait queues into tasks; the tasks run on
//   the scheduler's pool and deliver under the rendering mutex.
// - Results enter the live work only through its result stores, which have their own lock;
//   whatever else is written into the live work is posted to the user-interface thread.
//
// Tear-down (the destructor, on the provider thread once its event loop has ended) sets the
// interrupt and exit flags, empties the queues, cancels the calls on the wire, stops the
// scheduler, and waits for every task to return before it frees the shared state.
class WorkRenderingProvider : public ModelProviderInterface {
  Q_OBJECT

 public:
  explicit WorkRenderingProvider(QObject* parent = nullptr);
  explicit WorkRenderingProvider(RenderingProviderOptions options, QObject* parent = nullptr);
  ~WorkRenderingProvider() override;

  // Builds the channel and stubs, registers the plugins, starts the scheduler, connects to
  // the hub and emits SnGrpcInitSuccess.
  void InitGrpcRequest();
  void InitPlugins();
  // The handler of a type, made on first use; null for a type without a handler.
  RenderingHandlerInterface* FindHandlerByEventType(
      const WorkRenderingRequestEvent::WorkRenderingRequestEventType& type);

  // For tests and benchmarks: the shared state (lock `rendering_mutex` to read it).
  RenderingSharedState& shared_state() { return state_; }

 public slots:
  void SlThreadInit() override;
  void SlReqRendering(const WorkRenderingRequestEvent& event);

 private:
  // Any thread: attaches the song copy a request needs and hands it to the provider thread.
  void Accept(WorkRenderingRequestEvent event);

  RenderingProviderOptions options_;
  RenderingSharedState state_;
  QMap<int, RenderingHandlerInterface*> handlers_;
  WorkRenderingScheduler* scheduler_ = nullptr;
};

}  // namespace cantiva
