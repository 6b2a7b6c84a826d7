/*
 * Starts two loaders together behind one once-flag, so repeated or simultaneous calls start each
 * of them a single time.
 */
#include "view/create/editor_resources.h"

#include <mutex>

#include "util/pinyin/pinyin.h"
#include "view/edit/audio/piano_sample_loader.h"

namespace cantiva {

void StartLoadingEditorResources() {
  static std::once_flag started;
  std::call_once(started, [] {
    Pinyin::StartLoading();
    StartPianoSampleLoader();
  });
}

}  // namespace cantiva
