#pragma once

#include "models/rendering/rendering_shared_state.h"
#include "models/rendering/work_rendering_event.h"

namespace cantiva {

// Base of the request handlers: one per request type, made on first use, run on the
// provider thread one request at a time. A handler takes the rendering mutex itself where
// it needs it.
class RenderingHandlerInterface {
 public:
  virtual ~RenderingHandlerInterface() = default;
  virtual void handle(RenderingSharedState& state, const WorkRenderingRequestEvent& request) = 0;
};

}  // namespace cantiva
