/*
 * Serves two requests that act on rendering work already queued: a jump of the play position,
 * which only reorders what is waiting, and the closing of a project, which stops and empties
 * everything. Both change the shared queues under the rendering mutex, because worker tasks use
 * them at the same time. Neither one queues new fragments.
 */
#include "models/rendering/wr_seek_release_handlers.h"

#include <QDebug>

#include "models/rendering/plugins/wr_release_plugin.h"
#include "models/rendering/plugins/wr_shutdown_plugin.h"
#include "models/rendering/plugins/wr_sort_plugin.h"
#include "models/rendering/plugins/wr_statistics_plugin.h"
#include "models/rendering/rendering_responses.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/util/model_log.h"

namespace cantiva {

void WRSeekPosHandler::handle(RenderingSharedState& state,
                              const WorkRenderingRequestEvent& request) {
  const QMap<QString, QVariant>& parameters = request.getParameter();
  QString described;
  QDebug(&described) << parameters;
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << "6.0 进度跳转，重新排序等待队列，携带参数：" << described;
  auto* sort = FindPlugin<WRSortPlugin>(state.plugins, WRSortPlugin::kKey);
  if (parameters.contains(rendering_keys::kPlayPos)) {
    // Set before the sort so that it takes effect at once; the plugin keeps it for later sorts
    // too.
    sort->SetCurPos(parameters.value(rendering_keys::kPlayPos).toDouble());
  }
  std::lock_guard lock(state.rendering_mutex);
  sort->Sort(state.wait_queues);
}

void WRReleaseHandler::handle(RenderingSharedState& state,
                              const WorkRenderingRequestEvent& request) {
  QString reason = QStringLiteral("工程被关闭");
  FindPlugin<WRStatisticsPlugin>(state.plugins, WRStatisticsPlugin::kKey)
      ->UploadStatistics(false, reason, true);
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << "10.0 释放 Work Rendering 资源...";
  {
    std::lock_guard lock(state.rendering_mutex);
    // Shutdown comes before the release because it is handed the queues and running tasks, which
    // the release then empties.
    FindPlugin<WRShutdownPlugin>(state.plugins, WRShutdownPlugin::kKey)
        ->Shutdown(request.getParameter(), state.wait_queues, state.running_task_maps,
                   state.interrupt_flag);
    FindPlugin<WRReleasePlugin>(state.plugins, WRReleasePlugin::kKey)
        ->Release(state.pattern_fragment_lists, state.wait_queues, state.running_task_maps,
                  state.result_cache);
    // The work the results went into is being closed: holding it would keep the whole old
    // song, its result stores included, until the next request names another.
    state.target = RenderingTarget();
  }
  // Sent after the mutex is free and the state is dropped, so whoever receives it can count on the
  // old work being let go.
  SendRenderingResponse(WorkRenderingResponseEvent::Released);
}

}  // namespace cantiva
