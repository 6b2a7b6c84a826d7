/*
 * Loads the pinyin tables, fills the singer catalogue and starts the local service, blocking until
 * the tables are ready.
 */
#include "synthesis_environment.h"

#include <mutex>

#include "local_synth_service.h"
#include "models/work/user_work_center.h"
#include "util/pinyin/pinyin.h"

namespace cantiva::test {

SynthesisEnvironment::SynthesisEnvironment() {
  Pinyin::StartLoading().waitForFinished();
  for (const QString& id : {QString(kTestSingerId), QString(UserWorkCenter::kDefaultSingerId)}) {
    auto singer = std::make_shared<AISinger>();
    singer->setHashId(id);
    singer->setFont("font-" + id);
    singers_.AddSinger(singer);
  }
  server_ = StartLocalSynthService();
}

SynthesisEnvironment::~SynthesisEnvironment() = default;

// Returns a copy made under the lock, usable after the mutex is released; an unknown ID gives a
// default-constructed list.
FragmentList PatternFragments(RenderingSharedState& state, const PatternID& id) {
  std::lock_guard lock(state.rendering_mutex);
  return state.pattern_fragment_lists.value(id);
}

}  // namespace cantiva::test
