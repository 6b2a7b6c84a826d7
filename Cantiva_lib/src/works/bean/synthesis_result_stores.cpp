/*
 * Turns a fragment's synthesis replies into per-pattern values that the editor can read back.
 * FragmentSpan maps the fragment's time window to tick indices and resamples reply frames onto
 * them; the Add methods write through it and the Remove methods overwrite those values with
 * blanks. Adding never lengthens a list, so ResetParams has to size a pattern's lists before curve
 * values for it can land. One mutex covers the four maps, and tempo conversion of the window is
 * done before taking it.
 */
#include "works/bean/synthesis_result_stores.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>

#include "ai/data/fragment_feature.h"
#include "ai/engine/synth_util.h"
#include "fastspeech_singing_v3.pb.h"
#include "util/line_util.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// 2^-23: a leading cross-fade shorter than this counts as none.
constexpr double kFadeEpsilon = 1.1920928955078125e-07;

// Where a fragment lies on its pattern's tick grid.
struct FragmentSpan {
  // The fragment's own times count from the pattern start, so pattern_start is added before they
  // become ticks. first and last are both inclusive and relative to the pattern's first tick.
  FragmentSpan(const TempoMap& tempo_map, const FragmentFeature& fragment)
      : tempo_map(tempo_map),
        pattern_pos(fragment.pattern_real_pos_),
        pattern_len(fragment.pattern_real_dur_),
        pattern_start(tempo_map.TickToSeconds(pattern_pos)),
        fragment_start(fragment.GetStartInSec()) {
    const double pattern_end = tempo_map.TickToSeconds(int64_t{pattern_pos} + pattern_len);
    const double window_start =
        (fragment.fade_start1_ > kFadeEpsilon ? fragment.fade_start1_ : fragment_start) +
        pattern_start;
    window_end = fragment.GetEndInSec() - FragmentFeature::kTailSeconds + pattern_start;
    // A window that opens before the pattern is cut at index 0: with pattern_pos 1920, a start at
    // tick 1900 gives 0 and one at 2000 gives 80.
    first = std::max(0, tempo_map.SecondsToTick(window_start) - pattern_pos);
    last =
        window_end <= pattern_end ? tempo_map.SecondsToTick(window_end) - pattern_pos : pattern_len;
  }

  // Value at tick index `i` of a per-frame list whose frame 0 is the fragment start.
  float Resample(const google::protobuf::RepeatedField<float>& frames, int i) const {
    const double t =
        tempo_map.TickToSeconds(int64_t{pattern_pos} + i) - (pattern_start + fragment_start);
    // Ticks before the first frame take its value. Reading frames[0] relies on Write having turned
    // an empty list away.
    if (t < 0) return frames[0];
    const int lo = std::max(0, SynthUtil::GetFloorFrameIndexFromSec(t));
    const int hi = SynthUtil::GetCeilFrameIndexFromSec(t);
    if (hi >= frames.size()) return frames[frames.size() - 1];
    // Linear interpolation: between frames of 200 and 210, a tick a quarter of a frame past lo
    // gets 202.5.
    const float step = frames[hi] - frames[lo];
    return static_cast<float>(frames[lo] + step * ((t - SynthUtil::GetSecFromFrameIndex(lo)) *
                                                   SynthUtil::kFramesPerSecond));
  }

  void Write(const google::protobuf::RepeatedField<float>& frames, QList<float>& list) const {
    if (frames.empty() || first > last) return;
    for (int i = first; i <= last && i < list.size(); ++i) list[i] = Resample(frames, i);
  }

  const TempoMap& tempo_map;
  // Members are initialised in declaration order and pattern_start is computed from this one, so
  // it must stay declared first.
  int pattern_pos;
  int pattern_len;
  double pattern_start;
  double fragment_start;
  double window_end = 0;
  int first = 0;
  int last = 0;
};

// Rounds to a whole semitone with 440 Hz as 69: 220 Hz gives 57, and 450 Hz, about 69.39, gives
// 69. hz must be above 0.
float MidiOfHz(float hz) {
  return static_cast<float>(std::lround(69 + 12 * std::log2(hz / 440.0)));
}

// Exactly one entry per current note: its old value, or `missing`.
template <typename Table, typename Value>
void AlignWithNotes(Table& table, const QList<int64_t>& note_ids, Value missing) {
  // Building a new table also drops deleted notes: with notes 1 and 2 stored and 2 and 3 current,
  // 2 keeps its value, 1 goes and 3 gets `missing`.
  Table aligned;
  for (const int64_t note : note_ids) aligned.insert(note, table.value(note, missing));
  if (aligned != table) table = std::move(aligned);
}

// The entry of `key`, or null; never creates one.
template <typename Map, typename Key>
const typename Map::mapped_type* Find(const Map& map, const Key& key) {
  // The returned pointer reaches into the map, so callers use it only while they hold the lock.
  const auto found = map.constFind(key);
  return found == map.cend() ? nullptr : &found.value();
}

}  // namespace

ResultStoreLayout ResultStoreLayout::Of(const Work& work) {
  ResultStoreLayout layout;
  layout.live_patterns = work.GetAllSingPatternID();
  for (const auto& pattern : work.GetAllSingPattern()) {
    const auto sing = std::dynamic_pointer_cast<const SingPattern>(pattern);
    if (!sing) continue;
    SingPatternEntry entry{sing->pattern_id(), {}, sing->real_dur(), sing->size_changed()};
    entry.note_ids.reserve(sing->notes().size());
    for (const auto& note : sing->notes()) entry.note_ids.append(note->id());
    layout.sing_patterns.append(std::move(entry));
  }
  return layout;
}

// Chooses the rap or base reply by is_rap_ and changes nothing when that reply is absent. Both
// kinds share the pitch and consonant steps; only rap goes on to the control pairs.
void SynthesisResultStores::AddBaseParameter(const TempoMap& tempo_map,
                                             const std::shared_ptr<FragmentFeature>& fragment) {
  const google::protobuf::RepeatedPtrField<Nesko::Singing::PredictedPhone>* phones = nullptr;
  const google::protobuf::RepeatedField<float>* pitch = nullptr;
  if (fragment->is_rap_ && fragment->rap_reply_) {
    phones = &fragment->rap_reply_->predictedphones();
    pitch = &fragment->rap_reply_->f0s();
  } else if (!fragment->is_rap_ && fragment->base_reply_) {
    phones = &fragment->base_reply_->predictedphones();
    pitch = &fragment->base_reply_->f0s();
  } else {
    return;
  }
  const FragmentSpan span(tempo_map, *fragment);
  const int64_t pattern = fragment->pattern_id_.pattern_ptr_id;
  std::lock_guard lock(mutex_);
  span.Write(*pitch, server_pitch_map_[fragment->pattern_id_]);

  ConsonantTable& consonants = server_consonant_map_[pattern];
  // k walks the phones: a syllable that is EmptyOrSp takes one, any other takes three. One
  // EmptyOrSp syllable followed by two others reads phones 1 and 4.
  int k = 0;
  for (const auto& syllable : fragment->syllables_) {
    if (syllable->EmptyOrSp()) {
      ++k;
      continue;
    }
    if (k < phones->size()) {
      const double phone_start = (*phones)[k].starttimeinsec();
      // Each time becomes a tick before the subtraction, so a tempo change between them is
      // counted. The phone time is relative to the fragment, the syllable time to the pattern. A
      // syllable at tick 960 whose phone starts at 900 gives 60.
      consonants[syllable->note_id_] =
          tempo_map.SecondsToTick(span.pattern_start + syllable->GetStartInSec()) -
          tempo_map.SecondsToTick(phone_start + span.fragment_start + span.pattern_start);
    }
    k += 3;
  }

  if (!fragment->is_rap_) return;
  RapCtrlTable& rap = server_rap_ctrl_map_[pattern];
  const auto& infos = fragment->rap_reply_->ctrlinfos();
  // Control infos pair with syllables by position, skipped syllables included, so i does not step
  // the way k does.
  for (int i = 0; i < fragment->syllables_.size() && i < infos.size(); ++i) {
    const auto& syllable = fragment->syllables_[i];
    if (syllable->EmptyOrSp()) continue;
    // A frequency that is not above 0 has no pitch; such a pair is not taken.
    if (!(infos[i].leftpitch() > 0) || !(infos[i].rightpitch() > 0)) continue;
    const float left = MidiOfHz(infos[i].leftpitch());
    const float right = MidiOfHz(infos[i].rightpitch());
    rap[syllable->note_id_] = {left, right};
    LOG(INFO) << "Left pitch " << static_cast<int>(left);
  }
}

void SynthesisResultStores::RemoveBaseParameter(const TempoMap& tempo_map,
                                                const std::shared_ptr<FragmentFeature>& fragment) {
  const FragmentSpan span(tempo_map, *fragment);
  const int window_last = tempo_map.SecondsToTick(span.window_end) - span.pattern_pos;
  std::lock_guard lock(mutex_);
  const auto found = server_pitch_map_.find(fragment->pattern_id_);
  // A pattern with no pitch list, or an unsized one, ends here, so its consonant table is neither
  // created nor zeroed.
  if (found == server_pitch_map_.end() || found->isEmpty()) return;
  QList<float>& pitch = *found;
  for (int i = span.first; i < span.pattern_len && i <= window_last && i < pitch.size(); ++i) {
    pitch[i] = 0.0f;
  }
  ConsonantTable& consonants = server_consonant_map_[fragment->pattern_id_.pattern_ptr_id];
  for (const auto& syllable : fragment->syllables_) {
    if (!syllable->EmptyOrSp()) consonants[syllable->note_id_] = 0;
  }
}

void SynthesisResultStores::AddAdditionParameter(const TempoMap& tempo_map,
                                                 const std::shared_ptr<FragmentFeature>& fragment) {
  if (!fragment->addition_reply_) return;
  const FragmentSpan span(tempo_map, *fragment);
  std::lock_guard lock(mutex_);
  span.Write(fragment->addition_reply_->energy(), server_power_map_[fragment->pattern_id_]);
}

void SynthesisResultStores::RemoveAdditionParameter(
    const TempoMap& tempo_map, const std::shared_ptr<FragmentFeature>& fragment) {
  const FragmentSpan span(tempo_map, *fragment);
  // Clearing begins at the fragment's own start, whereas span.first uses the cross-fade's start
  // when there is one.
  const int first = std::max(
      0, tempo_map.SecondsToTick(span.fragment_start + span.pattern_start) - span.pattern_pos);
  std::lock_guard lock(mutex_);
  const auto found = server_power_map_.find(fragment->pattern_id_);
  if (found == server_power_map_.end()) return;
  QList<float>& power = *found;
  for (int i = first; i <= span.last && i < power.size(); ++i) power[i] = -1.0f;
}

void SynthesisResultStores::ResetParams(const ResultStoreLayout& layout) {
  LOG(INFO) << "ResetParams";
  const QList<PatternID>& live = layout.live_patterns;
  std::lock_guard lock(mutex_);
  for (const PatternID& key : server_pitch_map_.keys()) {
    if (std::any_of(live.begin(), live.end(), [&key](const PatternID& id) { return id == key; })) {
      continue;
    }
    LOG(INFO) << "Remove pattern " << key;
    // The per-note maps are keyed by pattern_ptr_id alone, so a pattern that lives on under a
    // changed PatternID loses its tables here too. Removal must therefore come before the loop
    // below, which fills them again with defaults.
    server_consonant_map_.remove(key.pattern_ptr_id);
    server_rap_ctrl_map_.remove(key.pattern_ptr_id);
    server_pitch_map_.remove(key);
    server_power_map_.remove(key);
  }
  for (const ResultStoreLayout::SingPatternEntry& pattern : layout.sing_patterns) {
    const int64_t id = pattern.id.pattern_ptr_id;
    AlignWithNotes(server_consonant_map_[id], pattern.note_ids, 0);
    RapCtrlTable& rap = server_rap_ctrl_map_[id];
    // The emptiness test runs before the table is filled: an empty table gives its notes -1 pairs,
    // one with entries gives new notes 0 pairs.
    AlignWithNotes(rap, pattern.note_ids,
                   rap.isEmpty() ? std::pair{-1.0f, -1.0f} : std::pair{0.0f, 0.0f});
    // Every list that does not match the pattern's length is sized, so a pattern whose
    // entry was dropped (moved to another track) receives results again.
    QList<float>& pitch = server_pitch_map_[pattern.id];
    QList<float>& power = server_power_map_[pattern.id];
    const int size = pattern.real_dur + 1;
    if (pattern.size_changed || pitch.size() != size || power.size() != size) {
      LOG(INFO) << "Old size " << pitch.size() << ", new size " << size;
      // Resizing keeps the leading values: shrinking from 1921 to 961 drops the tail, and growing
      // again fills the added ticks with -1.
      pitch.resize(size, -1.0f);
      power.resize(size, -1.0f);
    }
  }
}

void SynthesisResultStores::ClearServerPitchCurve(const PatternID& id) {
  std::lock_guard lock(mutex_);
  const auto found = server_pitch_map_.find(id);
  // Refilling instead of removing keeps the list's length, so later results can still be written
  // into it.
  if (found != server_pitch_map_.end()) std::fill(found->begin(), found->end(), -1.0f);
}

void SynthesisResultStores::SetNoteConsonant(const std::shared_ptr<SingPattern>& pattern) {
  // The mutex is not recursive, so the note setters called under it must not call back into the
  // stores.
  std::lock_guard lock(mutex_);
  const ConsonantTable* consonants =
      Find(server_consonant_map_, pattern->pattern_id().pattern_ptr_id);
  // Without a table the notes keep their present lengths; with one, a note missing from it is set
  // to 0.
  if (!consonants || consonants->isEmpty()) return;
  for (const auto& note : pattern->notes()) {
    note->set_server_consonant_len(consonants->value(note->id(), 0));
  }
}

void SynthesisResultStores::SetRapCtrlInfo(const std::shared_ptr<SingPattern>& pattern) {
  std::lock_guard lock(mutex_);
  const RapCtrlTable* rap = Find(server_rap_ctrl_map_, pattern->pattern_id().pattern_ptr_id);
  if (!rap || rap->isEmpty()) return;
  for (const auto& note : pattern->notes()) {
    note->set_rap_ctrl_info(rap->value(note->id(), {0.0f, 0.0f}));
  }
}

float SynthesisResultStores::GetValue(const PatternID& id, CurveType type, int index) {
  std::lock_guard lock(mutex_);
  // Pitch stays in Hz in the store and is converted on each read.
  if (type == CurveType::kPitch) {
    const QList<float>* pitch = Find(server_pitch_map_, id);
    if (!pitch || index < 0 || index >= pitch->size()) return -1.0f;
    // No pitch (0 Hz, unset -1 or anything not above 0) is -1, never NaN.
    const float hz = (*pitch)[index];
    return hz > 0 ? static_cast<float>(LineUtil::GetPitch(hz)) : -1.0f;
  }
  if (type == CurveType::kPower) {
    const QList<float>* power = Find(server_power_map_, id);
    if (!power || index < 0 || index >= power->size()) return -1.0f;
    return (*power)[index];
  }
  return -1.0f;
}

}  // namespace cantiva
