#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <limits>

#include "captured_messages.h"
#include "legacy_file.h"
#include "log_capture.h"
#include "works/project/project_file_manager.h"
#include "works/project/project_limits.h"

namespace cantiva {
namespace {

using test::LegacyFile;
using test::LegacyModel;
using test::LegacySingingTrack;
using test::LogCapture;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kMaxPatternTicks = 1 << 24;

QByteArray CutInHalf(const QByteArray& bytes) { return bytes.left(bytes.size() / 2); }

QByteArray OneTrackFile(const QList<test::LegacyNote>& notes) {
  return LegacyFile(LegacyModel({LegacySingingTrack(notes)}));
}

struct Refusal {
  const char* name;
  QByteArray bytes;
  // The debug message that tells the failure, or empty when the decode succeeded and the
  // song could not hold what it found.
  QString message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class LegacyRefusalTest : public ::testing::TestWithParam<Refusal> {};

// A refused file gives no song and the format error, whether the caller started from no
// error or gave no error object at all; nothing of it is taken for a success.
TEST_P(LegacyRefusalTest, GivesTheFormatError) {
  QTemporaryDir dir;
  const QString path = dir.filePath("refused.mela");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
  }
  const brisk_test::CapturedMessages capture;
  WorksParseError error(WorksParseError::kNoError);
  EXPECT_FALSE(ProjectFileManager().ParseWorkFile(path, &error));
  EXPECT_EQ(error.code(), WorksParseError::kProtoParseFailed);
  EXPECT_EQ(error.errorString(), QStringLiteral("proto解析错误"));
  EXPECT_FALSE(ProjectFileManager().ParseWorkFile(path, nullptr));

  const QStringList messages = capture.messages();
  if (GetParam().message.isEmpty()) {
    EXPECT_TRUE(messages.contains("Successfully load file")) << messages.join('\n').toStdString();
  } else {
    EXPECT_TRUE(messages.contains(GetParam().message)) << messages.join('\n').toStdString();
    EXPECT_FALSE(messages.contains("Successfully load file"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LegacyRefusalTest,
    testing::Values(
        Refusal{"Empty", {}, "Failed to read version"},
        Refusal{"LowerCaseMagic", LegacyFile(test::LegacyStream(LegacyModel({})), "mela"),
                "Failed to read version"},
        Refusal{"LongerMagic", LegacyFile(test::LegacyStream(LegacyModel({})), "MELAX"),
                "Failed to read version"},
        Refusal{"NoVersion", QByteArray("\x04MELA", 5), "Failed to read version"},
        Refusal{"NoModel", LegacyFile(QByteArray()), "Failed to parse content"},
        Refusal{"TruncatedStream",
                LegacyFile(CutInHalf(test::LegacyStream(LegacyModel({LegacySingingTrack({{}})})))),
                "Failed to parse content"},
        Refusal{"NotAStream", LegacyFile(QByteArray("\x00\xff\x13\x37 not a stream", 18)),
                "Failed to parse content"},
        Refusal{"BrokenModel", LegacyFile(test::StreamWithoutTrackList()),
                "Failed to parse content"},
        // Decoded, but patterns that long would take gigabytes of curves.
        Refusal{"SongTooLong",
                LegacyFile(LegacyModel({LegacySingingTrack({{kMaxPatternTicks - 480, 480}}),
                                        LegacySingingTrack({}), LegacySingingTrack({})})),
                ""},
        Refusal{"KeyBelowTheIntegers", OneTrackFile({{0, 480, kIntMin + 11}}), ""}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// A legacy project holding more tracks than any real song is refused with the count, as a
// current project is, before the editor builds anything of it.
TEST(LegacyImportCodeTest, MoreTracksThanASongMayHoldAreRefusedWithTheirReason) {
  for (const int tracks : {kMaxSongTracks, kMaxSongTracks + 1}) {
    QList<QSharedPointer<Brisk::CvITrack>> list;
    for (int i = 0; i < tracks; ++i) list.append(LegacySingingTrack({{0, 480, 72}}));
    WorksParseError error(WorksParseError::kUnknown);
    const auto work = ProjectFileManager().Parse(LegacyFile(LegacyModel(list)), &error);
    if (tracks == kMaxSongTracks) {
      ASSERT_TRUE(work);
      EXPECT_EQ(work->TrackSize(), tracks);
      continue;
    }
    EXPECT_FALSE(work);
    EXPECT_EQ(error.code(), WorksParseError::kProtoParseFailed);
    EXPECT_EQ(error.detail(), QString::fromUtf8("轨道数量超过上限（200）"));
  }
}

TEST(LegacyImportCodeTest, OnlyASongSetsNoError) {
  WorksParseError error(WorksParseError::kUnknown);
  EXPECT_TRUE(ProjectFileManager().Parse(LegacyFile(LegacyModel({})), &error));
  EXPECT_EQ(error.code(), WorksParseError::kNoError);
  EXPECT_TRUE(ProjectFileManager().Parse(LegacyFile(LegacyModel({})), nullptr));
}

// A note the song cannot hold is dropped with a log line; the file opens with the others, and
// the pattern reaches the last note that was taken.
TEST(LegacyImportCodeTest, NotesBeyondTheLengthBoundAreDroppedAndTheRestOpens) {
  struct Case {
    const char* name;
    test::LegacyNote far_note;
    bool logged;
  };
  const test::LegacyNote tagged{0, kIntMax, 72, "啦", 1};
  for (const Case& c : {Case{"past the longest pattern", {kMaxPatternTicks, 480}, true},
                        Case{"past the integers", {kIntMax - 10, 480}, true},
                        Case{"before the integers", {kIntMin + 10, -480}, true},
                        Case{"with a head tag", tagged, false}}) {
    SCOPED_TRACE(c.name);
    const brisk_test::CapturedMessages quiet;
    LogCapture log;
    WorksParseError error(WorksParseError::kUnknown);
    const auto work =
        ProjectFileManager().Parse(OneTrackFile({{0, 480, 72, "你"}, c.far_note}), &error);
    ASSERT_TRUE(work);
    EXPECT_EQ(error.code(), WorksParseError::kNoError);
    const auto pattern = test::PatternOf(*work, 0);
    ASSERT_TRUE(pattern);
    ASSERT_EQ(pattern->NoteCount(), 1);
    EXPECT_EQ(pattern->GetNote(0)->lyric(), QStringLiteral("你"));
    EXPECT_EQ(pattern->real_dur(), 480);
    EXPECT_EQ(work->duration(), 960);
    EXPECT_EQ(log.Contains(google::GLOG_WARNING, "Legacy note beyond the song length dropped"),
              c.logged);
  }
}

TEST(LegacyImportCodeTest, KeyAtTheLowestIntegerThatFitsOpens) {
  const auto work = ProjectFileManager().Parse(OneTrackFile({{0, 480, kIntMin + 12}}), nullptr);
  ASSERT_TRUE(work);
  EXPECT_EQ(test::PatternOf(*work, 0)->GetNote(0)->pitch(), kIntMin);
}

// Damage to a small file either gives the format error or a song; none crashes. A byte set
// to 0x7f turns a count, length, position or key into a large value. The decoder's own tests
// cover truncation byte by byte; here every sixteenth length is enough.
TEST(LegacyImportDamageTest, CutOrOverwrittenFilesAreRefusedOrOpen) {
  auto track = LegacySingingTrack({{0, 480, 72, "你"}, {480, 960, 74, "-"}}, {{1930, 7250}});
  const QByteArray file = LegacyFile(LegacyModel({track}));
  auto check = [](const QByteArray& bytes, const char* damage, qsizetype at) {
    WorksParseError error(WorksParseError::kNoError);
    const auto work = ProjectFileManager().Parse(bytes, &error);
    if (!work) {
      EXPECT_EQ(error.code(), WorksParseError::kProtoParseFailed) << damage << at;
    }
  };
  const brisk_test::CapturedMessages quiet;
  for (qsizetype size = 0; size < file.size(); size += 16) check(file.left(size), "cut at", size);
  for (qsizetype at = 0; at < file.size(); ++at) {
    QByteArray overwritten = file;
    overwritten[at] = '\x7f';
    check(overwritten, "0x7f at", at);
  }
}

}  // namespace
}  // namespace cantiva
