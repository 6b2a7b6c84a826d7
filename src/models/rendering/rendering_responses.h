#pragma once

#include "models/rendering/work_rendering_event.h"

namespace cantiva {

// Emits a response on the hub (any thread; receivers get it queued).
void SendRenderingResponse(const WorkRenderingResponseEvent& response);
void SendRenderingResponse(WorkRenderingResponseEvent::WorkRenderingResponseEventType type);
// Emits a request on the hub; on the provider thread it is handled at once.
void SendRenderingRequest(const WorkRenderingRequestEvent& request);

}  // namespace cantiva
