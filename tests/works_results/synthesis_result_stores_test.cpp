#include "works/bean/synthesis_result_stores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <thread>

#include "ai/data/fragment_feature.h"
#include "fastspeech_singing_v3.pb.h"
#include "log_capture.h"
#include "util/line_util.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva {
namespace {

using namespace Nesko::Singing;

// 120 BPM: 960 ticks per second, one tick per 1/960 s.
class ResultStoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_.AddTempo(0, 120);
    track_->AddPattern(pattern_);
    work_.AddTrack(track_);
    note_ = std::make_shared<Note>(960, 480, 60);
    pattern_->AddNote(note_);
  }

  // A fragment from 0.5 s: a leading silence, the note's syllable at 1.0 s, a closing
  // silence at 2.0 s, with a base reply of constant pitch.
  std::shared_ptr<FragmentFeature> Fragment(float hz) {
    auto fragment = std::make_shared<FragmentFeature>();
    fragment->pattern_id_ = pattern_->pattern_id();
    fragment->pattern_real_pos_ = pattern_->real_pos();
    fragment->pattern_real_dur_ = pattern_->real_dur();
    const auto syllable = [](int frame, QList<int32_t> phones, int64_t note) {
      auto s = std::make_shared<SyllableFeature>();
      s->notes_.append(std::make_shared<NoteFeature>(frame, 60));
      s->phone_ids_ = phones;
      s->note_id_ = note;
      return s;
    };
    fragment->syllables_ = {syllable(100, {3}, 0), syllable(200, {73, 17, 17}, note_->id()),
                            syllable(400, {3}, 0)};
    fragment->base_reply_ = std::make_shared<MetadataReply>();
    for (float start : {0.0f, 0.4f, 0.55f, 0.8f, 1.5f}) {
      auto* phone = fragment->base_reply_->add_predictedphones();
      phone->set_phonename("3");
      phone->set_starttimeinsec(start);
    }
    for (int i = 0; i < 400; ++i) fragment->base_reply_->add_f0s(hz);
    fragment->addition_reply_ = std::make_shared<MetadataReply>();
    for (int i = 0; i < 400; ++i) fragment->addition_reply_->add_energy(0.25f);
    return fragment;
  }

  // The same fragment of a rap pattern: the rap reply times the phones and gives every
  // syllable the pitch-trend pair (left, right) in Hz.
  std::shared_ptr<FragmentFeature> RapFragment(float left, float right) {
    pattern_->set_rap_type(3);
    auto fragment = Fragment(220.0f);
    fragment->is_rap_ = true;
    fragment->rap_reply_ = std::make_shared<RapMetadataReply>();
    *fragment->rap_reply_->mutable_predictedphones() = fragment->base_reply_->predictedphones();
    for (int i = 0; i < 3; ++i) {
      auto* info = fragment->rap_reply_->add_ctrlinfos();
      info->set_leftpitch(left);
      info->set_rightpitch(right);
    }
    return fragment;
  }

  Work work_;
  std::shared_ptr<SingTrack> track_ = std::make_shared<SingTrack>();
  std::shared_ptr<SingPattern> pattern_ = std::make_shared<SingPattern>(0, 4800);
  std::shared_ptr<Note> note_;
  SynthesisResultStores stores_;
};

TEST_F(ResultStoresTest, PitchLandsFromTheFragmentStartToItsLastSyllable) {
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  stores_.AddBaseParameter(work_.tempo_map(), Fragment(220.0f));
  const PatternID& id = pattern_->pattern_id();
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 479), -1.0f);
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 480), 57.5f);
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 1920), 57.5f);
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 1921), -1.0f);
}

TEST_F(ResultStoresTest, FramesAreResampledOntoTheTickGrid) {
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  auto fragment = Fragment(220.0f);
  // 20 frames from 0.5 s (tick 480, 4.8 ticks a frame) and a leading cross-fade from 0.4 s.
  fragment->addition_reply_->clear_energy();
  for (int k = 0; k < 20; ++k) fragment->addition_reply_->add_energy(0.2f + 0.01f * k);
  fragment->set_fade1(0.4, 0.45);
  stores_.AddAdditionParameter(work_.tempo_map(), fragment);
  const float frame1 = 0.21f;
  const float between = frame1 + (0.22f - frame1) * ((485.0 / 960 - 0.5 - 0.005) * 200);
  struct Case {
    int tick;
    float expected;
  };
  for (const Case& c : {Case{383, -1.0f},      // before the cross-fade
                        Case{384, 0.2f},       // inside it: the first frame
                        Case{480, 0.2f},       // frame 0
                        Case{504, 0.25f},      // exactly frame 5
                        Case{485, between},    // between frames 1 and 2
                        Case{1000, 0.39f},     // beyond the last frame
                        Case{1920, 0.39f},     // the last syllable's start
                        Case{1921, -1.0f}}) {  // after it
    EXPECT_NEAR(stores_.GetValue(pattern_->pattern_id(), CurveType::kPower, c.tick), c.expected,
                1e-6)
        << c.tick;
  }
}

TEST_F(ResultStoresTest, ConsonantIsHowFarTheFirstPhoneStartsBeforeTheNote) {
  // Before any ResetParams there is no pitch list, but consonants are stored.
  stores_.AddBaseParameter(work_.tempo_map(), Fragment(220.0f));
  EXPECT_FLOAT_EQ(stores_.GetValue(pattern_->pattern_id(), CurveType::kPitch, 960), -1.0f);
  stores_.SetNoteConsonant(pattern_);
  // The syllable starts at 1.0 s, its first phone 0.4 s after the fragment start (0.9 s).
  EXPECT_EQ(note_->server_consonant_len(), 96);
}

TEST_F(ResultStoresTest, RemovalClearsPitchToZeroAndPowerToUnset) {
  const auto fragment = Fragment(220.0f);
  // Without a pitch list the removal changes nothing, consonants included.
  stores_.AddBaseParameter(work_.tempo_map(), fragment);
  stores_.RemoveBaseParameter(work_.tempo_map(), fragment);
  stores_.SetNoteConsonant(pattern_);
  EXPECT_EQ(note_->server_consonant_len(), 96);
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  stores_.AddBaseParameter(work_.tempo_map(), fragment);
  stores_.AddAdditionParameter(work_.tempo_map(), fragment);
  const PatternID& id = pattern_->pattern_id();
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPower, 1000), 0.25f);
  stores_.RemoveBaseParameter(work_.tempo_map(), fragment);
  stores_.RemoveAdditionParameter(work_.tempo_map(), fragment);
  // A removed pitch is 0 Hz, which reads as no pitch and never as NaN.
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 1000), -1.0f);
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPower, 1000), -1.0f);
  stores_.SetNoteConsonant(pattern_);
  EXPECT_EQ(note_->server_consonant_len(), 0);
}

TEST_F(ResultStoresTest, ValuesOutsideTheStoreAreUnset) {
  const PatternID& id = pattern_->pattern_id();
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 0), -1.0f);
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  for (int index : {-1, 4801}) EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, index), -1);
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kVolume, 10), -1.0f);
  // Reads of an unknown pattern create no entry, so the next reset has nothing to drop.
  const PatternID unknown(pattern_->pattern_id().pattern_ptr_id + 1);
  EXPECT_FLOAT_EQ(stores_.GetValue(unknown, CurveType::kPitch, 0), -1.0f);
  EXPECT_FLOAT_EQ(stores_.GetValue(unknown, CurveType::kPower, 0), -1.0f);
  stores_.ClearServerPitchCurve(unknown);
  auto elsewhere = std::make_shared<SingPattern>(0, 10);
  elsewhere->AddNote(std::make_shared<Note>(0, 5, 60));
  stores_.SetNoteConsonant(elsewhere);
  stores_.SetRapCtrlInfo(elsewhere);
  test::LogCapture log;
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  EXPECT_FALSE(log.Contains(google::GLOG_INFO, "Remove pattern "));
  stores_.AddBaseParameter(work_.tempo_map(), Fragment(-1.0f));
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 1000), -1.0f);
}

TEST_F(ResultStoresTest, RapPairsAreMidiPitchesRounded) {
  const auto fragment = RapFragment(440.0f, 466.16f);
  test::LogCapture log;
  stores_.AddBaseParameter(work_.tempo_map(), fragment);
  stores_.SetRapCtrlInfo(pattern_);
  EXPECT_EQ(note_->rap_ctrl_info(), (std::pair{69.0f, 70.0f}));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Left pitch 69"));
}

TEST_F(ResultStoresTest, RapPairWithoutPitchIsNotTaken) {
  const auto fragment = RapFragment(0.0f, 440.0f);
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  stores_.AddBaseParameter(work_.tempo_map(), fragment);
  stores_.SetRapCtrlInfo(pattern_);
  EXPECT_EQ(note_->rap_ctrl_info(), (std::pair{-1.0f, -1.0f}));
}

TEST_F(ResultStoresTest, ResetFollowsNotesAndSizes) {
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  stores_.AddBaseParameter(work_.tempo_map(), Fragment(220.0f));
  auto added = std::make_shared<Note>(2400, 480, 62);
  pattern_->AddNote(added);
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  stores_.SetNoteConsonant(pattern_);
  EXPECT_EQ(added->server_consonant_len(), 0);
  EXPECT_EQ(note_->server_consonant_len(), 96);
  // The first reset gave every note the unset pair, so a later note gets (0, 0).
  stores_.SetRapCtrlInfo(pattern_);
  EXPECT_EQ(note_->rap_ctrl_info(), (std::pair{-1.0f, -1.0f}));
  EXPECT_EQ(added->rap_ctrl_info(), (std::pair{0.0f, 0.0f}));
}

TEST_F(ResultStoresTest, ResetResizesTheListsToTheLength) {
  const PatternID& id = pattern_->pattern_id();
  pattern_->set_real_dur(800);
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  stores_.AddBaseParameter(work_.tempo_map(), Fragment(220.0f));
  stores_.AddAdditionParameter(work_.tempo_map(), Fragment(220.0f));
  ASSERT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 800), 57.5f);
  struct Case {
    int length;
    std::string line;
    float last_written;  // pitch at tick 800, or -1 once it is gone
  };
  for (const Case& c : {Case{1000, "Old size 801, new size 1001", 57.5f},
                        Case{600, "Old size 1001, new size 601", -1.0f}}) {
    pattern_->set_real_dur(c.length);
    test::LogCapture log;
    stores_.ResetParams(ResultStoreLayout::Of(work_));
    EXPECT_TRUE(log.Contains(google::GLOG_INFO, c.line)) << c.length;
    EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 800), c.last_written);
    EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, c.length), c.length > 800 ? -1 : 57.5f);
    EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPower, c.length), c.length > 800 ? -1 : 0.25f);
    EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, c.length + 1), -1.0f);
  }
  stores_.AddBaseParameter(work_.tempo_map(), Fragment(440.0f));
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 500), 69.5f);
}

TEST_F(ResultStoresTest, PatternMovedToAnotherTrackKeepsReceivingResults) {
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  auto other = std::make_shared<SingTrack>();
  work_.AddTrack(other);
  track_->RemovePattern(pattern_);
  other->AddPattern(pattern_);
  pattern_->set_size_changed(false);
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  stores_.AddBaseParameter(work_.tempo_map(), Fragment(220.0f));
  EXPECT_FLOAT_EQ(stores_.GetValue(pattern_->pattern_id(), CurveType::kPitch, 1000), 57.5f);
}

TEST_F(ResultStoresTest, DeletedPatternIsDropped) {
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  stores_.AddBaseParameter(work_.tempo_map(), Fragment(220.0f));
  stores_.AddAdditionParameter(work_.tempo_map(), Fragment(220.0f));
  const PatternID old_id = pattern_->pattern_id();
  track_->RemovePattern(pattern_);
  note_->set_server_consonant_len(7);
  test::LogCapture log;
  stores_.ResetParams(ResultStoreLayout::Of(work_));
  std::ostringstream text;
  text << "Remove pattern " << old_id;
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, text.str()));
  EXPECT_FLOAT_EQ(stores_.GetValue(old_id, CurveType::kPitch, 1000), -1.0f);
  EXPECT_FLOAT_EQ(stores_.GetValue(old_id, CurveType::kPower, 1000), -1.0f);
  // Consonant and rap tables are gone too: nothing is copied into the notes.
  stores_.SetNoteConsonant(pattern_);
  stores_.SetRapCtrlInfo(pattern_);
  EXPECT_EQ(note_->server_consonant_len(), 7);
  EXPECT_EQ(note_->rap_ctrl_info(), (std::pair{-1.0f, -1.0f}));
}

TEST_F(ResultStoresTest, WorkResetClearsTheSizeFlagsItsLayoutCarried) {
  ASSERT_TRUE(pattern_->size_changed());
  EXPECT_TRUE(ResultStoreLayout::Of(work_).sing_patterns.at(0).size_changed);
  test::LogCapture log;
  work_.ResetParams();
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Old size 0, new size 4801"));
  EXPECT_FALSE(pattern_->size_changed());
  EXPECT_FALSE(ResultStoreLayout::Of(work_).sing_patterns.at(0).size_changed);
}

// A rendering thread works from what it was handed: a tempo map copied before the edit and a
// layout taken before a note was added.
TEST_F(ResultStoresTest, StoresFollowTheTimingTheyWereHanded) {
  const TempoMap before = work_.tempo_map();
  const ResultStoreLayout layout = ResultStoreLayout::Of(work_);
  work_.ModifyTempo(0, 60);
  auto added = std::make_shared<Note>(2400, 480, 62);
  pattern_->AddNote(added);
  added->set_server_consonant_len(5);

  stores_.ResetParams(layout);
  stores_.AddBaseParameter(before, Fragment(220.0f));
  const PatternID& id = pattern_->pattern_id();
  // At 120 BPM the fragment's pitch starts at tick 480; at 60 BPM it would start at 240.
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 479), -1.0f);
  EXPECT_FLOAT_EQ(stores_.GetValue(id, CurveType::kPitch, 480), 57.5f);
  stores_.SetNoteConsonant(pattern_);
  EXPECT_EQ(note_->server_consonant_len(), 96);
  // The layout did not know the added note, so the stores hold nothing for it.
  EXPECT_EQ(added->server_consonant_len(), 0);
}

// The user-interface thread edits the song and reads the stores while a rendering thread
// writes results from a copy of the tempo map; run under ThreadSanitizer this shows that the
// writer never touches what the editor changes.
TEST_F(ResultStoresTest, WriterOnAnotherThreadNeverReadsTheLiveSong) {
  work_.ResetParams();
  const TempoMap copy = work_.tempo_map();
  const auto fragment = Fragment(220.0f);
  SynthesisResultStores& stores = work_.result_stores();
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) {
      stores.AddBaseParameter(copy, fragment);
      stores.AddAdditionParameter(copy, fragment);
      stores.RemoveAdditionParameter(copy, fragment);
    }
  });
  for (int i = 0; i < 200; ++i) {
    work_.ModifyTempo(0, 100.0f + static_cast<float>(i % 40));
    work_.GetValue(pattern_->pattern_id(), CurveType::kPitch, 1000);
  }
  writer.join();
  EXPECT_FLOAT_EQ(work_.GetValue(pattern_->pattern_id(), CurveType::kPitch, 1000), 57.5f);
}

}  // namespace
}  // namespace cantiva
