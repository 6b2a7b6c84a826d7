#pragma once

namespace cantiva {

// The answers of the rendering pipeline that the transport and the song mirror act on
// (WorkRenderingResponseEvent::getType()).
inline constexpr int kRenderingResponseUnblocking = 1;
inline constexpr int kRenderingResponseReleased = 3;
inline constexpr int kRenderingResponseFailMessage = 8;

}  // namespace cantiva
