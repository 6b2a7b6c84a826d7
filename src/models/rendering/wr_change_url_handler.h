#pragma once

#include "models/rendering/rendering_handler_interface.h"

namespace cantiva {

// Request type 3: points the base (and rap), addition and wave calls at the endpoints the
// request names, each on a channel of its own. Unless "clear_cache" is false it first
// interrupts and releases all rendering state. Calls in flight finish on their old
// channel. Answers nothing.
class WRChangeUrlHandler : public RenderingHandlerInterface {
 public:
  void handle(RenderingSharedState& state, const WorkRenderingRequestEvent& request) override;
};

}  // namespace cantiva
