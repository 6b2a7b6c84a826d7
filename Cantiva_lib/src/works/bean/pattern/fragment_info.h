#pragma once

namespace cantiva {

// What the rendering pipeline reports about one fragment of a singing pattern (times in
// seconds as the pipeline gives them); the track view paints rendering progress from it.
struct FragmentInfo {
  double start_time = 0;
  double end_time = 0;
  bool success = false;
};

}  // namespace cantiva
