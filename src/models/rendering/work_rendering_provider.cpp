#include "models/rendering/work_rendering_provider.h"

#include "models/hub/model_provider.h"

namespace cantiva {

void WorkRenderingProvider::SlThreadInit() {
  ModelProvider* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnReqRenderingByWorkRendering, this,
          &WorkRenderingProvider::SlReqRendering);
  emit hub->SnGrpcInitSuccess();
}

void WorkRenderingProvider::SlReqRendering(const WorkRenderingRequestEvent& event) {
  if (event.type() == WorkRenderingRequestEventType::kRelease) {
    emit ModelProvider::instance()->SnRepRenderingByWorkRendering(WorkRenderingResponseEvent(3));
  }
}

}  // namespace cantiva
