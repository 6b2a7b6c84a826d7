#pragma once

#include "models/hub/model_provider_interface.h"
#include "models/rendering/work_rendering_event.h"

namespace cantiva {

// The rendering pipeline's provider. This is the start-up part only: on its own thread it
// reports that it is ready, which starts the last start stage.
class WorkRenderingProvider : public ModelProviderInterface {
  Q_OBJECT

 public:
  using ModelProviderInterface::ModelProviderInterface;

 public slots:
  void SlThreadInit() override;
};

}  // namespace cantiva
