#pragma once

#include <google/protobuf/util/json_util.h>

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "ai/data/syllable_feature.h"
#include "works/bean/curve/curve_container.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/pattern/pattern_id.h"

namespace Nesko::Singing {
class MetadataReply;
class RapMetadataReply;
class WaveReply;
}  // namespace Nesko::Singing

namespace cantiva::aiv3 {
class ProtoFragmentFeature;
}  // namespace cantiva::aiv3

namespace cantiva {

// One fragment of a singing pattern on the 200 frames per second clock: what the service's
// requests are built from, the replies as they arrive, the user's curves over the fragment
// and the ids and flags the rendering pipeline tracks it by. Times are seconds measured from
// the pattern's real position (song time = fragment time + real_start_time_).
//
// Copies are memberwise: they share syllables, replies and curves. A built fragment has at
// least one syllable, each with at least one note and one phone id.
class FragmentFeature {
 public:
  static constexpr double kTailSeconds = 0.3;
  // The longest cross-fade window: 0.05 in single precision, widened.
  static constexpr double kMaxFadeLength = static_cast<double>(0.05f);

  uint64_t GetHashId() const { return hash_id_; }
  void SetHashId(uint64_t id) { hash_id_ = id; }
  uint64_t GetCacheId() const { return cache_id_; }
  void SetCacheId(uint64_t id) { cache_id_ = id; }
  uint64_t GetBaseHashId() const { return base_hash_id_; }
  void SetBaseHashId(uint64_t id) { base_hash_id_ = id; }
  uint64_t GetAdditionHashId() const { return addition_hash_id_; }
  void SetAdditionHashId(uint64_t id) { addition_hash_id_ = id; }
  uint64_t GetWaveHashId() const { return wave_hash_id_; }
  void SetWaveHashId(uint64_t id) { wave_hash_id_ = id; }
  int64_t get_fragment_id() const { return fragment_id_; }
  void set_fragment_id(int64_t id) { fragment_id_ = id; }
  const PatternID& get_pattern_id() const { return pattern_id_; }
  bool is_set_base() const { return is_set_base_; }
  void set_is_set_base(bool set) { is_set_base_ = set; }
  bool is_set_addition() const { return is_set_addition_; }
  void set_is_set_addition(bool set) { is_set_addition_ = set; }
  bool is_set_audio() const { return is_set_audio_; }
  void set_is_set_audio(bool set) { is_set_audio_ = set; }
  const QString& get_fragment_lyrics() const { return fragment_lyrics_; }
  void set_fragment_lyrics(const QString& lyrics) { fragment_lyrics_ = lyrics; }

  // Start of the first syllable; 0 without syllables.
  double GetStartInSec() const;
  // Start of the last syllable plus 0.3 s.
  double GetEndInSec() const;
  // Frames from the first syllable's start through 0.3 s after the last one's, both ends
  // included. Every per-frame list sent to the service holds GetFrameCount() + 3 values.
  int GetFrameCount() const;
  QList<float>& Curve(CurveType type) { return curves_->Curve(static_cast<int>(type)); }
  // A cross-fade window: unchanged unless start < end; never longer than 0.05 s.
  void set_fade1(double start, double end);
  void set_fade2(double start, double end);
  // The head lyrics of the sung syllables, joined (UTF-8).
  QByteArray Text() const;
  // Start of the base reply's second predicted phone minus the first's; 0 without one.
  double Offset() const;
  void Dump() const;

  // The reusable content as a cache record (wire form or JSON), and back.
  void Serialize(aiv3::ProtoFragmentFeature* record) const;
  std::string Serialize() const;
  google::protobuf::util::Status SerializeToJsonString(std::string* out) const;
  static std::shared_ptr<FragmentFeature> FillFeature(const aiv3::ProtoFragmentFeature* record);
  static std::shared_ptr<FragmentFeature> DeSerialize(const unsigned char* data, int length);
  static std::shared_ptr<FragmentFeature> ParseFromString(const std::string& json);

  uint64_t hash_id_ = 0;
  uint64_t cache_id_ = 0;
  uint64_t base_hash_id_ = 0;
  uint64_t addition_hash_id_ = 0;
  uint64_t wave_hash_id_ = 0;
  QList<std::shared_ptr<SyllableFeature>> syllables_;
  QByteArray phone_font_id_;
  QByteArray pitch_font_id_;
  QByteArray energy_font_id_;
  QByteArray power_font_id_;
  QByteArray wave_font_id_;
  std::shared_ptr<Nesko::Singing::RapMetadataReply> rap_reply_;
  std::shared_ptr<Nesko::Singing::MetadataReply> base_reply_;
  std::shared_ptr<Nesko::Singing::MetadataReply> addition_reply_;
  std::shared_ptr<Nesko::Singing::WaveReply> wave_reply_;
  std::shared_ptr<CurveContainer> curves_;
  int64_t fragment_id_ = -1;
  PatternID pattern_id_;
  bool is_set_base_ = false;
  bool is_set_addition_ = false;
  bool is_set_audio_ = false;
  QString fragment_lyrics_;
  double fade_start1_ = 0;
  double fade_end1_ = 0;
  double fade_start2_ = 0;
  double fade_end2_ = 0;
  double real_start_time_ = 0;
  double real_duration_ = 0;
  double fragment_start_time_ = 0;
  double fragment_end_time_ = 0;
  int pattern_real_pos_ = 0;
  int pattern_real_dur_ = 0;
  bool is_rap_ = false;
  float head_sil_len_in_sec_ = 0.8f;
  float tail_sil_len_in_sec_ = 0.18f;
  bool is_using_note_pitch_ = false;
};

}  // namespace cantiva

// Carried by value in a request parameter (the fragment whose call failed).
Q_DECLARE_METATYPE(cantiva::FragmentFeature)
