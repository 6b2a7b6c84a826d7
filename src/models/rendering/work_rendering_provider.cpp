/*
 * Takes rendering requests from the hub, attaches a song copy where one is needed and runs the
 * handler of the type on the provider thread. SlThreadInit sets up stubs, plugins and scheduler
 * before it connects to the hub, so no request meets a half-built state. From then on a request
 * passes through Accept, which may send it to another thread first, and then SlReqRendering. The
 * shared state is lent by reference to the handlers and the scheduler, so the destructor has to
 * stop all work before it frees anything.
 */
#include "models/rendering/work_rendering_provider.h"

#include <QCoreApplication>
#include <QThread>

#include "models/hub/model_provider.h"
#include "models/rendering/plugins/wr_cached_plugin.h"
#include "models/rendering/plugins/wr_cleaning_pattern_group_plugin.h"
#include "models/rendering/plugins/wr_delivery_task_plugin.h"
#include "models/rendering/plugins/wr_enqueue_task_plugin.h"
#include "models/rendering/plugins/wr_merge_fragment_plugin.h"
#include "models/rendering/plugins/wr_pattern_info_plugin.h"
#include "models/rendering/plugins/wr_quantified_plugin.h"
#include "models/rendering/plugins/wr_release_plugin.h"
#include "models/rendering/plugins/wr_request_addition_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_base_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_rap_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_wave_data_plugin.h"
#include "models/rendering/plugins/wr_shutdown_plugin.h"
#include "models/rendering/plugins/wr_sort_plugin.h"
#include "models/rendering/plugins/wr_split_plugin.h"
#include "models/rendering/plugins/wr_statistics_plugin.h"
#include "models/rendering/rendering_work_snapshot.h"
#include "models/rendering/work_rendering_scheduler.h"
#include "models/rendering/wr_change_url_handler.h"
#include "models/rendering/wr_fragment_request_handlers.h"
#include "models/rendering/wr_seek_release_handlers.h"
#include "models/rendering/wr_shutdown_handler.h"
#include "models/util/model_log.h"
#include "works/bean/constants.h"

namespace cantiva {

namespace {

using RequestType = WorkRenderingRequestEvent::WorkRenderingRequestEventType;

bool NeedsWorkSnapshot(const WorkRenderingRequestEvent& event) {
  return event.getType() == WorkRenderingRequestEvent::Singing ||
         event.getType() == WorkRenderingRequestEvent::Parameter;
}

// The caller owns the new handler; a value outside the enumeration gives null.
RenderingHandlerInterface* MakeHandler(RequestType type) {
  switch (type) {
    case WorkRenderingRequestEvent::Singing:
      return new WRSingingHandler();
    case WorkRenderingRequestEvent::Parameter:
      return new WRParameterHandler();
    case WorkRenderingRequestEvent::SeekPos:
      return new WRSeekPosHandler();
    case WorkRenderingRequestEvent::ChangeUrl:
      return new WRChangeUrlHandler();
    case WorkRenderingRequestEvent::Shutdown:
      return new WRShutdownHandler();
    case WorkRenderingRequestEvent::Release:
      return new WRReleaseHandler();
    default:
      return nullptr;
  }
}

// The registry holds a raw pointer that the destructor deletes. Inserting under a key already
// present would replace the old pointer without deleting it, so every plugin needs a kKey of its
// own.
template <typename Plugin>
void Register(PluginRegistry& plugins) {
  plugins.insert(Plugin::kKey, new Plugin());
}

}  // namespace

RenderingProviderOptions DefaultRenderingProviderOptions() {
  return RenderingProviderOptions{kSynthServiceEndpoint.toStdString(), SynthChannelSettings{},
                                  kSynthCallDeadline};
}

WorkRenderingProvider::WorkRenderingProvider(QObject* parent)
    : WorkRenderingProvider(DefaultRenderingProviderOptions(), parent) {}

// Only stores the settings; the channel, the plugins and the scheduler come into being in
// SlThreadInit.
WorkRenderingProvider::WorkRenderingProvider(RenderingProviderOptions options, QObject* parent)
    : ModelProviderInterface(parent), options_(std::move(options)) {
  state_.call_deadline = options_.call_deadline;
  state_.channel_settings = options_.channel;
}

WorkRenderingProvider::~WorkRenderingProvider() {
  // Both flags are set before the mutex is taken. The scheduler tests the exit flag while holding
  // that mutex, so it either sees the flag or is already waiting when notify_all comes; the
  // wake-up cannot be lost between its test and its wait.
  state_.interrupt_flag.exchange(true);
  state_.exit_flag.exchange(true);
  {
    std::lock_guard lock(state_.rendering_mutex);
    for (FragmentList& queue : state_.wait_queues) queue.clear();
    for (RunningTaskMap& running : state_.running_task_maps) running.clear();
    state_.result_cache.Clear();
  }
  state_.wake_up.notify_all();
  // A task blocked in a call would otherwise keep its pool thread, and the state it
  // references, busy until the call's deadline.
  state_.in_flight_calls.CancelAll();
  if (scheduler_ != nullptr) {
    // SlRelease waits for a limited time only, and the scheduler may still start a task it had
    // already taken from a queue. Hence the thread is joined next, and the unlimited wait for the
    // tasks comes last, when no new one can appear.
    emit scheduler_->SnRelease();
    scheduler_->wait();
    scheduler_->WaitForTasks();
  }
  // Plugins and handlers go only now, because running tasks may still use the registry. The
  // scheduler is a child object and is freed by the base destructor after state_ is gone, so its
  // thread and tasks must have ended by this point.
  qDeleteAll(state_.plugins);
  state_.plugins.clear();
  qDeleteAll(handlers_);
  handlers_.clear();
}

void WorkRenderingProvider::SlThreadInit() {
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << "1.0 Work合成主线程初始化";
  InitGrpcRequest();
  InitPlugins();
  // The stubs and plugins must be in place by now: once started, the scheduler can launch tasks
  // that read them.
  scheduler_ = new WorkRenderingScheduler(state_, this);
  scheduler_->start(QThread::HighestPriority);
  connect(scheduler_, &WorkRenderingScheduler::SnRelease, scheduler_,
          &WorkRenderingScheduler::SlRelease);
  connect(scheduler_, &WorkRenderingScheduler::SnRelease, scheduler_, &QThread::quit);
  // Direct, so that a request emitted on the user-interface thread gets its song copy there
  // and one emitted on this thread is handled at once; Accept() queues the others.
  connect(
      ModelProvider::instance(), &ModelProvider::SnReqRenderingByWorkRendering, this,
      [this](const WorkRenderingRequestEvent& event) { Accept(event); }, Qt::DirectConnection);
  emit ModelProvider::instance()->SnGrpcInitSuccess();
}

void WorkRenderingProvider::InitGrpcRequest() {
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << "1.1 GRPC初始化，默认Url：" << options_.endpoint;
  const auto stub =
      std::make_shared<SynthStub>(CreateSynthChannel(options_.endpoint, options_.channel));
  std::lock_guard lock(state_.rendering_mutex);
  // The three keys start with one shared stub, and so one channel, but each has its own entry and
  // can be replaced separately.
  for (const char* key : {kBaseStubKey, kAdditionStubKey, kWaveStubKey}) {
    state_.stubs.insert(key, stub);
  }
}

// Fills the registry without taking the rendering mutex, which is sound only while no scheduler or
// task is running; call it before the scheduler starts.
void WorkRenderingProvider::InitPlugins() {
  PluginRegistry& plugins = state_.plugins;
  Register<WRQuantifiedPlugin>(plugins);
  Register<WRSplitPlugin>(plugins);
  Register<WRCleaningPatternGroupPlugin>(plugins);
  Register<WRMergeFragmentPlugin>(plugins);
  Register<WRPatternInfoPlugin>(plugins);
  Register<WRCachedPlugin>(plugins);
  Register<WREnqueueTaskPlugin>(plugins);
  Register<WRRequestBaseMetaDataPlugin>(plugins);
  Register<WRRequestRapMetaDataPlugin>(plugins);
  Register<WRRequestAdditionMetaDataPlugin>(plugins);
  Register<WRRequestWaveDataPlugin>(plugins);
  Register<WRSortPlugin>(plugins);
  Register<WRDeliveryTaskPlugin>(plugins);
  Register<WRShutdownPlugin>(plugins);
  Register<WRStatisticsPlugin>(plugins);
  Register<WRReleasePlugin>(plugins);
}

// Takes no lock, so it belongs on the provider thread. The null for an unknown type is stored as
// well, and later lookups of that type find it in the map.
RenderingHandlerInterface* WorkRenderingProvider::FindHandlerByEventType(
    const WorkRenderingRequestEvent::WorkRenderingRequestEventType& type) {
  const auto found = handlers_.constFind(type);
  if (found != handlers_.cend()) return found.value();
  RenderingHandlerInterface* handler = MakeHandler(type);
  handlers_.insert(type, handler);
  return handler;
}

// Runs on the thread that emitted the request, and takes the event by value so that the song copy
// can be attached to it. A request that already carries a copy skips that step and keeps it.
void WorkRenderingProvider::Accept(WorkRenderingRequestEvent event) {
  if (NeedsWorkSnapshot(event) && !event.workSnapshot()) {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
      // Sent from a worker: the copy can only be taken on the user-interface thread, so the
      // request is sent again from there.
      QMetaObject::invokeMethod(
          ModelProvider::instance(),
          [event] { emit ModelProvider::instance()->SnReqRenderingByWorkRendering(event); },
          Qt::QueuedConnection);
      return;
    }
    // Only a singing request clears the live dirty flags. Without a current work Take gives null,
    // and the request still goes on to its handler, which has to expect a missing copy.
    event.setWorkSnapshot(
        RenderingWorkSnapshot::Take(event.getType() == WorkRenderingRequestEvent::Singing));
  }
  // On the provider thread the handler has finished by the time the emit returns, so the emitter
  // must not hold a lock that the handler takes.
  if (QThread::currentThread() == thread()) {
    SlReqRendering(event);
    return;
  }
  // The lambda owns a copy of the event, which keeps the song copy alive. With this object as
  // context, Qt drops the call if the provider is destroyed first.
  QMetaObject::invokeMethod(
      this, [this, event] { SlReqRendering(event); }, Qt::QueuedConnection);
}

void WorkRenderingProvider::SlReqRendering(const WorkRenderingRequestEvent& event) {
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << "Request Work Rendering，任务类型：" << event.GetTypeName();
  if (RenderingHandlerInterface* handler = FindHandlerByEventType(event.getType())) {
    handler->handle(state_, event);
  }
}

}  // namespace cantiva
