/*
 * Builds the song under the piano roll's tests and stands in for the track view when a new singing
 * track is requested. BuildRollSong fills the track and pattern members first and opens the work
 * once it is complete.
 */
#include "roll_song_test.h"

#include "models/module/track_module_service.h"

namespace cantiva::test {

namespace {

constexpr int kSongBars = 40;
constexpr int kBarTicks = 1920;
constexpr int kSecondPatternPos = 7680;
constexpr int kNewPatternBars = 10;

}  // namespace

void RollSongTest::BuildRollSong(const RollSong& song) {
  work().set_duration(kSongBars * kBarTicks);
  work().set_is_adsorb(true);
  work().set_piano_cells(song.cells);
  work().set_triplets(false);
  track_ = AddSingTrack(work(), song.singer_id);
  pattern_ = AddSingPattern(*track_, kPatternPos, kPatternDur, song.open_notes);
  // The first pattern ends at 1920 + 3840 = 5760, so this one at 7680 starts a full bar after it.
  second_ = AddSingPattern(*track_, kSecondPatternPos, kBarTicks, {{0, 480, 67}});
  rap_track_ = AddSingTrack(work());
  rap_track_->set_rap_track(true);
  rap_pattern_ = AddSingPattern(*rap_track_, 0, kPatternDur);
  rap_pattern_->set_rap_type(song.rap_type);
  OpenCurrentWork();
  control_.set_can_operate(true);
}

void RollSongTest::AnswerNewSingerTracks() {
  // With control_ as the context object, the connection ends when control_ is destroyed. Each call
  // adds a connection, so a second call would add two tracks for a request.
  QObject::connect(TrackModuleService::instance(),
                   &TrackModuleService::SnCreateNewSingerTrackByMenu, &control_,
                   [this](bool, const QString& singer) {
                     new_track_ = AddSingTrack(work(), singer);
                     if (new_track_has_pattern_) {
                       AddSingPattern(*new_track_, 0, kNewPatternBars * kBarTicks);
                     }
                   });
}

}  // namespace cantiva::test
