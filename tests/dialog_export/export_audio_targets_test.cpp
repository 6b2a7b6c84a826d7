/*
 * Checks the rules that turn a project path, a format number and a loop into the names, paths and
 * seconds of an audio export, calling the functions directly without a dialog or engine.
 */
#include "view/dialog/export/export_audio_targets.h"

#include <gtest/gtest.h>

#include "song_builder.h"
#include "works/bean/work.h"

namespace cantiva::test {
namespace {

namespace targets = export_audio_targets;

TEST(ExportAudioTargets, NameIsTheProjectFileUpToItsLastDot) {
  struct Case {
    const char* path;
    const char* name;
  };
  // A dot in a folder name cuts nothing, and a path without a slash, or ending in one, comes back
  // whole.
  for (const Case& c : {Case{"/w/song.mela", "song"}, Case{"/w/take.two.mela", "take.two"},
                        Case{"/w.d/song", "song"}, Case{"/w/dir/", "/w/dir/"},
                        Case{"bare.mela", "bare.mela"}, Case{"", ""}}) {
    EXPECT_EQ(targets::NameFromProjectPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.name))
        << c.path;
  }
}

TEST(ExportAudioTargets, ExtensionFollowsTheFormat) {
  EXPECT_EQ(targets::Extension(0), ".mp3");
  EXPECT_EQ(targets::Extension(1), ".m4a");
  EXPECT_EQ(targets::Extension(2), ".wav");
  EXPECT_EQ(targets::Extension(7), ".wav");
}

TEST(ExportAudioTargets, MergedFileStaysInItsFolder) {
  const targets::Targets merged = targets::Merged("/x", "a/b\\c", ".m4a", 9);
  EXPECT_EQ(merged.paths, std::vector<std::string>{"/x/a_b_c.m4a"});
  EXPECT_EQ(merged.track_ids, std::vector<int>{9});
  // The name ".." with no extension would lead out of the folder, so the path comes back empty.
  EXPECT_TRUE(targets::MergedPath("/x", "..", "").isEmpty());
}

TEST(ExportAudioTargets, LoopRangeStartsAtZeroAtTheEarliest) {
  const std::shared_ptr<Work> work = MakeWork({{0, 120.0f}});
  struct Case {
    int start;
    int end;
    double seconds;
    double duration;
  };
  // 120 BPM: 960 ticks a second.
  for (const Case& c : {Case{960, 2880, 1.0, 2.0}, Case{-960, 960, 0.0, 1.0}}) {
    work->set_loop_start(c.start);
    work->set_loop_end(c.end);
    // The duration counts from the clamped start: -960 to 960 gives 1.0 s, not 2.0.
    const auto [start, duration] = targets::Range(*work, true);
    EXPECT_DOUBLE_EQ(start, c.seconds) << c.start;
    EXPECT_DOUBLE_EQ(duration, c.duration) << c.start;
  }
}

}  // namespace
}  // namespace cantiva::test
