/*
 * Checks the song object as a whole: its defaults, its track list, lookups by identity, muting,
 * playing and export times, the logged summary and the deep copy. Tracks and patterns are found
 * either by position or by an id, and a pattern's id carries its track's id, so a pattern lookup
 * passes through the track first. Failed lookups return null and leave a log line, which the tests
 * read through a capture that must exist before the call. Songs come from shared builders that
 * start at 120 BPM, so 960 ticks last one second.
 */
#include "works/bean/work.h"

#include <gtest/gtest.h>

#include <QDir>
#include <limits>

#include "log_capture.h"
#include "song_builder.h"

namespace cantiva {
namespace {

TEST(WorkTest, NewWorkHasItsDefaults) {
  Work work;
  // A song has no id until one is given through the constructor or SetId.
  EXPECT_EQ(work.Id(), -1);
  EXPECT_EQ(work.master().volume(), 1.0f);
  EXPECT_EQ(work.piano_cells(), 8);
  EXPECT_TRUE(work.is_adsorb());
  EXPECT_FALSE(work.is_triplets());
  EXPECT_FALSE(work.is_loop_open());
  EXPECT_FALSE(work.is_last_play());
  EXPECT_EQ(work.loop_start(), 0);
  EXPECT_EQ(work.loop_end(), 0);
  EXPECT_EQ(work.duration(), 0);
  EXPECT_TRUE(work.version_number().isNull());
  EXPECT_TRUE(work.project_file_path().isNull());
  EXPECT_EQ(work.TrackSize(), 0);
  EXPECT_EQ(work.TempoSize(), 0);
  EXPECT_EQ(work.BeatSize(), 0);
  EXPECT_EQ(work.ToneSize(), 0);
  EXPECT_EQ(work.MarkSize(), 0);
  EXPECT_EQ(Work(7).Id(), 7);
}

TEST(WorkTest, ProjectPathIsStoredWithNativeSeparators) {
  Work work;
  work.set_project_file_path("songs/demo/song.mela3");
  // The expected path is built with the same Qt call, so the test holds both where the separator
  // is a backslash and where it is a slash.
  EXPECT_EQ(work.project_file_path(), QDir::toNativeSeparators("songs/demo/song.mela3"));
}

TEST(WorkTest, TrackListByIndexAndIdentity) {
  Work work;
  const auto a = test::AddSingTrack(work);
  const auto b = test::AddAudioTrack(work);
  auto c = std::make_shared<SingTrack>();
  // The list is now a, c, b. The index checks below depend on this order.
  work.InsertTrack(1, c);
  EXPECT_EQ(work.TrackIndex(c), 1);
  // Tracks are compared by object identity, so another empty singing track is not found.
  EXPECT_EQ(work.TrackIndex(std::make_shared<SingTrack>()), -1);
  EXPECT_EQ(work.GetTrackByIndex(2), b);
  EXPECT_EQ(work.RemoveTrack(1), c);
  // Removing a track that is not in the list changes nothing.
  work.RemoveTrack(std::make_shared<AudioTrack>());
  EXPECT_EQ(work.TrackSize(), 2);
  work.RemoveTrack(a);
  EXPECT_EQ(work.GetTrackByIndex(0), b);
}

TEST(WorkTest, TrackIndexOutsideTheListIsNull) {
  Work work;
  test::AddSingTrack(work);
  // The first index below the list and the first one past its end.
  for (int index : {-1, work.TrackSize()}) {
    test::LogCapture log;
    EXPECT_EQ(work.GetTrackByIndex(index), nullptr);
    EXPECT_TRUE(log.QtContains(QStringLiteral("get track invalid index: %1").arg(index)));
  }
}

TEST(WorkTest, GetTrackLogsWhyItFoundNothing) {
  Work work;
  {
    test::LogCapture log;
    EXPECT_EQ(work.GetTrack(TrackID{5}), nullptr);
    // An empty list is logged only as information, while a miss in a filled list, checked below,
    // is an error.
    EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Track list is empty 5"));
  }
  const auto track = test::AddSingTrack(work);
  EXPECT_EQ(work.GetTrack(track->track_id()), track);
  test::LogCapture log;
  EXPECT_EQ(work.GetTrack(TrackID{-5}), nullptr);
  EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Can not found track -5"));
}

TEST(WorkTest, GetPatternGoesThroughItsTrack) {
  auto song = test::MakeSingSong({{0, 480}});
  EXPECT_EQ(song.work->GetPattern(song.pattern->pattern_id()), song.pattern);
  PatternID stale = song.pattern->pattern_id();
  // Only the track part is spoiled; the pattern part is still right, which shows that the search
  // stops at the track.
  stale.track_id.track_ptr_id = -1;
  test::LogCapture log;
  EXPECT_EQ(song.work->GetPattern(stale), nullptr);
  EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Cannot found track -1"));
}

TEST(WorkTest, StaleIdentityNeverMatchesANewPattern) {
  auto song = test::MakeSingSong({});
  const PatternID old_id = song.pattern->pattern_id();
  song.track->RemovePattern(song.pattern);
  // Letting go of the old pattern allows its memory to be reused for the next one. The ids must
  // differ even then, so an address alone would not do as an id.
  song.pattern.reset();
  const auto fresh = test::AddSingPattern(*song.track, 0, 100);
  EXPECT_NE(fresh->pattern_id(), old_id);
  EXPECT_EQ(song.work->GetPattern(old_id), nullptr);
}

TEST(WorkTest, SoloAndMuteRule) {
  Work work;
  const auto a = test::AddSingTrack(work);
  const auto b = test::AddSingTrack(work);
  EXPECT_FALSE(work.CheckTrackNeedMute(b));
  a->set_solo(true);
  EXPECT_TRUE(work.CheckTrackNeedMute(b));
  EXPECT_FALSE(work.CheckTrackNeedMute(a));
  // Solo wins over mute: a track with both is still heard. Once no track is solo, only its own
  // mute flag counts.
  a->set_mute(true);
  EXPECT_FALSE(work.CheckTrackNeedMute(a));
  a->set_solo(false);
  EXPECT_TRUE(work.CheckTrackNeedMute(a));
  EXPECT_FALSE(work.CheckTrackNeedMute(b));
  EXPECT_FALSE(work.CheckTrackNeedMute(nullptr));
}

TEST(WorkTest, MaxPlayTime) {
  auto empty = test::MakeSingSong({});
  empty.work->set_duration(1920);
  // Without notes the song's duration decides: 1920 / 960 = 2.0 s.
  EXPECT_DOUBLE_EQ(empty.work->GetMaxPlayTime(), 2.0);

  auto song = test::MakeSingSong({{0, 480}, {480, 480}});
  // The notes fill 960 ticks, yet the expected time is 1440 ticks, or 1.5 s, so playing runs on
  // past the last note.
  EXPECT_DOUBLE_EQ(song.work->GetMaxPlayTime(), 1440 / 960.0);

  auto no_tracks = test::MakeWork();
  no_tracks->set_duration(960);
  EXPECT_DOUBLE_EQ(no_tracks->GetMaxPlayTime(), 1.0);
}

TEST(WorkTest, DefaultExportRangeCoversEveryAudibleWindow) {
  const auto empty = test::MakeWork()->GetDefaultExportRange();
  // With nothing to export the start is greater than the end. Callers must check for this before
  // using the pair as a range.
  EXPECT_EQ(empty.first, std::numeric_limits<double>::max());
  EXPECT_EQ(empty.second, 0.0);

  auto song = test::MakeSingSong({}, 960, 960);
  // The window is relative to the pattern, so sound starts at tick 960 + 480 = 1440, which is 1.5
  // s. The audio pattern ends last, at 5760 ticks or 6.0 s.
  song.pattern->set_play_pos(480);
  song.pattern->set_play_dur(240);
  const auto audio = test::AddAudioTrack(*song.work);
  test::AddAudioPattern(*audio, 4800, 960);
  const auto [start, end] = song.work->GetDefaultExportRange();
  EXPECT_DOUBLE_EQ(start, 1.5);
  EXPECT_DOUBLE_EQ(end, 6.0);
}

TEST(WorkTest, WholeSongQueriesTellSingingFromAudio) {
  auto song = test::MakeSingSong({});
  const auto audio_track = test::AddAudioTrack(*song.work);
  const auto audio = test::AddAudioPattern(*audio_track, 0, 960);
  const auto second_sing = test::AddSingTrack(*song.work);
  EXPECT_EQ(song.work->GetAllSingTrack().size(), 2);
  EXPECT_EQ(song.work->GetSingTrackCount(), 2);
  EXPECT_EQ(song.work->GetAllSingPattern(), QList<std::shared_ptr<Pattern>>{song.pattern});
  // Unlike the pattern list above, the id list includes the audio pattern, in track order.
  EXPECT_EQ(song.work->GetAllSingPatternID(),
            (QList<PatternID>{song.pattern->pattern_id(), audio->pattern_id()}));
  EXPECT_EQ(song.work->DefaultSingPattern(), song.pattern);
  EXPECT_EQ(test::MakeWork()->DefaultSingPattern(), nullptr);
  EXPECT_NE(second_sing, nullptr);
}

TEST(WorkTest, DumpSummarisesTheSong) {
  auto song = test::MakeSingSong({{0, 480, 60, "啊"}});
  song.track->set_name("主唱");
  song.work->set_is_loop(true);
  song.work->set_loop_end(960);
  song.work->AddTempo(1920, 90);
  // Created after the setup, so that the first captured record is the first line of the dump.
  test::LogCapture log;
  song.work->Dump();
  const auto records = log.records();
  // Stops the test here, since front() and back() on an empty list are undefined.
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().text, "Work info: ");
  EXPECT_EQ(records.back().text, "Work information end!");
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "is_open_loop_ 1, loop_start_ 0, loop_end_ 960"));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "is_open_adsorb_ 1"));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Tempo (0, 120.000000)(1920, 90.000000)"));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Track info 主唱"));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "啊, pos 0, dur 480"));
}

TEST(WorkTest, CloneIsADeepCopyKeepingIdentities) {
  auto song = test::MakeSingSong({{0, 480}});
  song.work->SetId(3);
  song.work->set_project_file_path("a/b.mela3");
  song.work->master().set_volume(0.5f);
  song.work->AddMark(960, "副歌");
  song.pattern->GetCurve(CurveType::kPower)[1] = 0.5f;
  // Every setting differs from its default, so a field the copy forgets shows.
  song.work->set_version_number(QVersionNumber(1, 2, 3));
  song.work->set_duration(7680);
  song.work->set_piano_cells(16);
  song.work->set_loop_start(480);
  song.work->set_loop_end(1920);
  song.work->set_is_loop(true);
  song.work->set_is_last_play(true);
  song.work->set_is_adsorb(false);
  song.work->set_triplets(true);
  const auto copy = song.work->Clone();
  EXPECT_EQ(copy->Id(), 3);
  EXPECT_EQ(copy->version_number(), QVersionNumber(1, 2, 3));
  EXPECT_EQ(copy->duration(), 7680);
  EXPECT_EQ(copy->piano_cells(), 16);
  EXPECT_EQ(copy->loop_start(), 480);
  EXPECT_EQ(copy->loop_end(), 1920);
  EXPECT_TRUE(copy->is_loop_open());
  EXPECT_TRUE(copy->is_last_play());
  EXPECT_FALSE(copy->is_adsorb());
  EXPECT_TRUE(copy->is_triplets());
  EXPECT_EQ(copy->project_file_path(), song.work->project_file_path());
  EXPECT_EQ(copy->master().volume(), 0.5f);
  ASSERT_EQ(copy->TrackSize(), 1);
  EXPECT_NE(copy->GetTrackByIndex(0), song.track);
  // The original's id finds the pattern in the copy because cloning keeps ids, although the
  // objects differ.
  const auto copied_pattern =
      std::static_pointer_cast<SingPattern>(copy->GetPattern(song.pattern->pattern_id()));
  ASSERT_NE(copied_pattern, nullptr);
  EXPECT_NE(copied_pattern, song.pattern);
  EXPECT_EQ(copied_pattern->GetNote(0)->id(), song.pattern->GetNote(0)->id());
  EXPECT_EQ(copied_pattern->GetCurve(CurveType::kPower)[1], 0.5f);

  // Edits on either side stay apart.
  song.pattern->GetNote(0)->set_pitch(70);
  song.work->GetTempoByIndex(0)->set_tempo(60);
  song.work->GetMarkByIndex(0)->set_mark("主歌");
  // The note, tempo and mark are objects of their own in the copy; had only the pointers been
  // copied, the edits above would show here.
  EXPECT_EQ(copied_pattern->GetNote(0)->pitch(), 60);
  EXPECT_EQ(copy->GetTempoByIndex(0)->tempo(), 120.0f);
  EXPECT_EQ(copy->GetMarkByIndex(0)->mark(), QStringLiteral("副歌"));
  EXPECT_EQ(copy->BeatSize(), 1);
  EXPECT_EQ(copy->ToneSize(), 1);
}

}  // namespace
}  // namespace cantiva
