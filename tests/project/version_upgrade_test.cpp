/*
 * Checks what opening a song file of an older version changes in it. A test builds a protobuf
 * model, writes it to a temporary file, opens it through ProjectFileManager and inspects the
 * resulting Work. The rules depend on the stored version: before 3.0.3 a lone C major key and rap
 * style 2 are replaced, and in 3.0.0 or versionless songs high volumes are rescaled. For 3.0.0 a
 * note's vibrato is also added into the edited pitch curve, which the second fixture covers.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "log_capture.h"
#include "song_fixture.h"
#include "works/project/project_file_manager.h"

namespace cantiva {
namespace {

using test::AddSingTrack;
using test::FirstSingPattern;
using test::MinimalModel;
using test::PatternMessage;

// Songs of older versions, written as files and opened, so the upgrade runs as it does for
// a user.
class VersionUpgradeTest : public ::testing::Test {
 protected:
  // Each call overwrites the same file; works opened earlier stay usable in memory. The write
  // check is an EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
  // Callers test the result for null.
  std::shared_ptr<Work> Open(const proto::AppModel& model) {
    const QString path = dir_.filePath("old.mela3");
    EXPECT_TRUE(test::WriteModel(model, path));
    return ProjectFileManager().ParseNewWorkFile(path, nullptr);
  }

  // A model of |version| holding the keys |tones| and one rap pattern of style 2 whose
  // volume curve holds |volume| from tick 0 on and whose pitch curve is 60 throughout.
  static proto::AppModel OldSong(const char* version, const QStringList& tones,
                                 const std::vector<float>& volume = {}) {
    proto::AppModel model = MinimalModel();
    model.set_version(version);
    for (int i = 0; i < tones.size(); ++i) {
      proto::SongTone* tone = model.add_tone_list();
      tone->set_pos(i * 4);
      tone->set_tone(tones[i].toStdString());
    }
    proto::SingingPattern pattern = PatternMessage(0, 1000);
    pattern.set_rap_type(2);
    // One node per tick; ticks after the list get no node and read back as -1, the value of an
    // unedited tick.
    for (int i = 0; i < static_cast<int>(volume.size()); ++i) {
      proto::LineParamNode* node = pattern.add_edited_volume_line();
      node->set_pos(i);
      node->set_value(volume[i]);
    }
    // Two nodes are enough for the whole curve, as the reader fills the ticks between them.
    for (const int pos : {0, 1000}) {
      proto::LineParamNode* node = pattern.add_edited_pitch_line();
      node->set_pos(pos);
      node->set_value(60.0f);
    }
    AddSingTrack(&model, pattern, true);
    return model;
  }

  static QList<float> Head(const QList<float>& curve, int count) { return curve.first(count); }

  QTemporaryDir dir_;
};

TEST_F(VersionUpgradeTest, LoneCMajorMeansNoKeyAndRapStyleTwoBecomesOne) {
  const auto work = Open(OldSong("3.0.2", {"C大调"}, {0.5f, 3.0f}));
  ASSERT_TRUE(work);
  EXPECT_EQ(work->GetToneByIndex(0)->tone(), "-");
  const auto pattern = FirstSingPattern(*work);
  EXPECT_EQ(pattern->rap_type(), 1);
  EXPECT_EQ(Head(pattern->GetCurve(CurveType::kVolume), 2), (QList<float>{0.5f, 3.0f}));
  EXPECT_EQ(pattern->GetCurve(CurveType::kPitch)[500], 60.0f);
}

TEST_F(VersionUpgradeTest, RulesByVersion) {
  struct Case {
    const char* version;
    QStringList tones;
    const char* first_tone;
    int rap_type;
  };
  // The first case keeps C major because a second key follows, the third because of its version;
  // in the second it stands alone in an old song and becomes "-". Rap style follows the version
  // alone here, 2 becoming 1 before 3.0.3.
  for (const Case& c :
       {Case{"3.0.2", {"C大调", "D大调"}, "C大调", 1}, Case{"3.0.1", {"C大调"}, "-", 1},
        Case{"3.0.3", {"C大调"}, "C大调", 2}, Case{"3.0.3", {"c大调"}, "c大调", 2}}) {
    SCOPED_TRACE(c.version);
    const auto work = Open(OldSong(c.version, c.tones, {0.5f}));
    ASSERT_TRUE(work);
    EXPECT_EQ(work->ToneSize(), c.tones.size());
    EXPECT_EQ(work->GetToneByIndex(0)->tone(), c.first_tone);
    EXPECT_EQ(FirstSingPattern(*work)->rap_type(), c.rap_type);
    EXPECT_EQ(FirstSingPattern(*work)->GetCurve(CurveType::kVolume)[0], 0.5f) << "no rescale";
  }
}

// A peak of 100 makes the reader divide the volumes by 50: 100 becomes 2 and 1 becomes 0.02. The
// 0.5 turns into the unedited -1 instead, and the fifth tick had no node to begin with.
TEST_F(VersionUpgradeTest, VolumeOfThreeZeroZeroIsRescaled) {
  const auto scaled = Open(OldSong("3.0.0", {"D大调"}, {0.5f, 1.0f, 2.0f, 100.0f}));
  ASSERT_TRUE(scaled);
  EXPECT_EQ(Head(FirstSingPattern(*scaled)->GetCurve(CurveType::kVolume), 5),
            (QList<float>{-1.0f, 0.02f, 0.04f, 2.0f, -1.0f}));
  // Without the 100 the peak is 2, which does not trigger the division, yet 0.5 still turns into
  // -1.
  const auto kept = Open(OldSong("3.0.0", {"D大调"}, {0.5f, 1.0f, 2.0f}));
  ASSERT_TRUE(kept);
  EXPECT_EQ(Head(FirstSingPattern(*kept)->GetCurve(CurveType::kVolume), 3),
            (QList<float>{-1.0f, 1.0f, 2.0f}));
}

TEST_F(VersionUpgradeTest, EveryOpenLogsItsVersionAndEveryRescale) {
  struct Case {
    const char* version;
    float volume;
    std::vector<std::string> lines;
  };
  // In 3.0.0 a peak of 1.5 is left alone and 3.0 is rescaled; in 3.0.3 the same 3.0 is not. An
  // empty version logs nothing after the comma and is treated like 3.0.0.
  const Case cases[] = {
      {"3.0.3", 3.0f, {"HandleVersionDiff, 3.0.3"}},
      {"3.0.0", 1.5f, {"HandleVersionDiff, 3.0.0"}},
      {"3.0.0", 3.0f, {"HandleVersionDiff, 3.0.0", "HandleVersionDiff volume need transfer"}},
      {"", 3.0f, {"HandleVersionDiff, ", "HandleVersionDiff volume need transfer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.volume));
    const test::LogCapture log;
    ASSERT_TRUE(Open(OldSong(c.version, {"D大调"}, {c.volume})));
    std::vector<std::string> lines;
    for (const auto& record : log.records()) {
      // Keeps just the info lines that begin with the prefix, so unrelated logging does not
      // matter; the vector comparison then checks both count and order.
      if (record.severity == google::GLOG_INFO && record.text.find("HandleVersionDiff") == 0) {
        lines.push_back(record.text);
      }
    }
    EXPECT_EQ(lines, c.lines);
  }
}

// An empty version counts as old for the key and rap rules as well as for volume, where 5.0 / 50
// gives 0.1.
TEST_F(VersionUpgradeTest, SongWithoutVersionGetsBothRules) {
  const auto work = Open(OldSong("", {"C大调"}, {0.5f, 5.0f}));
  ASSERT_TRUE(work);
  EXPECT_EQ(work->GetToneByIndex(0)->tone(), "-");
  EXPECT_EQ(FirstSingPattern(*work)->rap_type(), 1);
  EXPECT_EQ(Head(FirstSingPattern(*work)->GetCurve(CurveType::kVolume), 2),
            (QList<float>{-1.0f, 0.1f}));
}

class VibratoBakingTest : public VersionUpgradeTest {
 protected:
  // A 3.0.0 song whose tempo is |bpm| (changing to |late_bpm| at |change_tick| when that is
  // positive), with one pattern at |real_pos| holding one note at 0 of 480 ticks with
  // |vibrato|, and a pitch curve of 60 on the ticks from |edited_from| on.
  std::shared_ptr<SingPattern> Baked(const proto::Vibrato& vibrato, int real_pos = 0,
                                     int edited_from = 0, int bpm = 12000, int change_tick = 0,
                                     int late_bpm = 0) {
    proto::AppModel model = MinimalModel();
    model.set_version("3.0.0");
    model.mutable_tempo_list(0)->set_tempo(bpm);
    if (change_tick > 0) {
      proto::SongTempo* later = model.add_tempo_list();
      later->set_pos(change_tick);
      later->set_tempo(late_bpm);
    }
    proto::SingingPattern pattern = PatternMessage(real_pos, 600);
    proto::Note* note = pattern.add_note_list();
    note->set_width_pos(480);
    *note->mutable_vibrato() = vibrato;
    for (const int index : {edited_from, 600}) {
      proto::LineParamNode* node = pattern.add_edited_pitch_line();
      // Pitch nodes are placed in song ticks, unlike the note, which counts from the pattern: with
      // |real_pos| 9600 the nodes go to 9600 and 10200 for indexes 0 and 600.
      node->set_pos(real_pos + index);
      node->set_value(60.0f);
    }
    AddSingTrack(&model, pattern);
    const auto work = Open(model);
    return work ? FirstSingPattern(*work) : nullptr;
  }

  // |start| and |end| are shares of the note, attack_x and release_x shares of the vibrato: 0.25
  // to 0.75 of 480 ticks is 240, so attack and release take 48 each.
  static proto::Vibrato Vibrato(float start, float end) {
    proto::Vibrato vibrato;
    vibrato.set_start(start);
    vibrato.set_end(end);
    vibrato.set_frequency(5.0f);
    vibrato.set_amplitude(1.0f);
    vibrato.set_attack_x(0.2f);
    vibrato.set_attack_y(1.0f);
    vibrato.set_release_x(0.2f);
    vibrato.set_release_y(1.0f);
    return vibrato;
  }
};

TEST_F(VibratoBakingTest, VibratoIsAddedWithinItsSpanOnEditedTicksOnly) {
  const auto pattern = Baked(Vibrato(0.25f, 0.75f), 0, 200);
  ASSERT_TRUE(pattern);
  const QList<float>& pitch = pattern->GetCurve(CurveType::kPitch);
  EXPECT_EQ(pitch[119], -1.0f);
  EXPECT_EQ(pitch[150], -1.0f) << "unedited ticks stay unedited";
  int changed = 0;
  for (int i = 200; i <= 600; ++i) {
    if (pitch[i] != 60.0f) {
      EXPECT_GE(i, 200);
      EXPECT_LE(i, 360);
      ++changed;
    }
  }
  // Ticks 200 to 360 are both edited and inside the span, 161 in all. The bound is looser because
  // the pitch stays 60 wherever the sine or the envelope is zero.
  EXPECT_GT(changed, 100);
  EXPECT_EQ(pitch[361], 60.0f);
  EXPECT_EQ(pitch[600], 60.0f);
}

// A note at 0 of 480 ticks with a vibrato from 0.25 to 0.75 spans indexes 120 to 360; its
// envelope is 0 at both ends, so the first and last index it changes are 121 and 359.
TEST_F(VibratoBakingTest, VibratoSpansItsShareOfTheNote) {
  const auto pattern = Baked(Vibrato(0.25f, 0.75f));
  ASSERT_TRUE(pattern);
  const QList<float>& pitch = pattern->GetCurve(CurveType::kPitch);
  for (int i = 0; i < pitch.size(); ++i) {
    if (i < 120 || i > 360) {
      ASSERT_EQ(pitch[i], 60.0f) << "index " << i;
    }
  }
  EXPECT_EQ(pitch[120], 60.0f);
  EXPECT_NE(pitch[121], 60.0f);
  EXPECT_NE(pitch[359], 60.0f);
  EXPECT_EQ(pitch[360], 60.0f);
}

// Values worked out by hand for a vibrato over the whole note (480 ticks) of frequency 2 and
// amplitude 2: at 120 BPM that is one period over the note, at 60 BPM two, and at full
// envelope the pitch swings by 1 either way.
TEST_F(VibratoBakingTest, BakedValuesFollowTempoFrequencyAndEnvelope) {
  constexpr float kHalfRoot2 = 0.70710678f;
  struct Case {
    const char* what;
    int bpm;
    float attack_len;
    float release_len;
    int index;
    float expected;
  };
  // The expected pitch is 60 + sine * envelope, since half the amplitude is 1. At index 420 the
  // release from 360 to 480 is half done and the phase is 7/8 of a period, so the sine is -0.7071
  // and the pitch about 59.65.
  const Case cases[] = {
      {"a quarter period", 12000, 0.0f, 0.0f, 120, 61.0f},
      {"half a period", 12000, 0.0f, 0.0f, 240, 60.0f},
      {"three quarters of a period", 12000, 0.0f, 0.0f, 360, 59.0f},
      {"a quarter period at half the tempo", 6000, 0.0f, 0.0f, 60, 61.0f},
      {"halfway through the attack", 12000, 0.5f, 0.0f, 120, 60.5f},
      {"a quarter of the attack", 12000, 0.5f, 0.0f, 60, 60.0f + 0.25f * kHalfRoot2},
      {"halfway through the release", 12000, 0.0f, 0.25f, 420, 60.0f - 0.5f * kHalfRoot2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    proto::Vibrato vibrato;
    vibrato.set_end(1.0f);
    vibrato.set_frequency(2.0f);
    vibrato.set_amplitude(2.0f);
    vibrato.set_attack_x(c.attack_len);
    vibrato.set_attack_y(1.0f);
    vibrato.set_release_x(c.release_len);
    vibrato.set_release_y(1.0f);
    const auto pattern = Baked(vibrato, 0, 0, c.bpm);
    ASSERT_TRUE(pattern);
    EXPECT_NEAR(pattern->GetCurve(CurveType::kPitch)[c.index], c.expected, 1e-4);
  }
}

TEST_F(VibratoBakingTest, EnvelopeWithoutAttackOrReleaseIsLinear) {
  proto::Vibrato vibrato;
  vibrato.set_start(0.0f);
  vibrato.set_end(1.0f);
  vibrato.set_phase(0.5f);  // sin(pi / 2): with no frequency the sine stays 1.
  vibrato.set_amplitude(2.0f);
  vibrato.set_attack_y(0.2f);
  vibrato.set_release_y(1.0f);
  // The envelope runs straight from attack_y to release_y, 0.2 to 1.0, so the middle index 240
  // gets 0.6. Index 480 still belongs to the vibrato, 481 does not.
  const auto pattern = Baked(vibrato);
  ASSERT_TRUE(pattern);
  const QList<float>& pitch = pattern->GetCurve(CurveType::kPitch);
  EXPECT_FLOAT_EQ(pitch[0], 60.2f);
  EXPECT_FLOAT_EQ(pitch[240], 60.6f);
  EXPECT_FLOAT_EQ(pitch[480], 61.0f);
  EXPECT_EQ(pitch[481], 60.0f);
}

// The vibrato's speed follows the tempo at the note's place in the song, not at the same
// number of ticks from the song start.
TEST_F(VibratoBakingTest, TempoIsTakenAtThePatternsPlace) {
  const proto::Vibrato vibrato = Vibrato(0.0f, 1.0f);
  // The tempo drops from 120 to 60 BPM exactly where the pattern starts, so the result must equal
  // that of a song at 60 throughout. A lookup at the note's own position 0 would find 120 and
  // match |fast|.
  const auto late = Baked(vibrato, 9600, 0, 12000, 9600, 6000);
  const auto slow = Baked(vibrato, 9600, 0, 6000);
  const auto fast = Baked(vibrato, 9600, 0, 12000);
  ASSERT_TRUE(late && slow && fast);
  EXPECT_EQ(late->GetCurve(CurveType::kPitch), slow->GetCurve(CurveType::kPitch));
  EXPECT_NE(late->GetCurve(CurveType::kPitch), fast->GetCurve(CurveType::kPitch));
}

// Builds its own model because Baked sets version 3.0.0; a similar song under 3.0.3 must keep each
// value at 60.
TEST_F(VibratoBakingTest, CurrentSongsKeepTheirPitch) {
  proto::AppModel model = MinimalModel();
  proto::SingingPattern pattern = PatternMessage(0, 600);
  proto::Note* note = pattern.add_note_list();
  note->set_width_pos(480);
  *note->mutable_vibrato() = Vibrato(0.0f, 1.0f);
  for (const int index : {0, 600}) {
    proto::LineParamNode* node = pattern.add_edited_pitch_line();
    node->set_pos(index);
    node->set_value(60.0f);
  }
  AddSingTrack(&model, pattern);
  const auto work = Open(model);
  ASSERT_TRUE(work);
  for (const float value : FirstSingPattern(*work)->GetCurve(CurveType::kPitch)) {
    ASSERT_EQ(value, 60.0f);
  }
}

}  // namespace
}  // namespace cantiva
