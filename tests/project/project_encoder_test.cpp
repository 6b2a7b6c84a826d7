// The file encoder writes the node lists itself; its bytes must stay exactly those of the
// serialised message tree.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "song_fixture.h"
#include "works/bean/track/sing_track.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

// The reference side of the comparison: the complete message is built first and protobuf alone
// turns it into bytes.
std::string TreeBytes(const std::shared_ptr<Work>& work, const QString& path) {
  proto::AppModel model;
  ProjectFileManager().CreateWorkModel(work, path.toStdString(), &model);
  return model.SerializeAsString();
}

// A song in C at 120 BPM with one singing track holding one pattern of |real_dur| ticks at
// |real_pos|, its curves set by |edit|.
std::shared_ptr<Work> OnePatternSong(int real_pos, int real_dur,
                                     const std::function<void(SingPattern&)>& edit) {
  auto work = std::make_shared<Work>();
  work->AddTempo(0, 120.0f);
  work->AddTone(0, QStringLiteral("C大调"));
  auto track = std::make_shared<SingTrack>();
  auto pattern = std::make_shared<SingPattern>(real_pos, real_dur);
  track->AddPattern(pattern);
  work->AddTrack(track);
  // The pattern is shared with the track, so edits made here reach the finished song. The edits
  // used below stay under |real_dur|, as in index 7 of 8.
  edit(*pattern);
  return work;
}

struct EncoderCase {
  const char* name;
  // One song object serves both paths, so encoding it once must not alter what the second encoding
  // gives.
  std::shared_ptr<Work> work;
};

TEST(ProjectEncoderTest, BytesEqualTheSerialisedTree) {
  // Equal to 0.0f when compared but different in its bits. An encoder that recognises a default
  // value by == could drop it unnoticed, and the comparison of bytes would show that.
  const float negative_zero = std::copysign(0.0f, -1.0f);
  const std::vector<EncoderCase> cases = {
      {"full song with an audio track", test::MakeFullSong(QStringLiteral("/music/bgm.wav"))},
      {"song without tracks", std::make_shared<Work>()},
      {"empty pattern", OnePatternSong(0, 0, [](SingPattern&) {})},
      {"nodes at tick 0, zero and negative zero values",
       OnePatternSong(0, 8,
                      [&](SingPattern& pattern) {
                        pattern.GetCurve(CurveType::kPitch)[0] = 60.5f;
                        pattern.GetCurve(CurveType::kPower)[0] = 0.0f;
                        pattern.GetCurve(CurveType::kPower)[1] = 1.0f;
                        pattern.GetCurve(CurveType::kVolume)[0] = negative_zero;
                        pattern.GetCurve(CurveType::kVolume)[7] = 3.0e38f;
                      })},
      {"long runs far into the song", OnePatternSong(1 << 20, 400,
                                                     [](SingPattern& pattern) {
                                                       // Sets 134 ticks in each of two curves, from 0 to
                                                       // 399, the last index. Node positions count from the
                                                       // start of the song and are zigzag coded, so 1048576
                                                       // becomes 2097152 and takes four bytes, where a node
                                                       // at tick 0 takes one.
                                                       for (int i = 0; i < 400; i += 3) {
                                                         pattern.GetCurve(CurveType::kPitch)[i] =
                                                             40.0f + i;
                                                         pattern.GetCurve(CurveType::kVolume)[i] =
                                                             -0.5f;
                                                       }
                                                     })},
      {"empty singing track",
       [] {
         // A lambda called on the spot, because the song needs several statements inside an
         // initialiser.
         auto work = std::make_shared<Work>();
         work->AddTrack(std::make_shared<SingTrack>());
         return work;
       }()},
  };
  for (const EncoderCase& c : cases) {
    // The path is part of both encodings. An empty one covers the unset case, and 歌 takes three
    // bytes in UTF-8, so a length counted in characters would come out wrong.
    for (const QString& path : {QString(), QStringLiteral("/songs/歌.mela3")}) {
      EXPECT_EQ(ProjectFileManager().WorkFileBytes(c.work, path), TreeBytes(c.work, path))
          << c.name;
    }
  }
}

}  // namespace
}  // namespace cantiva
