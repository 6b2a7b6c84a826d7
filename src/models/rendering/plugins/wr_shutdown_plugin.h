#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// Removes pending work: all of it (and sets the interrupt flag), or only the fragments of
// the track or pattern the parameters name. The caller holds the rendering mutex.
class WRShutdownPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_shutdown_plugin";

  void Shutdown(const QMap<QString, QVariant>& parameters, WaitQueues& wait_queues,
                RunningTaskMaps& running_task_maps, std::atomic<bool>& interrupt_flag);
};

}  // namespace cantiva
