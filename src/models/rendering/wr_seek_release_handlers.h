#pragma once

#include "models/rendering/rendering_handler_interface.h"

namespace cantiva {

// Request type 2: orders the waiting fragments around the new play position ("play_pos",
// or the last one given). Answers nothing.
class WRSeekPosHandler : public RenderingHandlerInterface {
 public:
  void handle(RenderingSharedState& state, const WorkRenderingRequestEvent& request) override;
};

// Request type 5: drops the render-time measurement, interrupts everything, empties every
// piece of rendering state and the engine's sung fragments, and answers Released.
class WRReleaseHandler : public RenderingHandlerInterface {
 public:
  void handle(RenderingSharedState& state, const WorkRenderingRequestEvent& request) override;
};

}  // namespace cantiva
