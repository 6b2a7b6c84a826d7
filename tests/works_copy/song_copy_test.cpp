#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <atomic>
#include <thread>
#include <type_traits>

#include "song_generator.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

// Every track, pattern, note field and curve a project file stores.
const SongShape kShape{3, 2, 24, 240, QString()};
// The SHA-256 of the generated song's project file as written before copies shared their
// curves: saves of the song and of its copies must stay exactly these bytes.
constexpr char kSavedDigest[] = "8e377114a71b9e5cef4fffdc0a4ea4893175c49cbaeecdb1e63e973a2a4b3d4d";

// The bytes are made in memory: no file is written.
std::string SavedDigest(const std::shared_ptr<const Work>& work) {
  const std::string bytes = ProjectFileManager().WorkFileBytes(work, "song.mela3");
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// The first singing pattern, as writable as the song it comes from.
template <class Song>
auto FirstPattern(Song& work) {
  using Sung = std::conditional_t<std::is_const_v<Song>, const SingPattern, SingPattern>;
  return std::static_pointer_cast<Sung>(work.GetAllSingPattern().first());
}

TEST(SongCopyTest, SavesOfTheSongAndOfItsCopyKeepTheirBytes) {
  const std::shared_ptr<Work> song = GenerateSong(kShape);
  EXPECT_EQ(SavedDigest(song), kSavedDigest);
  // What a backup writes: a copy taken on the user-interface thread.
  const std::shared_ptr<const Work> copy = song->Clone();
  EXPECT_EQ(SavedDigest(copy), kSavedDigest);
  // An edit after the copy was taken reaches the song's save and not the copy's.
  FirstPattern(*song)->SetCurveValue(CurveType::kPower, 10, 0.25f);
  EXPECT_NE(SavedDigest(song), kSavedDigest);
  EXPECT_EQ(SavedDigest(copy), kSavedDigest);
}

// A worker reads a copy over and over while the user-interface thread writes every value of
// the original: the worker always sees the values of the moment the copy was taken.
TEST(SongCopyTest, AWorkerReadsItsCopyWhileTheOriginalIsEdited) {
  const std::shared_ptr<Work> song = GenerateSong(kShape);
  const std::shared_ptr<SingPattern> live = FirstPattern(*song);
  const std::shared_ptr<const Work> copy = song->Clone();
  const std::shared_ptr<const SingPattern> copied = FirstPattern(*copy);
  const QList<float> expected = live->CloneCurve(CurveType::kPitch);

  std::atomic<bool> editing{true};
  std::atomic<int> mismatches{0};
  std::atomic<int> reads{0};
  std::thread worker([&] {
    while (editing.load() || reads.load() == 0) {
      if (copied->GetCurve(CurveType::kPitch) != expected) ++mismatches;
      ++reads;
    }
  });
  const int count = static_cast<int>(expected.size());
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < count; ++i) {
      live->SetCurveValue(CurveType::kPitch, i, static_cast<float>(round));
    }
  }
  editing = false;
  worker.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(live->GetCurve(CurveType::kPitch)[0], 19.0f);
}

// A worker reads its copy and lets go of it; the user-interface thread, told so by nothing
// but a relaxed flag, then writes the original in place, as it is the only owner left. The
// owner count alone must order that write after the worker's reads (the thread sanitizer
// build reports the race otherwise).
TEST(SongCopyTest, AWriteAfterTheWorkerLetGoOfItsCopyFollowsItsReads) {
  const std::shared_ptr<Work> song = GenerateSong(kShape);
  const std::shared_ptr<SingPattern> live = FirstPattern(*song);
  for (int round = 0; round < 50; ++round) {
    const float written = static_cast<float>(round);
    // Values of its own: a list sharing the live one would make the write copy.
    const QList<float>& live_pitch = std::as_const(*live).GetCurve(CurveType::kPitch);
    const QList<float> expected(live_pitch.cbegin(), live_pitch.cend());
    std::shared_ptr<const Work> copy = song->Clone();
    std::atomic<bool> let_go{false};
    bool same = false;
    std::thread worker([&] {
      {
        // The copied pattern shares the live curve, so it too must be gone before the flag.
        const std::shared_ptr<const SingPattern> copied = FirstPattern(*copy);
        same = copied->GetCurve(CurveType::kPitch) == expected;
      }
      copy.reset();
      let_go.store(true, std::memory_order_relaxed);
    });
    while (!let_go.load(std::memory_order_relaxed)) std::this_thread::yield();
    const float* before = std::as_const(*live).GetCurve(CurveType::kPitch).constData();
    live->SetCurveValue(CurveType::kPitch, 0, written);
    worker.join();
    EXPECT_TRUE(same) << round;
    // In place: the copy was gone, so nothing was copied.
    EXPECT_EQ(std::as_const(*live).GetCurve(CurveType::kPitch).constData(), before) << round;
    EXPECT_EQ(std::as_const(*live).GetCurve(CurveType::kPitch)[0], written);
  }
}

}  // namespace
}  // namespace cantiva
