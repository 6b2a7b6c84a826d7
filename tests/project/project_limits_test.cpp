/*
 * Saves songs whose track, pattern, note and lyric counts are at a limit or one above it, then
 * opens them again to see which are accepted. Each LimitCase gives a Shape; SongOf turns it into a
 * song, and SaveAndOpen passes that through a file in a temporary folder and hands back the opened
 * song and its error. A case without a refusal text must reopen with the same counts. A case with
 * one must yield no song, the parse-failure code and exactly that detail text.
 */
#include "works/project/project_limits.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

constexpr int kNoteTicks = 120;

// A song of |tracks| singing tracks, each with |patterns| patterns of |notes| notes whose
// lyric is |lyric|, as the editor would save it.
std::shared_ptr<Work> SongOf(int tracks, int patterns, int notes, const QString& lyric) {
  auto work = std::make_shared<Work>();
  work->AddTempo(0, 120.0f);
  const int pattern_ticks = notes * kNoteTicks;
  for (int t = 0; t < tracks; ++t) {
    auto track = std::make_shared<SingTrack>(QStringLiteral("#EC8E59"), QStringLiteral("singer"));
    for (int p = 0; p < patterns; ++p) {
      // Patterns lie end to end: with one note each they are 120 ticks long and start at 0, 120,
      // 240 and so on, so none overlap.
      auto pattern = std::make_shared<SingPattern>(p * pattern_ticks, pattern_ticks);
      for (int n = 0; n < notes; ++n) {
        auto note = std::make_shared<Note>(n * kNoteTicks, kNoteTicks, 60);
        note->set_lyric(lyric);
        pattern->AddNote(note);
      }
      track->AddPattern(pattern);
    }
    work->AddTrack(track);
  }
  return work;
}

struct Shape {
  int tracks = 1;
  int patterns = 1;
  int notes = 1;
  int lyric_length = 1;
};

struct LimitCase {
  const char* what;
  Shape shape;
  // Empty when the song opens.
  const char* refusal;
};

class ProjectLimitsTest : public ::testing::TestWithParam<LimitCase> {
 protected:
  std::shared_ptr<Work> SaveAndOpen(const Shape& shape, WorksParseError* error) {
    const QString path = dir_.filePath("song.mela3");
    // The repeated character is a single UTF-16 unit, so the size() of the reopened lyric can be
    // compared with lyric_length directly.
    const auto song = SongOf(shape.tracks, shape.patterns, shape.notes,
                             QString(shape.lyric_length, QChar(u'啦')));
    EXPECT_TRUE(ProjectFileManager().WriteWorkFile(song, path));
    return ProjectFileManager().ParseNewWorkFile(path, error);
  }

  QTemporaryDir dir_;
};

TEST_P(ProjectLimitsTest, CountsAtTheirLimitOpenAndOverItAreRefusedWithTheirReason) {
  const LimitCase& c = GetParam();
  WorksParseError error(WorksParseError::kNoError);
  const auto work = SaveAndOpen(c.shape, &error);
  if (QString(c.refusal).isEmpty()) {
    ASSERT_TRUE(work);
    EXPECT_EQ(error.code(), WorksParseError::kNoError);
    ASSERT_EQ(work->TrackSize(), c.shape.tracks);
    // SongOf gives all tracks and patterns the same size, so the first of each stands for the
    // rest.
    const auto track = std::dynamic_pointer_cast<const SingTrack>(work->GetTrackByIndex(0));
    ASSERT_EQ(track->patterns().size(), c.shape.patterns);
    const auto pattern = std::dynamic_pointer_cast<const SingPattern>(track->patterns().front());
    ASSERT_EQ(pattern->notes().size(), c.shape.notes);
    EXPECT_EQ(pattern->notes().front()->lyric().size(), c.shape.lyric_length);
    return;
  }
  EXPECT_FALSE(work);
  EXPECT_EQ(error.code(), WorksParseError::kProtoParseFailed);
  EXPECT_EQ(error.detail(), QString::fromUtf8(c.refusal));
}

// Each limit is tried at its value and one above while the other counts stay at 1, so a refusal
// can only come from the count under test. The texts spell the limits out as numbers and have to
// agree with the constants.
INSTANTIATE_TEST_SUITE_P(
    EachLimit, ProjectLimitsTest,
    ::testing::Values(
        LimitCase{"tracks at", Shape{kMaxSongTracks, 1, 1, 1}, ""},
        LimitCase{"tracks over", Shape{kMaxSongTracks + 1, 1, 1, 1}, "轨道数量超过上限（200）"},
        LimitCase{"patterns at", Shape{1, kMaxTrackPatterns, 1, 1}, ""},
        LimitCase{"patterns over", Shape{1, kMaxTrackPatterns + 1, 1, 1},
                  "片段数量超过上限（1000）"},
        LimitCase{"notes at", Shape{1, 1, kMaxPatternNotes, 1}, ""},
        LimitCase{"notes over", Shape{1, 1, kMaxPatternNotes + 1, 1}, "音符数量超过上限（20000）"},
        LimitCase{"lyric at", Shape{1, 1, 1, kMaxLyricLength}, ""},
        LimitCase{"lyric over", Shape{1, 1, 1, kMaxLyricLength + 1}, "歌词长度超过上限（65536）"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) {
      std::string name = info.param.what;
      // Test names may not hold spaces, so "tracks at" becomes tracks_at.
      for (char& c : name) c = c == ' ' ? '_' : c;
      return name;
    });

}  // namespace
}  // namespace cantiva
