/*
 * Checks what saving a song produces, at three levels: the model built in memory by
 * CreateWorkModel, the bytes handed to a device, and the file on disk. OnePatternSong builds a
 * small song whose curves a test then edits, and SavedPattern and Nodes turn a saved curve into
 * pairs of position and value that compare directly. Round-trip tests open the saved file and save
 * it again to the same path, expecting equal bytes. The last tests make saving fail and look at
 * what is left on disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "log_capture.h"
#include "song_fixture.h"
#include "without_permission_override.h"
#include "works/bean/track/sing_track.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

using test::FirstSingPattern;
using test::MakeFullSong;
using test::ReadBytes;

class ProjectWriterTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // A song with one tempo of |bpm|, 4/4 in C, and one singing track holding one pattern at
  // |real_pos|.
  static std::shared_ptr<Work> OnePatternSong(int real_pos, int real_dur, float bpm = 120.0f) {
    auto work = std::make_shared<Work>();
    work->AddTempo(0, bpm);
    work->AddBeat(0, 4, 4);
    work->AddTone(0, QStringLiteral("C大调"));
    auto track = std::make_shared<SingTrack>();
    track->AddPattern(std::make_shared<SingPattern>(real_pos, real_dur));
    work->AddTrack(track);
    return work;
  }

  // Builds the model without writing a file and reads back its first track, which must be a
  // singing one. The pattern is returned by value because |track| ends with this call.
  static proto::SingingPattern SavedPattern(const std::shared_ptr<Work>& work) {
    proto::AppModel model;
    ProjectFileManager().CreateWorkModel(work, "song.mela3", &model);
    proto::SingingTrack track;
    EXPECT_TRUE(model.track_list(0).UnpackTo(&track));
    return track.pattern_list(0);
  }

  static std::vector<std::pair<int, float>> Nodes(
      const google::protobuf::RepeatedPtrField<proto::LineParamNode>& nodes) {
    std::vector<std::pair<int, float>> result;
    for (const auto& node : nodes) result.emplace_back(node.pos(), node.value());
    return result;
  }

  QTemporaryDir dir_;
};

TEST_F(ProjectWriterTest, EmptySongHoldsVersionTempoAndMasterOnly) {
  auto work = std::make_shared<Work>();
  work->AddTempo(0, 120.0f);
  proto::AppModel model;
  ProjectFileManager().CreateWorkModel(work, "x.mela3", &model);
  EXPECT_EQ(model.version(), "3.0.3");
  EXPECT_EQ(model.project_file_path(), "x.mela3");
  ASSERT_EQ(model.tempo_list_size(), 1);
  EXPECT_EQ(model.tempo_list(0).tempo(), 12000);
  // One tag byte and two bytes for 12000, which fits in the 14 bits of a two-byte varint, make 3;
  // a stored position would add to that.
  EXPECT_EQ(model.tempo_list(0).ByteSizeLong(), 3u) << "pos 0 is not on the wire";
  EXPECT_TRUE(model.has_master());
  EXPECT_EQ(model.master().volume(), 1.0f);
  EXPECT_EQ(model.track_list_size(), 0);
}

TEST_F(ProjectWriterTest, TempoIsStoredAsHundredthsTruncated) {
  struct Case {
    float bpm;
    int stored;
  };
  // The fraction is cut off, not rounded: 99.999 BPM gives 9999.9 and is stored as 9999, and
  // 120.4999 gives 12049.99 and is stored as 12049.
  for (const Case& c : {Case{120.5f, 12050}, Case{99.999f, 9999}, Case{120.4999f, 12049}}) {
    proto::AppModel model;
    ProjectFileManager().CreateWorkModel(OnePatternSong(0, 10, c.bpm), "", &model);
    EXPECT_EQ(model.tempo_list(0).tempo(), c.stored) << c.bpm;
  }
}

TEST_F(ProjectWriterTest, PitchRunGetsOneNodePerTickAndOneEndNode) {
  auto work = OnePatternSong(1920, 100);
  auto pattern = FirstSingPattern(*work);
  pattern->SetCurveValue(CurveType::kPitch, 0, 440.0f);
  pattern->SetCurveValue(CurveType::kPitch, 1, 441.0f);
  pattern->SetCurveValue(CurveType::kPitch, 2, 442.0f);
  // Positions count from the start of the song, so tick 0 of the pattern is 1920. The end node of
  // -1 goes on the first unedited tick, 1923.
  const std::vector<std::pair<int, float>> expected = {
      {1920, 440.0f}, {1921, 441.0f}, {1922, 442.0f}, {1923, -1.0f}};
  EXPECT_EQ(Nodes(SavedPattern(work).edited_pitch_line()), expected);
}

TEST_F(ProjectWriterTest, PitchEditedToTheLastTickHasNoEndNode) {
  auto work = OnePatternSong(0, 30);
  auto pattern = FirstSingPattern(*work);
  for (int i = 10; i <= 20; ++i) pattern->SetCurveValue(CurveType::kPitch, i, 60.0f);
  // A pattern of 30 ticks has curve values 0 to 30, so this is the last one and no tick follows
  // that could carry an end node. The run from 10 to 20 does get one, at 21.
  pattern->SetCurveValue(CurveType::kPitch, 30, 61.0f);
  std::vector<std::pair<int, float>> expected;
  for (int i = 10; i <= 20; ++i) expected.emplace_back(i, 60.0f);
  expected.emplace_back(21, -1.0f);
  expected.emplace_back(30, 61.0f);
  EXPECT_EQ(Nodes(SavedPattern(work).edited_pitch_line()), expected);
}

TEST_F(ProjectWriterTest, PowerAboveOneGetsNoNodeButClosesTheRun) {
  auto work = OnePatternSong(0, 10);
  auto pattern = FirstSingPattern(*work);
  pattern->SetCurveValue(CurveType::kPower, 3, 0.5f);
  pattern->SetCurveValue(CurveType::kPower, 4, 0.0f);
  pattern->SetCurveValue(CurveType::kPower, 5, 1.5f);
  const proto::SingingPattern saved = SavedPattern(work);
  // Tick 5 with its 1.5 has no node, yet it still counts as part of the run, so the end node
  // stands at 6 and not at 5.
  const std::vector<std::pair<int, float>> expected = {{3, 0.5f}, {4, 0.0f}, {6, -1.0f}};
  EXPECT_EQ(Nodes(saved.edited_energy_value_line()), expected);
  EXPECT_EQ(saved.edited_energy_value_line(1).ByteSizeLong(), 2u) << "0.0 is not on the wire";
  // Power is saved in the energy value list alone; the power list stays empty.
  EXPECT_EQ(saved.edited_power_line_size(), 0);
}

TEST_F(ProjectWriterTest, VolumeCountsEverythingAboveMinusOne) {
  auto work = OnePatternSong(100, 10);
  auto pattern = FirstSingPattern(*work);
  pattern->SetCurveValue(CurveType::kVolume, 0, 0.0f);
  pattern->SetCurveValue(CurveType::kVolume, 1, 2.0f);
  const std::vector<std::pair<int, float>> expected = {{100, 0.0f}, {101, 2.0f}, {102, -1.0f}};
  EXPECT_EQ(Nodes(SavedPattern(work).edited_volume_line()), expected);
}

TEST_F(ProjectWriterTest, SavedFileDecodesWithProtoc) {
  const QString path = Path("song.mela3");
  ASSERT_TRUE(ProjectFileManager().WriteWorkFile(MakeFullSong(Path("a.wav")), path));
  QProcess protoc;
  // protoc reads the file with the .proto definition alone, so the format is checked apart from
  // the classes this program is built with. It has to be on the search path.
  protoc.setStandardInputFile(path);
  protoc.start("protoc", {"--proto_path=" CANTIVA_PROTO_DIR, "--decode=cantiva.proto.AppModel",
                          "cantiva_model.proto"});
  ASSERT_TRUE(protoc.waitForFinished(30000));
  ASSERT_EQ(protoc.exitCode(), 0) << protoc.readAllStandardError().toStdString();
  const QString text = QString::fromUtf8(protoc.readAllStandardOutput());
  EXPECT_TRUE(text.contains("version: \"3.0.3\"")) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains("tempo: 12050"));
  EXPECT_TRUE(text.contains("type_url: \"type.googleapis.com/cantiva.proto.SingingTrack\""));
  EXPECT_TRUE(text.contains("type_url: \"type.googleapis.com/cantiva.proto.AudioTrack\""));
}

TEST_F(ProjectWriterTest, SaveOpenSaveIsByteIdenticalAndKeepsTheSong) {
  QFile audio(Path("a.wav"));
  ASSERT_TRUE(audio.open(QIODevice::WriteOnly));
  audio.write("RIFF");
  // Closed before anything reads it, so that the content is on disk. The file must exist because a
  // clip whose audio is not found is dropped on opening.
  audio.close();
  const auto song = MakeFullSong(audio.fileName());
  const QString path = Path("song.mela3");
  const ProjectFileManager manager;
  ASSERT_TRUE(manager.WriteWorkFile(song, path));
  const QByteArray first = ReadBytes(path);
  ASSERT_TRUE(manager.WriteWorkFile(song, path));
  EXPECT_EQ(ReadBytes(path), first) << "saving twice";

  WorksParseError error(WorksParseError::kNoError);
  const auto opened = manager.ParseWorkFile(path, &error);
  ASSERT_TRUE(opened) << error.errorString().toStdString();
  EXPECT_EQ(error.code(), 0);
  test::ExpectSameSong(*song, *opened);
  EXPECT_EQ(opened->project_file_path(), QDir::toNativeSeparators(path));
  EXPECT_EQ(opened->version_number(), QVersionNumber(3, 0, 3));
  // Saved to the same path on purpose: the path is part of the stored model, so another one would
  // change the bytes.
  ASSERT_TRUE(manager.WriteWorkFile(opened, path));
  EXPECT_EQ(ReadBytes(path), first) << "save, open, save";
}

// Found by fuzzing: adjacent edited ticks of very different size (a jump in a drawn curve)
// must come back exactly, or every save of an opened song changes it a little.
TEST_F(ProjectWriterTest, CurvesWithJumpsComeBackExactly) {
  auto work = OnePatternSong(480, 20);
  auto pattern = FirstSingPattern(*work);
  // Computing a tick as a + (b - a) * t with a = 55.2083 and b = 1.96287e-13 gives 0 at t = 1,
  // because the small value is lost in the float subtraction. The value of a node must therefore
  // come back as stored, not as the result of such a sum.
  const float pitch[] = {55.2083f, 1.96287e-13f, 127.0f, 0.001f};
  const float power[] = {0.9f, 0.01f, 1.0f, 1e-7f};
  for (int i = 0; i < 4; ++i) {
    pattern->SetCurveValue(CurveType::kPitch, i, pitch[i]);
    pattern->SetCurveValue(CurveType::kPower, i, power[i]);
    // Volumes begin at tick 5 and reach 2.0, a value for which power would get no node.
    pattern->SetCurveValue(CurveType::kVolume, i + 5, 2.0f * power[i]);
  }
  const ProjectFileManager manager;
  const QString path = Path("jumps.mela3");
  ASSERT_TRUE(manager.WriteWorkFile(work, path));
  const QByteArray saved = ReadBytes(path);
  const auto opened = manager.ParseWorkFile(path, nullptr);
  ASSERT_TRUE(opened);
  const auto reopened = FirstSingPattern(*opened);
  for (const CurveType type : {CurveType::kPitch, CurveType::kPower, CurveType::kVolume}) {
    EXPECT_EQ(reopened->GetCurve(type), pattern->GetCurve(type)) << static_cast<int>(type);
  }
  ASSERT_TRUE(manager.WriteWorkFile(opened, path));
  EXPECT_EQ(ReadBytes(path), saved);
}

// Takes at most `room` bytes, refusing any write beyond them.
class RoomyDevice final : public QIODevice {
 public:
  explicit RoomyDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
  const QByteArray& taken() const { return taken_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    // A write is taken whole or not at all: with room for 10 bytes and 8 taken, 3 more are refused
    // and the 8 stay.
    if (taken_.size() + size > room_) return -1;
    taken_.append(data, size);
    return size;
  }

 private:
  qint64 room_;
  QByteArray taken_;
};

TEST_F(ProjectWriterTest, TheBytesWrittenToADeviceAreTheFilesUnlessTheDeviceRefusesThem) {
  const auto song = MakeFullSong(Path("a.wav"));
  const ProjectFileManager manager;
  const std::string bytes = manager.WorkFileBytes(song, Path("song.mela3"));
  struct Case {
    qint64 room;
    bool written;
  };
  // The room is exactly enough, then one byte short, so even a single byte that does not fit must
  // be reported as a failed save.
  for (const Case c : {Case{static_cast<qint64>(bytes.size()), true},
                       Case{static_cast<qint64>(bytes.size()) - 1, false}}) {
    RoomyDevice device(c.room);
    EXPECT_EQ(manager.WriteWorkFileBytes(song, Path("song.mela3"), device), c.written) << c.room;
    if (c.written) {
      EXPECT_EQ(device.taken().toStdString(), bytes);
    }
  }
}

TEST_F(ProjectWriterTest, SaveIntoMissingFolderFailsWithAWarning) {
  const QString path = Path("none/x.mela3");
  const test::LogCapture log;
  EXPECT_FALSE(ProjectFileManager().WriteWorkFile(MakeFullSong("a.wav"), path));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(log.qt_messages(), QStringList{"Failed to serialize to ostream:  \"" + path + "\""});
}

// A write that fails part-way (the file size limit stands in for a full disk) must leave the
// previous file exactly as it was.
TEST_F(ProjectWriterTest, FailedSaveKeepsTheOldFile) {
  const QString path = Path("song.mela3");
  const QByteArray old_content = "the previous save";
  ASSERT_TRUE(test::WriteBytes(path, old_content));

  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error instead, and the save has to deal with it.
  auto* const previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Kept in a variable and checked after the limit is lifted, because the limit holds for the
  // whole process, including any file the test output goes to.
  const bool saved = ProjectFileManager().WriteWorkFile(MakeFullSong("a.wav"), path);
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), old_content);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"song.mela3"})
      << "no temporary file is left behind";
}

TEST_F(ProjectWriterTest, SaveOverReadOnlyFileFailsAndKeepsIt) {
  const QString path = Path("song.mela3");
  ASSERT_TRUE(test::WriteBytes(path, "old"));
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
  // Starts as true, so the check below cannot pass unless the save ran and returned false. The
  // save goes through the helper because a privileged user may write despite the permission bits.
  bool saved = true;
  ASSERT_TRUE(test::RunWithoutPermissionOverride(
      [&] { saved = ProjectFileManager().WriteWorkFile(MakeFullSong("a.wav"), path); }));
  // Replacing a file by renaming another over it needs write access to the folder only, so a save
  // that works that way has to look at the old file's own permissions to fail here.
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"song.mela3"});
}

}  // namespace
}  // namespace cantiva
