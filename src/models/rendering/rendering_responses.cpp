/*
 * Sends rendering requests and responses by emitting signals of the ModelProvider singleton, so
 * senders need not know who receives them.
 */
#include "models/rendering/rendering_responses.h"

#include "models/hub/model_provider.h"

namespace cantiva {

void SendRenderingResponse(const WorkRenderingResponseEvent& response) {
  emit ModelProvider::instance()->SnRepRenderingByWorkRendering(response);
}

// For responses that carry nothing but their type; it goes through the overload above.
void SendRenderingResponse(WorkRenderingResponseEvent::WorkRenderingResponseEventType type) {
  SendRenderingResponse(WorkRenderingResponseEvent(type));
}

void SendRenderingRequest(const WorkRenderingRequestEvent& request) {
  emit ModelProvider::instance()->SnReqRenderingByWorkRendering(request);
}

}  // namespace cantiva
