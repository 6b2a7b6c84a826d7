#pragma once

namespace cantiva {

// What the editor calls a work that has no file yet: in its window title, and as the name its
// first save proposes.
inline constexpr char kUntitledWorkName[] = "未命名工程";

}  // namespace cantiva
