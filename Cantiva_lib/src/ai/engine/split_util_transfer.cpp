// Fragments to frame-based features: lead-in, curve window, phone ids, breaths and the
// framing silences.
#include <gflags/gflags.h>
#include <glog/logging.h>

#include <algorithm>
#include <cmath>

#include "ai/engine/lyric_phone_table.h"
#include "ai/engine/split_util.h"
#include "ai/engine/synth_util.h"
#include "util/shared_block_pool.h"

DEFINE_double(min_insert_breath_in_sec, 0.3, "Min second to insert breath");

namespace cantiva {

namespace {

constexpr double kMaxLeadIn = 0.8;
constexpr double kMaxBreathThreshold = 0.3;
// A breath needs this much room beyond its own length (and beyond the consonant).
constexpr double kBreathRoom = 0.105;
// Syllable and note features made per allocation while a score's features are built: a few at
// first, as most scores are one pattern's handful of syllables and their features live as long
// as the song's sung fragments, up to many for a long pattern.
constexpr size_t kFirstFeatureObjectsPerBlock = 4;
constexpr size_t kFeatureObjectsPerBlock = 256;

// What the features of one score are made from: the lyrics' phone ids and bytes, the phone
// lists of the framing silences and breaths, and the syllable and note features of every
// fragment, hundreds of them in a song. The lists are shared until one is written to.
struct FeatureObjects {
  LyricPhoneTable lyrics;
  const QList<int32_t> silence_phone_ids{SyllableFeature::kSilencePhone};
  const QList<int32_t> breath_phone_ids{SyllableFeature::kBreathPhone};
  SharedBlockPool<SyllableFeature> syllables{kFirstFeatureObjectsPerBlock, kFeatureObjectsPerBlock};
  SharedBlockPool<NoteFeature> notes{kFirstFeatureObjectsPerBlock, kFeatureObjectsPerBlock};
};

std::shared_ptr<SyllableFeature> CreateFramingSyllable(int frame, const QList<int32_t>& phone_ids,
                                                       FeatureObjects& objects) {
  auto syllable = objects.syllables.Make();
  syllable->notes_ = {objects.notes.Make(frame, 0)};
  syllable->phone_ids_ = phone_ids;
  return syllable;
}

std::shared_ptr<SyllableFeature> CreateSilSyllable(int frame, FeatureObjects& objects) {
  return CreateFramingSyllable(frame, objects.silence_phone_ids, objects);
}

// A breath syllable from `start` to `end` (seconds relative to the pattern).
std::shared_ptr<SyllableFeature> CreateSpSyllable(double start, double end,
                                                  FeatureObjects& objects) {
  auto syllable = CreateFramingSyllable(SynthUtil::GetRoundFrameIndexFromSec(start),
                                        objects.breath_phone_ids, objects);
  syllable->notes_.front()->start_time_in_sec_ = static_cast<float>(start);
  syllable->notes_.front()->end_time_in_sec_ = static_cast<float>(end);
  return syllable;
}

// Turns the last syllable feature (a silence or breath) into the breath from `start`.
void BecomeBreath(SyllableFeature& syllable, double start, double end) {
  syllable.phone_ids_.front() = SyllableFeature::kBreathPhone;
  syllable.notes_.front()->start_time_in_sec_ = static_cast<float>(start);
  syllable.notes_.front()->end_time_in_sec_ = static_cast<float>(end);
}

void AppendNotePhones(const QuantifiedNote& note, LyricPhoneTable& lyrics, QList<int32_t>& ids) {
  const QString& text = note.pronouncing().isEmpty() ? note.lyric() : note.pronouncing();
  if (text.isEmpty()) {
    ids.append(SyllableFeature::kSilencePhone);
  } else if (!note.IsBendNote()) {
    // A syllable's first phones share the table's list.
    if (ids.isEmpty()) {
      ids = lyrics.PhoneIds(text);
    } else {
      ids.append(lyrics.PhoneIds(text));
    }
  }
}

double HeadPad(const QList<std::shared_ptr<QuantifiedFragment>>& fragments, int index) {
  if (index == 0) return kMaxLeadIn;
  const double gap = fragments[index]->start_time_ - fragments[index - 1]->end_time();
  return gap >= 0 && gap < kMaxLeadIn ? gap : kMaxLeadIn;
}

// Adds the breath that syllable `s` (at `index` in `fragment`, running time `t`) asks for.
void InsertBreath(const QList<std::shared_ptr<QuantifiedFragment>>& fragments, int fragment_index,
                  int index, double t, double min_breath, FragmentFeature& feature,
                  FeatureObjects& objects) {
  const QuantifiedFragment& fragment = *fragments[fragment_index];
  const QuantifiedSyllable& syllable = *fragment.syllables_[index];
  const double breath = syllable.breath_time();
  if (!(breath > min_breath && breath - syllable.consonant_time() > kBreathRoom)) return;
  SyllableFeature& last = *feature.syllables_.back();
  const double start = fragment.start_time_;
  if (index == 0 && fragment_index == 0) {
    const double h = last.GetStartInSec();
    if (start - h - breath > kBreathRoom) {
      feature.syllables_.append(CreateSpSyllable(start - breath, start, objects));
    } else if (start - h > min_breath && last.EmptyOrSp()) {
      BecomeBreath(last, std::max(h, 0.0), start);
    }
  } else if (index == 0) {
    const double room = std::min(kMaxLeadIn, start - fragments[fragment_index - 1]->end_time());
    if (room - breath > kBreathRoom) {
      LOG(INFO) << "Breath start time 2 " << start - breath;
      feature.syllables_.append(CreateSpSyllable(start - breath, start, objects));
    } else if (room > min_breath && last.EmptyOrSp()) {
      BecomeBreath(last, start - room, start);
    }
  } else {
    const QuantifiedSyllable& before = *fragment.syllables_[index - 1];
    const double room = before.Duration();
    if (room - breath > kBreathRoom) {
      if (before.Empty()) feature.syllables_.append(CreateSpSyllable(t - breath, t, objects));
    } else if (room > min_breath && before.Empty()) {
      BecomeBreath(last, t - room, t);
    }
  }
}

std::shared_ptr<FragmentFeature> BuildFeature(
    const QuantifiedScore& score, const QList<std::shared_ptr<QuantifiedFragment>>& fragments,
    int fragment_index, double min_breath, FeatureObjects& objects) {
  QuantifiedFragment& fragment = *fragments[fragment_index];
  fragment.head_pad_ = HeadPad(fragments, fragment_index);

  const auto frames = [](double seconds) {
    return static_cast<int>(std::lround(seconds * SynthUtil::kFramesPerSecond));
  };
  const int window_start = frames(fragment.CurveStartTime());
  const int start_index = std::max(window_start - frames(score.CurveStartTime()), 0);
  const int count =
      static_cast<int>(std::floor((fragment.CurveEndTime() - fragment.CurveStartTime()) *
                                  SynthUtil::kFramesPerSecond)) +
      1;
  fragment.Copy(score, start_index, count);

  auto feature = std::make_shared<FragmentFeature>();
  feature->phone_font_id_ = score.phone_font_id_;
  feature->pitch_font_id_ = score.pitch_font_id_;
  feature->energy_font_id_ = score.energy_font_id_;
  feature->power_font_id_ = score.power_font_id_;
  feature->wave_font_id_ = score.wave_font_id_;
  feature->pattern_id_ = score.pattern_id_;
  feature->real_start_time_ = score.real_start_time_;
  feature->real_duration_ = score.real_duration_;
  feature->pattern_real_pos_ = score.pattern_real_pos_;
  feature->pattern_real_dur_ = score.pattern_real_dur_;
  feature->is_rap_ = score.is_rap_;
  feature->is_using_note_pitch_ = score.is_using_note_pitch_;
  feature->curves_ = fragment.MoveCurves();
  feature->set_fade1(fragment.fade_start1_, fragment.fade_end1_);
  feature->set_fade2(fragment.fade_start2_, fragment.fade_end2_);

  // One syllable feature for each syllable between the two framing silences, and the odd breath.
  feature->syllables_.reserve(fragment.syllables_.size() + 2);
  feature->syllables_.append(CreateSilSyllable(window_start, objects));
  double t = fragment.start_time_;
  for (int i = 0; i < fragment.syllables_.size(); ++i) {
    const QuantifiedSyllable& syllable = *fragment.syllables_[i];
    auto syllable_feature = objects.syllables.Make();
    syllable_feature->note_id_ = syllable.node_id();
    if (!syllable.Empty()) {
      syllable_feature->consonant_duration_ =
          SynthUtil::GetRoundFrameIndexFromSec(syllable.consonant_time());
    }
    InsertBreath(fragments, fragment_index, i, t, min_breath, *feature, objects);
    syllable_feature->notes_.reserve(syllable.notes_.size());
    for (const auto& note : syllable.notes_) {
      AppendNotePhones(*note, objects.lyrics, syllable_feature->phone_ids_);
      auto note_feature =
          objects.notes.Make(SynthUtil::GetRoundFrameIndexFromSec(t), note->key_index());
      note_feature->lyric_ = objects.lyrics.Utf8(note->lyric());
      note_feature->start_time_in_sec_ = note->start_time_in_sec_;
      note_feature->end_time_in_sec_ = note->end_time_in_sec_;
      note_feature->tone_ = note->tone_;
      note_feature->left_pitch_ = note->left_pitch_;
      note_feature->right_pitch_ = note->right_pitch_;
      syllable_feature->notes_.append(std::move(note_feature));
      t += note->duration();
    }
    feature->syllables_.append(std::move(syllable_feature));
  }
  feature->syllables_.append(CreateSilSyllable(SynthUtil::GetRoundFrameIndexFromSec(t), objects));
  feature->set_fragment_lyrics(fragment.Lyrics(feature->fade_start2_ != 0.0));

  const auto& syllables = feature->syllables_;
  if (syllables.front()->Empty() && syllables.size() > 1) {
    feature->head_sil_len_in_sec_ = static_cast<float>(
        SynthUtil::GetSecFromFrameIndex(syllables[1]->notes_.front()->start_frame_index_ -
                                        syllables[0]->notes_.front()->start_frame_index_));
  } else {
    feature->head_sil_len_in_sec_ = 0;
  }

  if (feature->is_rap_) {
    for (int i = 0; i + 1 < syllables.size(); ++i) {
      if (syllables[i]->Empty()) continue;
      const float end = syllables[i]->notes_.front()->end_time_in_sec_;
      auto& next = *syllables[i + 1]->notes_.front();
      LOG(INFO) << "before end time " << end << ", current_start_time " << next.start_time_in_sec_;
      if (end > next.start_time_in_sec_) next.start_time_in_sec_ = end;
    }
  }
  return feature;
}

}  // namespace

QList<std::shared_ptr<FragmentFeature>> SplitUtil::TransferFragment(
    const std::shared_ptr<QuantifiedScore>& score,
    const QList<std::shared_ptr<QuantifiedFragment>>& fragments) {
  QList<std::shared_ptr<FragmentFeature>> features;
  if (!score) return features;
  features.reserve(fragments.size());
  const double min_breath = std::min(kMaxBreathThreshold, FLAGS_min_insert_breath_in_sec);
  FeatureObjects objects;
  for (int i = 0; i < fragments.size(); ++i) {
    features.append(BuildFeature(*score, fragments, i, min_breath, objects));
  }
  return features;
}

}  // namespace cantiva
