#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fastspeech_singing_v3.pb.h"
#include "works/bean/time_base.h"

namespace cantiva::synth {

// Phone ids the score uses for its two kinds of unsung syllables.
inline constexpr int kSilencePhoneId = 3;
inline constexpr int kBreathPhoneId = 4;
inline constexpr int kFramesPerSecond = kSynthFramesPerSecond;
// Ten minutes: far beyond any fragment, small enough to render in memory.
inline constexpr int kMaxFragmentSeconds = 600;

enum class SyllableKind { kSilence, kBreath, kSung };

// A note on the fragment clock: seconds from the fragment start.
struct TimedNote {
  double start = 0;
  int pitch = 0;
};

struct TimedSyllable {
  SyllableKind kind = SyllableKind::kSung;
  std::vector<TimedNote> notes;
  std::vector<int> phone_ids;
  double start = 0;
  // Where the next syllable starts (the last one: 0.3 s after its start).
  double end = 0;
  // Where its voice stops; a rap syllable can end before the next one starts.
  double voiced_end = 0;
  // A spoken (rap) syllable's pitch at its start, middle and end in Hz; empty: the notes sing.
  std::vector<double> contour_hz;
};

// A fragment laid out on the clock every reply counts from: the fragment start is time zero.
// Everything the local service answers is computed from it, so equal requests get equal replies.
class ScoreTimeline {
 public:
  // From a score; its first note's frame is time zero. Fails on a score without syllables, with
  // a time that is no number or longer than kMaxFragmentSeconds.
  static std::optional<ScoreTimeline> FromScore(const Nesko::Singing::ScoreTemplate& score,
                                                std::string* error);
  // From a rap request: a leading silence of `headSilLenInSec` before the first note (when not
  // 0), the notes as spoken syllables, a closing silence at the end of the last note. Fails as
  // FromScore does.
  static std::optional<ScoreTimeline> FromRap(const Nesko::Singing::RapMetadataRequest& request,
                                              std::string* error);

  const std::vector<TimedSyllable>& syllables() const { return syllables_; }

  // Frames from the fragment start through 0.3 s after the last syllable's start, plus 3: the
  // length the client gives every per-frame list.
  int frame_count() const;

  // One phone per silence or breath syllable, three per sung one, start times rising.
  void PredictPhones(google::protobuf::RepeatedPtrField<Nesko::Singing::PredictedPhone>* out) const;
  // Hz per frame, 0 where nothing is sung.
  std::vector<float> PitchPerFrame(int frames) const;
  // 0..1 per frame: a swell and fade over every sung syllable.
  std::vector<float> EnergyPerFrame(int frames) const;
  // 0..1 per frame, high in breath syllables.
  std::vector<float> BreathPerFrame(int frames) const;
  // 0..1 per frame: open while a syllable sings, closing just before the next one so that every
  // syllable is heard as a note of its own.
  std::vector<float> NoteGatePerFrame(int frames) const;
  // The pitch at the start and end of every syllable in Hz, -1 for unsung ones.
  void PitchTrends(google::protobuf::RepeatedPtrField<Nesko::Singing::RapCtrlInfo>* out) const;

 private:
  explicit ScoreTimeline(std::vector<TimedSyllable> syllables);
  const TimedSyllable* SyllableAt(double time) const;
  double PitchAt(const TimedSyllable& syllable, double time) const;

  std::vector<TimedSyllable> syllables_;
};

double MidiToHz(double note);

}  // namespace cantiva::synth
