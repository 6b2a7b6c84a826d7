/*
 * Checks the single entry that opens a file of any supported kind, from the choice of reader by
 * name ending to the code and text the caller receives. Real files are written into a temporary
 * folder that lasts for one test, then opened through ParseWorkFile. The error codes, their texts
 * and the tempo limits are also checked directly. A last group adds an audio file to a song
 * through a replaceable probe, which is installed globally and therefore has to be put back after
 * use.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "log_capture.h"
#include "song_fixture.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/project/audio_file_probe.h"
#include "works/project/guarded_read.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

class ProjectDispatchTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

TEST_F(ProjectDispatchTest, ReaderIsChosenByTheNameEnding) {
  const std::string project = test::MinimalModel().SerializeAsString();
  // The size is passed explicitly because serialised bytes may contain zeros, at which a plain C
  // string would end.
  const QByteArray project_bytes(project.data(), static_cast<qsizetype>(project.size()));
  const QByteArray score = R"({"utterances": [[{"position": 0, "duration": 4}]]})";
  struct Case {
    const char* name;
    const QByteArray* content;
    bool opens;
    // -1 leaves the code unchecked.
    int code;
  };
  // Endings are compared with case: "song.JSON" and "a.MELA" both go to the project reader, as
  // does a name without an ending. The first is refused because it holds a score, while the others
  // hold a project.
  const Case cases[] = {
      {"a.txt", &score, true, 0},
      {"a.json", &score, true, 0},
      {"song.JSON", &score, false, 5},  // taken for a project file
      {"a.mela3", &project_bytes, true, 0},
      {"a.MELA", &project_bytes, true, 0},
      {"a", &project_bytes, true, 0},
      {"a.mela", &project_bytes, false, -1},  // a legacy file, which this is not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each file is written just before it is read, so names that differ in case alone may share
    // one file on some systems without harm.
    ASSERT_TRUE(test::WriteBytes(Path(c.name), *c.content));
    WorksParseError error(WorksParseError::kNoError);
    EXPECT_EQ(static_cast<bool>(ProjectFileManager().ParseWorkFile(Path(c.name), &error)), c.opens);
    if (c.code >= 0) {
      EXPECT_EQ(error.code(), c.code);
    }
  }
}

TEST_F(ProjectDispatchTest, MissingFiles) {
  struct Case {
    const char* name;
    int code;
    const char* text;
  };
  // The legacy reader reports a missing file as one that cannot be opened, code 2, where the other
  // readers give code 1.
  for (const Case& c : {Case{"x.mela3", 1, "文件不存在"}, Case{"x.json", 1, "文件不存在"},
                        Case{"x.mela", 2, "文件打开失败"}}) {
    SCOPED_TRACE(c.name);
    WorksParseError error(WorksParseError::kNoError);
    EXPECT_FALSE(ProjectFileManager().ParseWorkFile(Path(c.name), &error));
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.errorString(), QString::fromUtf8(c.text));
    // Callers that do not want the reason may pass null.
    EXPECT_FALSE(ProjectFileManager().ParseWorkFile(Path(c.name), nullptr));
  }
}

TEST_F(ProjectDispatchTest, MissingLegacyFileIsLoggedAsNotLoaded) {
  // Has to exist before the call, since it collects the messages logged during its lifetime.
  const test::LogCapture log;
  EXPECT_FALSE(ProjectFileManager().ParseWorkFile(Path("x.mela"), nullptr));
  EXPECT_EQ(log.qt_messages(), QStringList{"Failed to load file"});
}

// Every outcome a user can meet, each from a small file, as the caller of the single entry
// sees it.
TEST_F(ProjectDispatchTest, EveryOutcomeReachesTheCallerWithItsText) {
  proto::AppModel newer = test::MinimalModel();
  // The version is all that differs from the model that opens, so code 6 can come from nothing
  // else.
  newer.set_version("3.0.4");
  ASSERT_TRUE(test::WriteModel(test::MinimalModel(), Path("song.mela3")));
  ASSERT_TRUE(test::WriteModel(newer, Path("newer.mela3")));
  // A folder exists but cannot be read as a file, which separates code 2 from the missing file's
  // code 1.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.mela3"));
  ASSERT_TRUE(test::WriteBytes(Path("broken.json"), R"({"bpm": )"));
  ASSERT_TRUE(test::WriteBytes(Path("empty.json"), "{}"));
  // The first byte announces a field with a length, and the second says that more length bytes
  // follow, but the data ends there.
  ASSERT_TRUE(test::WriteBytes(Path("broken.mela3"), QByteArray("\x0a\xff", 2)));
  ASSERT_TRUE(test::WriteBytes(Path("slow.txt"), R"({"bpm": 20, "utterances": [[{}]]})"));
  struct Case {
    const char* name;
    int code;
    const char* text;
  };
  for (const Case& c :
       {Case{"song.mela3", 0, "没有错误"}, Case{"missing.mela3", 1, "文件不存在"},
        Case{"folder.mela3", 2, "文件打开失败"}, Case{"broken.json", 3, "json解析失败"},
        Case{"empty.json", 4, "不存在note"}, Case{"broken.mela3", 5, "proto解析错误"},
        Case{"newer.mela3", 6, "版本不匹配"}, Case{"slow.txt", 7, "BPM不符合规范"}}) {
    SCOPED_TRACE(c.name);
    // Starts at the unknown error, so even the file that opens has to have its code written.
    WorksParseError error(WorksParseError::kUnknown);
    EXPECT_EQ(static_cast<bool>(ProjectFileManager().ParseWorkFile(Path(c.name), &error)),
              c.code == 0);
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.errorString(), QString::fromUtf8(c.text));
  }
}

// No file leaves the placeholder behind; running out of memory while a song is built is the
// one way it reaches a caller.
TEST(GuardedReadTest, MemoryRunningOutIsTheUnknownError) {
  WorksParseError error(WorksParseError::kNoError);
  // The return type is spelled out because a body that only throws would otherwise be deduced to
  // return void.
  const auto work = GuardedRead(&error, []() -> std::shared_ptr<Work> { throw std::bad_alloc(); });
  EXPECT_FALSE(work);
  EXPECT_EQ(error.code(), 8);
  EXPECT_EQ(error.errorString(), QString::fromUtf8("未知错误"));
}

TEST(WorksParseErrorTest, EveryCodeHasItsText) {
  // The index is the error code, so the order of the texts matters.
  const char* const texts[] = {"没有错误",     "文件不存在",    "文件打开失败",
                               "json解析失败", "不存在note",    "proto解析错误",
                               "版本不匹配",   "BPM不符合规范", "未知错误"};
  for (int code = 0; code <= 8; ++code) {
    EXPECT_EQ(WorksParseError(code).errorString(), QString::fromUtf8(texts[code])) << code;
  }
  // Codes on either side of the known range give an empty text rather than a read outside the
  // table.
  EXPECT_TRUE(WorksParseError(9).errorString().isEmpty());
  EXPECT_TRUE(WorksParseError(-1).errorString().isEmpty());
}

// The function answers whether a tempo is invalid, so true means refused, and 30 and 400
// themselves are accepted.
TEST(CheckBpmInvalidTest, BothEndsAreValid) {
  EXPECT_TRUE(ProjectFileManager::CheckBpmInvalid(29.99f));
  EXPECT_TRUE(ProjectFileManager::CheckBpmInvalid(400.01f));
  EXPECT_FALSE(ProjectFileManager::CheckBpmInvalid(30.0f));
  EXPECT_FALSE(ProjectFileManager::CheckBpmInvalid(400.0f));
}

// Stands in for the audio engine: it answers every path with one fixed length, so no test needs
// decodable audio.
class FixedAudioFileProbe : public AudioFileProbe {
 public:
  explicit FixedAudioFileProbe(double seconds) : seconds_(seconds) {}
  double GetAudioFileDuration(const std::string& path_utf8, int*) const override {
    asked_ = path_utf8;
    return seconds_;
  }
  // Mutable because the probe's method is const, yet the test needs to see which path it was asked
  // for.
  mutable std::string asked_;

 private:
  double seconds_;
};

class AddAudioTrackTest : public ProjectDispatchTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("bgm"));
    ASSERT_TRUE(test::WriteBytes(file_, "audio"));
    // The tempo turns the probe's seconds into ticks, so the expected lengths depend on it.
    work_->AddTempo(0, 120.0f);
  }

  // The base class, with its temporary folder, is built first, so Path can be used in this
  // initialiser.
  const QString file_ = Path("bgm/song.wav");
  const std::shared_ptr<Work> work_ = std::make_shared<Work>();
};

TEST_F(AddAudioTrackTest, DecodableFileBecomesATrackFromTickZero) {
  const FixedAudioFileProbe probe(2.0);
  const AudioFileProbe* previous = AudioFileProbe::Install(&probe);
  const bool added = ProjectFileManager().AddAudioTrack(work_, file_);
  // The previous probe is put back before any assertion, because a failed ASSERT returns at once
  // and would leave a pointer to a destroyed local.
  AudioFileProbe::Install(previous);
  ASSERT_TRUE(added);
  EXPECT_EQ(probe.asked_, file_.toStdString());
  ASSERT_EQ(work_->TrackSize(), 1);
  const auto track = std::static_pointer_cast<AudioTrack>(work_->GetTrackByIndex(0));
  EXPECT_EQ(track->name(), "bgm");
  EXPECT_EQ(track->volume(), 1.0f);
  const auto clip = std::static_pointer_cast<AudioPattern>(track->GetPattern(0));
  EXPECT_EQ(clip->file_path(), file_);
  EXPECT_EQ(clip->real_pos(), 0);
  // 2 seconds at 120 BPM are 4 beats, and 4 * 480 = 1920 ticks.
  EXPECT_EQ(clip->real_dur(), 1920);
  EXPECT_EQ(clip->play_dur(), 1920);
}

TEST_F(AddAudioTrackTest, UndecodableOrMissingFileAddsNothing) {
  EXPECT_FALSE(ProjectFileManager().AddAudioTrack(work_, file_)) << "no engine installed";
  const FixedAudioFileProbe probe(2.0);
  const AudioFileProbe* previous = AudioFileProbe::Install(&probe);
  // The probe would give a length for this path too, so the refusal comes from the file being
  // absent.
  EXPECT_FALSE(ProjectFileManager().AddAudioTrack(work_, Path("bgm/none.wav")));
  AudioFileProbe::Install(previous);
  EXPECT_EQ(work_->TrackSize(), 0);
}

}  // namespace
}  // namespace cantiva
