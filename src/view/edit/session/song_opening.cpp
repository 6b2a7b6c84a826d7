/*
 * Prepares the current work for editing by patching its data directly, so these repairs never
 * appear as undo steps. The history is cleared after the patching and Opened is emitted last, so a
 * receiver finds a complete work with nothing to undo.
 */
#include "view/edit/session/song_opening.h"

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/work/user_work_center.h"
#include "util/single_instance.h"
#include "view/edit/session/song_session.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

constexpr float kDefaultTempo = 120.0f;
constexpr int kDefaultBeatNumerator = 4;
constexpr int kDefaultBeatDenominator = 4;
constexpr char kNoKey[] = "-";

// Touches just what is missing: a list that already has an entry is left alone, even if that entry
// does not start at 0.
void FillIn(Work& work) {
  if (work.TempoSize() == 0) work.AddTempo(0, kDefaultTempo);
  if (work.BeatSize() == 0) work.AddBeat(0, kDefaultBeatNumerator, kDefaultBeatDenominator);
  if (work.ToneSize() == 0) work.AddTone(0, kNoKey);
  // A reversed loop is swapped, not dropped: start 8 and end 3 become start 3 and end 8.
  if (work.loop_end() < work.loop_start()) {
    const int start = work.loop_start();
    work.set_loop_start(work.loop_end());
    work.set_loop_end(start);
  }
}

}  // namespace

SongOpening* SongOpening::instance() { return SingleInstance<SongOpening>::Get(); }

void SongOpening::Open() {
  SongSession* session = SongSession::instance();
  const std::shared_ptr<Work> work = UserWorkCenter::instance()->EditableCurWork(SongWriteKey());
  if (!work) return;
  FillIn(*work);
  work->set_is_last_play(ModelProvider::instance()->LocalReqGetBoolData(
      settings::kGroupPreferences, settings::kPreferencesLastPlay,
      settings::kPreferencesLastPlayDefault));
  session->ClearHistory();
  emit Opened();
}

}  // namespace cantiva
