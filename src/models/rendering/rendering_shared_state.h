#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ai/data/fragment_feature.h"
#include "ai/engine/synth_call_context.h"
#include "ai/engine/synth_channel.h"
#include "fastspeech_singing_v3.grpc.pb.h"
#include "models/rendering/in_flight_calls.h"
#include "models/rendering/lru_cache.h"
#include "models/rendering/rendering_target.h"
#include "models/rendering/wr_plugin_interface.h"
#include "models/rendering/wr_task_type.h"
#include "works/bean/pattern/pattern_id.h"

namespace cantiva {

using SynthStub = Nesko::Singing::RidaruzeviZozorev::Stub;
using StubRegistry = QMap<std::string, std::shared_ptr<SynthStub>>;
using FragmentList = QList<std::shared_ptr<FragmentFeature>>;
using PatternFragmentLists = QMap<PatternID, FragmentList>;
using WaitQueues = QMap<work_rendering::WRTaskType, FragmentList>;
using RunningTaskMap = QMap<unsigned long, std::shared_ptr<FragmentFeature>>;
using RunningTaskMaps = QMap<work_rendering::WRTaskType, RunningTaskMap>;
using ResultCache = LRUCache<QString, std::shared_ptr<google::protobuf::Message>>;

inline constexpr int kResultCacheCapacity = 600;

// Keys of the stub registry; each serves the request plugin of the same key (the rap
// metadata calls go through the base stub).
inline constexpr char kBaseStubKey[] = "wr_request_base_meta_data_plugin";
inline constexpr char kAdditionStubKey[] = "wr_request_addition_meta_data_plugin";
inline constexpr char kWaveStubKey[] = "wr_request_wave_data_plugin";

// Everything the rendering provider owns and lends by reference to its handlers, plugins,
// scheduler and tasks.
//
// `rendering_mutex` guards the stub registry (after start-up), the pattern fragment lists,
// the wait queues, the running-task maps, the result cache, the trace id, the target
// and the fragments' reply slots and set flags. Nobody holds it
// during a service call. The two flags are atomics read without the lock. The plugin
// registry is written on the provider thread before the scheduler starts and only read
// afterwards.
struct RenderingSharedState {
  std::mutex rendering_mutex;
  std::condition_variable wake_up;
  StubRegistry stubs;
  PluginRegistry plugins;
  PatternFragmentLists pattern_fragment_lists;
  WaitQueues wait_queues;
  RunningTaskMaps running_task_maps;
  ResultCache result_cache{kResultCacheCapacity};
  // An interrupt of all work is in force.
  std::atomic<bool> interrupt_flag{false};
  // Set once, when the provider goes; never cleared.
  std::atomic<bool> exit_flag{false};
  // Sent with every service call; renewed by the singing and parameter requests.
  QString trace_id;
  // Where results go; set by every singing and parameter request.
  RenderingTarget target;
  // The calls on the wire, so that tear-down can cancel them.
  InFlightCalls in_flight_calls;
  // How channels to the service are secured, also those an address change makes.
  SynthChannelSettings channel_settings;
  // How long a service call may take; tests shorten it.
  std::chrono::milliseconds call_deadline{kSynthCallDeadline};
  // Told of every fragment the scheduler starts a task for, under the rendering mutex; set
  // by tests and benchmarks only.
  std::function<void(work_rendering::WRTaskType, const FragmentFeature&)> on_task_started;
};

}  // namespace cantiva
