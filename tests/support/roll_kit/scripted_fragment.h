#pragma once

#include <memory>

#include "ai/data/fragment_feature.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva::test {

// The values a scripted reply carries, one a frame.
inline constexpr int kScriptedFrameCount = 400;

// One fragment of the synthesis service's answer for |pattern| as the rendering pipeline
// stores it: three syllables (frames 100, 200 and 400, pitch 60, phone 3). The caller adds the
// reply it scripts before storing the fragment in the work.
std::shared_ptr<FragmentFeature> ScriptedFragment(const SingPattern& pattern);

}  // namespace cantiva::test
