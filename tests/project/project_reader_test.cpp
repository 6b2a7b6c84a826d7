/*
 * Feeds the project reader models built in memory and checks what comes out: a song with the
 * expected contents, or no song and an error code with its text. Most tests start from
 * MinimalModel, change it, and pass it to Open, which writes it to a file and parses that; Decoded
 * does the same for one curve and ExpectRefused for failures. Others hand the reader raw files or
 * bytes. AudioRelinkTest adds helpers that write audio files and a project using them, and rename
 * a folder so that stored paths no longer exist.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "song_fixture.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/project/project_file_manager.h"
#include "works/project/project_limits.h"

namespace cantiva {
namespace {

using test::AddSingTrack;
using test::FirstSingPattern;
using test::MinimalModel;
using test::PatternMessage;

class ProjectReaderTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Every call writes the same song.mela3, so a test that opens several models replaces the file
  // each time. A null |error| is passed on as it is, for tests that look only at the song.
  std::shared_ptr<Work> Open(const proto::AppModel& model, WorksParseError* error = nullptr) {
    const QString path = Path("song.mela3");
    EXPECT_TRUE(test::WriteModel(model, path));
    return ProjectFileManager().ParseNewWorkFile(path, error);
  }

  // Opens |model| expecting it to fail with |code| and that code's text.
  void ExpectRefused(const proto::AppModel& model, int code, const char* text) {
    WorksParseError error(WorksParseError::kNoError);
    EXPECT_FALSE(Open(model, &error));
    EXPECT_EQ(error.code(), code);
    EXPECT_EQ(error.errorString(), QString::fromUtf8(text));
  }

  // A pattern at tick 0 whose curve |type| is read from |nodes|.
  std::shared_ptr<SingPattern> Decoded(const std::vector<std::pair<int, float>>& nodes,
                                       CurveType type = CurveType::kPitch, int real_dur = 40) {
    proto::AppModel model = MinimalModel();
    proto::SingingPattern pattern = PatternMessage(0, real_dur);
    for (const auto& [pos, value] : nodes) {
      proto::LineParamNode* node = type == CurveType::kPitch ? pattern.add_edited_pitch_line()
                                   : type == CurveType::kPower
                                       ? pattern.add_edited_energy_value_line()
                                       : pattern.add_edited_volume_line();
      node->set_pos(pos);
      node->set_value(value);
    }
    AddSingTrack(&model, pattern);
    const auto work = Open(model);
    // The pattern is shared, so it stays usable after |work| is destroyed at the end of this
    // function. A failed open gives null, which callers assert on before reading the curve.
    return work ? FirstSingPattern(*work) : nullptr;
  }

  QTemporaryDir dir_;
};

struct BrokenFile {
  const char* what;
  // Applied to a fresh MinimalModel, so the change made here is the sole reason for the refusal.
  std::function<void(proto::AppModel&)> damage;
  int code;
  const char* text;
};

TEST_F(ProjectReaderTest, BrokenFilesAreRefusedWithTheirCode) {
  // Tempos are stored in hundredths of a BPM, so 2999 is 29.99 and 40001 is 400.01, each one step
  // outside the range of 30 to 400. The pattern at 2147483000 with 1000 ticks would end at
  // 2147484000, above the largest signed 32-bit value, 2147483647.
  const std::vector<BrokenFile> cases = {
      {"no tempo", [](proto::AppModel& m) { m.clear_tempo_list(); }, 5, "proto解析错误"},
      {"negative first tempo position",
       [](proto::AppModel& m) { m.mutable_tempo_list(0)->set_pos(-1); }, 5, "proto解析错误"},
      {"newer patch version", [](proto::AppModel& m) { m.set_version("3.0.4"); }, 6, "版本不匹配"},
      {"newer minor version", [](proto::AppModel& m) { m.set_version("3.1"); }, 6, "版本不匹配"},
      {"tempo below 30", [](proto::AppModel& m) { m.mutable_tempo_list(0)->set_tempo(2999); }, 7,
       "BPM不符合规范"},
      {"tempo above 400", [](proto::AppModel& m) { m.mutable_tempo_list(0)->set_tempo(40001); }, 7,
       "BPM不符合规范"},
      {"invalid third tempo",
       [](proto::AppModel& m) {
         // The second tempo is a valid 90 BPM, so only the third, 500 BPM, can be refused; this
         // shows that the check goes past the first entries.
         auto* second = m.add_tempo_list();
         second->set_pos(960);
         second->set_tempo(9000);
         auto* third = m.add_tempo_list();
         third->set_pos(1920);
         third->set_tempo(50000);
       },
       7, "BPM不符合规范"},
      {"negative play position",
       [](proto::AppModel& m) {
         auto pattern = PatternMessage(0, 100);
         pattern.set_play_pos(-1);
         AddSingTrack(&m, pattern);
       },
       5, "proto解析错误"},
      {"time signature without size", [](proto::AppModel& m) { m.add_beat_list()->set_pos(0); }, 5,
       "proto解析错误"},
      {"time signature 0/0", [](proto::AppModel& m) { m.add_beat_list()->mutable_beat_size(); }, 5,
       "proto解析错误"},
      {"time signature 4/0",
       [](proto::AppModel& m) { m.add_beat_list()->mutable_beat_size()->set_numerator(4); }, 5,
       "proto解析错误"},
      {"absurd pattern length",
       [](proto::AppModel& m) { AddSingTrack(&m, PatternMessage(0, 2000000000)); }, 5,
       "proto解析错误"},
      {"negative pattern length",
       [](proto::AppModel& m) { AddSingTrack(&m, PatternMessage(0, -5)); }, 5, "proto解析错误"},
      {"pattern ending past the last tick",
       [](proto::AppModel& m) { AddSingTrack(&m, PatternMessage(2147483000, 1000)); }, 5,
       "proto解析错误"},
      {"patterns longer than a song holds together",
       [](proto::AppModel& m) {
         // Each pattern has the greatest length allowed for one, so it is the sum over the three
         // tracks that is refused.
         for (int i = 0; i < 3; ++i) AddSingTrack(&m, PatternMessage(0, kMaxPatternTicks));
       },
       5, "proto解析错误"},
      {"more marks than a song holds",
       [](proto::AppModel& m) {
         for (int i = 0; i <= kMaxStructureListEntries; ++i) m.add_mark_list()->set_pos(i);
       },
       5, "proto解析错误"},
  };
  for (const BrokenFile& c : cases) {
    SCOPED_TRACE(c.what);
    proto::AppModel model = MinimalModel();
    c.damage(model);
    ExpectRefused(model, c.code, c.text);
  }
}

TEST_F(ProjectReaderTest, FilesThatAreNoProjectAreRefused) {
  // A folder exists but cannot be opened as a file, which separates code 2 from code 1 for a
  // missing path.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.mela3"));
  ASSERT_TRUE(test::WriteBytes(Path("garbage.mela3"), QByteArray("\xff\xff\xff\xff", 4)));
  // Field 2 (the version) holding bytes that are not UTF-8.
  ASSERT_TRUE(test::WriteBytes(Path("latin1.mela3"), QByteArray("\x12\x02\xe9\xff", 4)));
  struct Case {
    const char* name;
    int code;
    const char* text;
  };
  for (const Case& c :
       {Case{"missing.mela3", 1, "文件不存在"}, Case{"folder.mela3", 2, "文件打开失败"},
        Case{"garbage.mela3", 5, "proto解析错误"}, Case{"latin1.mela3", 5, "proto解析错误"}}) {
    SCOPED_TRACE(c.name);
    WorksParseError error(WorksParseError::kNoError);
    EXPECT_FALSE(ProjectFileManager().ParseNewWorkFile(Path(c.name), &error));
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.errorString(), QString::fromUtf8(c.text));
    EXPECT_FALSE(ProjectFileManager().ParseNewWorkFile(Path(c.name), nullptr));
  }
}

TEST_F(ProjectReaderTest, BytesEntryPointBuildsWithoutAudioTracks) {
  proto::AppModel model = MinimalModel();
  proto::AudioTrack audio;
  audio.add_pattern_list()->set_audio_file_path(QDir::currentPath().toStdString());
  model.add_track_list()->PackFrom(audio);
  WorksParseError error(WorksParseError::kNoError);
  const auto work = ProjectFileManager().ParseNewWorkFile(model.SerializeAsString(), &error);
  ASSERT_TRUE(work);
  EXPECT_EQ(error.code(), 0);
  EXPECT_EQ(work->TrackSize(), 0);
  EXPECT_FALSE(ProjectFileManager().ParseNewWorkFile(std::string("\xff\xff"), &error));
  EXPECT_EQ(error.code(), 5);
}

TEST_F(ProjectReaderTest, OlderAndMissingVersionsOpen) {
  // QVersionNumber::fromString stops at the first part that is not numeric: "3.0.3-beta" reads as
  // 3.0.3, and an empty string gives a null version. Both must open, unlike the newer 3.0.4 and
  // 3.1 refused above.
  for (const char* version : {"3.0.3", "3.0.2", "", "3.0.3-beta"}) {
    SCOPED_TRACE(version);
    proto::AppModel model = MinimalModel();
    model.set_version(version);
    // Starting from kUnknown shows that a successful parse sets the code to 0 itself.
    WorksParseError error(WorksParseError::kUnknown);
    const auto work = Open(model, &error);
    ASSERT_TRUE(work);
    EXPECT_EQ(error.code(), 0);
    EXPECT_EQ(work->version_number(), QVersionNumber::fromString(version));
  }
}

TEST_F(ProjectReaderTest, FirstTempoStartsTheSongAndBothBpmEndsAreValid) {
  proto::AppModel model = MinimalModel();
  // The first tempo is stored at tick 960 but opens at 0, so the song has a tempo from its start;
  // the second keeps its own position of 1920. The stored 3000 and 40000 are 30 and 400 BPM, both
  // still inside the accepted range.
  model.mutable_tempo_list(0)->set_pos(960);
  model.mutable_tempo_list(0)->set_tempo(3000);
  auto* second = model.add_tempo_list();
  second->set_pos(1920);
  second->set_tempo(40000);
  const auto work = Open(model);
  ASSERT_TRUE(work);
  ASSERT_EQ(work->TempoSize(), 2);
  EXPECT_EQ(work->GetTempoByIndex(0)->pos(), 0);
  EXPECT_EQ(work->GetTempoByIndex(0)->tempo(), 30.0f);
  EXPECT_EQ(work->GetTempoByIndex(1)->pos(), 1920);
  EXPECT_EQ(work->GetTempoByIndex(1)->tempo(), 400.0f);
}

TEST_F(ProjectReaderTest, MissingMasterKeyListAndForeignTracks) {
  proto::AppModel model = MinimalModel();
  // No key list is added, so this single current tone becomes the one entry, at bar 0.
  model.set_current_tone("F大调");
  // Tracks are packed as Any messages, so another message type can sit among them. It is skipped,
  // not treated as an error, and the singing track after it still opens.
  proto::SongMark foreign;
  foreign.set_mark("not a track");
  model.add_track_list()->PackFrom(foreign);
  AddSingTrack(&model, PatternMessage(0, 10));
  const auto work = Open(model);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->master().volume(), 0.0f);
  ASSERT_EQ(work->ToneSize(), 1);
  EXPECT_EQ(work->GetToneByIndex(0)->bar_index(), 0);
  EXPECT_EQ(work->GetToneByIndex(0)->tone(), "F大调");
  ASSERT_EQ(work->TrackSize(), 1);
  EXPECT_EQ(work->GetTrackByIndex(0)->type(), static_cast<int>(TrackType::kSing));
}

TEST_F(ProjectReaderTest, EditedRunsComeBackExactly) {
  // The value -1 marks an unedited tick, and a node of -1 closes a run. The node at 12 therefore
  // keeps ticks 12 to 19 unedited instead of joining 441 to 450. The second run ends at its last
  // node, 21, without an end node.
  const auto pattern = Decoded({{10, 440}, {11, 441}, {12, -1}, {20, 450}, {21, 451}});
  ASSERT_TRUE(pattern);
  const QList<float>& pitch = pattern->GetCurve(CurveType::kPitch);
  for (int i = 0; i < pitch.size(); ++i) {
    const float expected = i == 10 ? 440 : i == 11 ? 441 : i == 20 ? 450 : i == 21 ? 451 : -1;
    EXPECT_EQ(pitch[i], expected) << "tick " << i;
  }
}

TEST_F(ProjectReaderTest, SparseNodesAreInterpolated) {
  // Ticks between two nodes lie on a straight line: at tick 5 the volume is 1.0 + 5/10 * (2.0 -
  // 1.0) = 1.5. Beyond the last node the curve is unedited again, so tick 11 is -1.
  const auto pattern = Decoded({{0, 1.0f}, {10, 2.0f}}, CurveType::kVolume);
  ASSERT_TRUE(pattern);
  const QList<float>& volume = pattern->GetCurve(CurveType::kVolume);
  EXPECT_EQ(volume[0], 1.0f);
  EXPECT_EQ(volume[5], 1.5f);
  EXPECT_EQ(volume[10], 2.0f);
  EXPECT_EQ(volume[11], -1.0f);
}

TEST_F(ProjectReaderTest, ZeroIsRestoredAtRunEnds) {
  for (const CurveType type : {CurveType::kPower, CurveType::kVolume}) {
    // Zero is a drawn value and must not be confused with -1. It is placed where runs begin or
    // end: the first node of all (2), the first one after the end node at 4 (8), and the last node
    // (9), while tick 5 between the runs stays at -1.
    const auto pattern = Decoded({{2, 0.0f}, {3, 0.5f}, {4, -1}, {8, 0.0f}, {9, 0.0f}}, type);
    ASSERT_TRUE(pattern);
    const QList<float>& curve = pattern->GetCurve(type);
    EXPECT_EQ(curve[2], 0.0f) << "first node";
    EXPECT_EQ(curve[3], 0.5f);
    EXPECT_EQ(curve[5], -1.0f);
    EXPECT_EQ(curve[8], 0.0f) << "first node after an end node";
    EXPECT_EQ(curve[9], 0.0f) << "last node";
  }
}

TEST_F(ProjectReaderTest, NodesOutsideThePatternOnlyBoundTheInterpolation) {
  proto::AppModel model = MinimalModel();
  // Node positions count from the start of the song, curve indexes from the start of the pattern,
  // here tick 100. The line from 0.0 at 90 to 3.0 at 120 rises 0.1 per tick, so index 0 (tick 100)
  // is 1.0 and index 10 (tick 110) is 2.0, although neither node falls inside the pattern.
  proto::SingingPattern pattern = PatternMessage(100, 10);
  for (const auto& [pos, value] : {std::pair{90, 0.0f}, std::pair{120, 3.0f}}) {
    auto* node = pattern.add_edited_volume_line();
    node->set_pos(pos);
    node->set_value(value);
  }
  AddSingTrack(&model, pattern);
  const auto work = Open(model);
  ASSERT_TRUE(work);
  const QList<float>& volume = FirstSingPattern(*work)->GetCurve(CurveType::kVolume);
  ASSERT_EQ(volume.size(), 11);
  EXPECT_FLOAT_EQ(volume[0], 1.0f);
  EXPECT_FLOAT_EQ(volume[10], 2.0f);
}

TEST_F(ProjectReaderTest, VibratoIsTakenOnlyWhenItEndsAfterItStarts) {
  proto::AppModel model = MinimalModel();
  proto::SingingPattern pattern = PatternMessage(0, 960);
  // Both notes start their vibrato at 0.2. The first also ends there, so none of it is taken, the
  // frequency of 5.5 included; the second ends at 0.8 and is read in full.
  for (const float end : {0.2f, 0.8f}) {
    proto::Note* note = pattern.add_note_list();
    note->set_width_pos(480);
    note->mutable_vibrato()->set_start(0.2f);
    note->mutable_vibrato()->set_end(end);
    note->mutable_vibrato()->set_frequency(5.5f);
    note->mutable_vibrato()->set_release_y(0.75f);
  }
  AddSingTrack(&model, pattern);
  const auto work = Open(model);
  ASSERT_TRUE(work);
  const auto sing = FirstSingPattern(*work);
  EXPECT_EQ(sing->GetNote(0)->vibrato()->end_percent(), 0.0f);
  EXPECT_EQ(sing->GetNote(0)->vibrato()->freq(), 0.0f);
  const Vibrato& taken = *sing->GetNote(1)->vibrato();
  EXPECT_EQ(taken.start_percent(), 0.2f);
  EXPECT_EQ(taken.end_percent(), 0.8f);
  EXPECT_EQ(taken.freq(), 5.5f);
  EXPECT_EQ(taken.release_vol(), 0.75f);
}

TEST_F(ProjectReaderTest, RapStyleDependsOnTheTrack) {
  struct Case {
    bool rap_track;
    int stored;
    int opened;
  };
  // On a rap track a stored 0 opens as 1 and a stored 3 is kept; on the other kind of track both
  // open as -1.
  for (const Case& c :
       {Case{true, 0, 1}, Case{true, 3, 3}, Case{false, 0, -1}, Case{false, 3, -1}}) {
    proto::AppModel model = MinimalModel();
    proto::SingingPattern pattern = PatternMessage(0, 10);
    pattern.set_rap_type(c.stored);
    AddSingTrack(&model, pattern, c.rap_track);
    const auto work = Open(model);
    ASSERT_TRUE(work);
    EXPECT_EQ(FirstSingPattern(*work)->rap_type(), c.opened) << c.rap_track << " " << c.stored;
  }
}

TEST_F(ProjectReaderTest, NotesAreMarkedOnOpening) {
  proto::AppModel model = MinimalModel();
  proto::SingingPattern pattern = PatternMessage(0, 1920);
  proto::Note* note = pattern.add_note_list();
  note->set_width_pos(480);
  note->set_key_index(60);
  AddSingTrack(&model, pattern);
  const auto work = Open(model);
  ASSERT_TRUE(work);
  EXPECT_NE(FirstSingPattern(*work)->GetNote(0)->invalid_type(), Note::kNotExamined);
}

class AudioRelinkTest : public ProjectReaderTest {
 protected:
  // Writes an audio file named by the MD5 of its content into |folder|; returns its path.
  static QString WriteAudio(const QString& folder, const QByteArray& content) {
    // The file name carries the digest, so it survives a move of the folder and still identifies
    // the content.
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
    const QString path = QDir(folder).filePath(name + ".wav");
    EXPECT_TRUE(test::WriteBytes(path, content));
    return path;
  }

  // A project in |folder| with one audio track per file.
  static void WriteProject(const QString& folder, const QStringList& audio_files) {
    proto::AppModel model = MinimalModel();
    for (const QString& file : audio_files) {
      proto::AudioTrack track;
      proto::AudioPattern* clip = track.add_pattern_list();
      clip->set_audio_file_path(file.toStdString());
      clip->set_real_dur(480);
      model.add_track_list()->PackFrom(track);
    }
    EXPECT_TRUE(test::WriteModel(model, QDir(folder).filePath("song.mela3")));
  }

  // Moves every file of |from| into the new folder |to|.
  static void MoveFolder(const QString& from, const QString& to) {
    ASSERT_TRUE(QDir().rename(from, to));
  }
};

TEST_F(AudioRelinkTest, MovedAudioFilesAreFoundByTheirDigest) {
  const QString before = Path("before");
  ASSERT_TRUE(QDir().mkdir(before));
  const QStringList audio = {WriteAudio(before, "one"), WriteAudio(before, "two"),
                             WriteAudio(before, "three")};
  // Three audio files and song.mela3 make four files, the most a folder may hold and still be
  // searched; the next test adds a fifth.
  WriteProject(before, audio);
  MoveFolder(before, Path("after"));
  const auto work = ProjectFileManager().ParseNewWorkFile(Path("after/song.mela3"), nullptr);
  ASSERT_TRUE(work);
  ASSERT_EQ(work->TrackSize(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto track = std::static_pointer_cast<AudioTrack>(work->GetTrackByIndex(i));
    const auto clip = std::static_pointer_cast<AudioPattern>(track->GetPattern(0));
    EXPECT_EQ(clip->file_path(), QDir(Path("after")).filePath(QFileInfo(audio[i]).fileName()));
  }
}

TEST_F(AudioRelinkTest, FoldersOfMoreThanFourFilesAreNotSearched) {
  const QString before = Path("before");
  ASSERT_TRUE(QDir().mkdir(before));
  const QStringList audio = {WriteAudio(before, "one"), WriteAudio(before, "two"),
                             WriteAudio(before, "three"), WriteAudio(before, "four")};
  // Four audio files and song.mela3 make five, so the search is skipped and none of the stored
  // paths can be restored.
  WriteProject(before, audio);
  MoveFolder(before, Path("after"));
  const auto work = ProjectFileManager().ParseNewWorkFile(Path("after/song.mela3"), nullptr);
  ASSERT_TRUE(work);
  EXPECT_EQ(work->TrackSize(), 0) << "clips dropped, and audio tracks left empty with them";
}

// The stored path of an audio file comes from outside: opening and saving only look at it.
TEST_F(AudioRelinkTest, AudioFilePathIsOnlyRead) {
  // Running the script would create |marker|, so the absence of the marker at the end shows that
  // it was not executed. It is made executable so that an attempt would succeed and be noticed.
  const QString script = Path("run-me.sh");
  const QString marker = Path("ran");
  ASSERT_TRUE(test::WriteBytes(script, ("#!/bin/sh\ntouch " + marker + "\n").toUtf8()));
  ASSERT_TRUE(
      QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  const QByteArray content = test::ReadBytes(script);
  const QDateTime modified = QFileInfo(script).lastModified();
  WriteProject(dir_.path(), {script});

  const ProjectFileManager manager;
  const auto work = manager.ParseNewWorkFile(Path("song.mela3"), nullptr);
  ASSERT_TRUE(work);
  ASSERT_TRUE(manager.WriteWorkFile(work, Path("copy.mela3")));
  EXPECT_EQ(test::ReadBytes(script), content);
  EXPECT_EQ(QFileInfo(script).lastModified(), modified);
  EXPECT_FALSE(QFile::exists(marker));
}

}  // namespace
}  // namespace cantiva
