#pragma once

#include <memory>

namespace cantiva {

class Work;

// The work the rendering results go into: the open-works service's current work, or null.
// Only its result stores (behind their own lock) are written from the rendering threads.
std::shared_ptr<Work> CurrentRenderingWork();

}  // namespace cantiva
