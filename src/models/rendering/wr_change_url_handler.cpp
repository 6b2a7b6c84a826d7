/*
 * Re-targets the synthesis calls while rendering may still be running. Unless told to keep state,
 * it reports the aborted run, then stops and empties the shared rendering state under the mutex.
 * After that it builds a stub for each endpoint the request names and swaps it into the shared
 * stub map. Rendering tasks copy a stub from that map just before a call, so the next call uses
 * the new address.
 */
#include "models/rendering/wr_change_url_handler.h"

#include <QDebug>

#include "ai/engine/synth_channel.h"
#include "models/rendering/plugins/wr_release_plugin.h"
#include "models/rendering/plugins/wr_shutdown_plugin.h"
#include "models/rendering/plugins/wr_statistics_plugin.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/util/model_log.h"

namespace cantiva {

namespace {

struct EndpointKey {
  const char* parameter;
  const char* stub;
};

constexpr EndpointKey kEndpointKeys[] = {
    {rendering_keys::kBaseMetaUrl, kBaseStubKey},
    {rendering_keys::kAdditionMetaUrl, kAdditionStubKey},
    {rendering_keys::kWaveUrl, kWaveStubKey},
};

}  // namespace

void WRChangeUrlHandler::handle(RenderingSharedState& state,
                                const WorkRenderingRequestEvent& request) {
  const QMap<QString, QVariant>& parameters = request.getParameter();
  // An absent key counts as a wish to clear: no key gives true, an explicit false gives false.
  const bool clear = !parameters.contains(rendering_keys::kClearCache) ||
                     parameters.value(rendering_keys::kClearCache).toBool();
  if (clear) {
    QString reason = QStringLiteral("切换合成Url，打断合成");
    FindPlugin<WRStatisticsPlugin>(state.plugins, WRStatisticsPlugin::kKey)
        ->UploadStatistics(false, reason, true);
    std::lock_guard lock(state.rendering_mutex);
    FindPlugin<WRShutdownPlugin>(state.plugins, WRShutdownPlugin::kKey)
        ->Shutdown(parameters, state.wait_queues, state.running_task_maps, state.interrupt_flag);
    FindPlugin<WRReleasePlugin>(state.plugins, WRReleasePlugin::kKey)
        ->Release(state.pattern_fragment_lists, state.wait_queues, state.running_task_maps,
                  state.result_cache);
  }
  QString described;
  QDebug(&described) << parameters;
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << "更换合成地址，参数：" << described;
  for (const EndpointKey& key : kEndpointKeys) {
    if (!parameters.contains(key.parameter)) continue;
    // The refresh token travels with every call, so only loopback endpoints speak
    // plaintext; any other host gets TLS.
    const std::string endpoint = parameters.value(key.parameter).toString().toStdString();
    // Channel and stub are built before the mutex is taken, so workers wait only for the map
    // insert. Each endpoint is swapped on its own; one the request leaves out keeps its stub.
    auto stub = std::make_shared<SynthStub>(CreateSynthChannel(endpoint, state.channel_settings));
    std::lock_guard lock(state.rendering_mutex);
    state.stubs.insert(key.stub, std::move(stub));
  }
}

}  // namespace cantiva
