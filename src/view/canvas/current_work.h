#pragma once

#include <memory>

#include "works/bean/work.h"

namespace cantiva::canvas {

// The song the editor shows (null while none is open). The canvas reads it for one event at a
// time and never keeps it.
std::shared_ptr<const Work> CurrentWork();

}  // namespace cantiva::canvas
