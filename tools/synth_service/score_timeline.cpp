/*
 * Lays a sung score or a rap request out as syllables in seconds from the fragment's start, then
 * samples that layout into phones and per-frame curves. FromScore and FromRap build the list,
 * LinkEnds closes the gaps between starts, and Checked refuses unusable times, so a finished
 * timeline holds at least one syllable with starts that never go back. The per-frame methods find
 * a frame's syllable through SyllableAt and derive their value from its kind and times. A
 * syllable's end reaches to the next start, while voiced_end marks where its tone stops.
 */
#include "score_timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace cantiva::synth {
namespace {

using Nesko::Singing::RapMetadataRequest;
using Nesko::Singing::ScoreTemplate;

// How long the last syllable lasts, as the client counts frames.
constexpr double kTailSeconds = 0.3;
// A consonant leads its note by at most this much.
constexpr double kConsonantLead = 0.06;
// A pitch change between joined notes slides over this long.
constexpr double kGlideSeconds = 0.03;
// Ramps of the energy curve; the note gate below has its own, counted in frames.
constexpr double kAttackSeconds = 0.025;
constexpr double kReleaseSeconds = 0.04;
constexpr int kGateAttackFrames = 2;
constexpr int kGateReleaseFrames = 3;
// Pitch of a spoken syllable that names no note.
constexpr double kSpeakingHz = 200.0;

double FrameTime(int frame) { return static_cast<double>(frame) / kFramesPerSecond; }

// Only a lone phone makes a silence or a breath; the same phone among others, or an empty list,
// counts as sung.
SyllableKind KindOf(const std::vector<int>& phone_ids) {
  if (phone_ids.size() == 1 && phone_ids[0] == kSilencePhoneId) return SyllableKind::kSilence;
  if (phone_ids.size() == 1 && phone_ids[0] == kBreathPhoneId) return SyllableKind::kBreath;
  return SyllableKind::kSung;
}

// Closes every syllable where the next one starts.
void LinkEnds(std::vector<TimedSyllable>* syllables) {
  for (size_t i = 0; i < syllables->size(); ++i) {
    TimedSyllable& syllable = (*syllables)[i];
    // With starts at 1.0 and 1.5, a tone that would last until 1.7 is cut at 1.5. One that stops
    // at 1.3 keeps that time, which leaves an unvoiced gap up to the end.
    syllable.end =
        i + 1 < syllables->size() ? (*syllables)[i + 1].start : syllable.start + kTailSeconds;
    syllable.voiced_end = std::min(syllable.voiced_end, syllable.end);
  }
}

// A tone's shape over a syllable, relative to its base pitch (start, middle, end).
std::vector<double> ToneShape(int tone) {
  switch (tone) {
    case 1:
      return {1.0, 1.0, 1.0};
    case 2:
      return {0.9, 1.0, 1.12};
    case 3:
      return {0.95, 0.8, 0.95};
    case 4:
      return {1.15, 1.0, 0.8};
    default:
      return {0.95, 0.95, 0.92};
  }
}

// Returns three points in Hz, as PitchAt expects. A usable note pitch gives a flat line if asked
// for; otherwise explicit left and right pitches win, and the tone's shape is the fallback. Tone 2
// on 200 Hz gives 180, 200 and 224.
std::vector<double> SpokenContour(const Nesko::Singing::RapNote& note, bool use_note_pitch) {
  const double left = note.rapctrlinfo().leftpitch();
  const double right = note.rapctrlinfo().rightpitch();
  if (use_note_pitch && note.notepitch() > 0) {
    const double hz = MidiToHz(note.notepitch());
    return {hz, hz, hz};
  }
  // The geometric mean makes both halves one even glide in pitch: 100 and 400 Hz meet at 200.
  if (left > 0 && right > 0) return {left, std::sqrt(left * right), right};
  const double base = note.notepitch() > 0 ? MidiToHz(note.notepitch()) : kSpeakingHz;
  std::vector<double> contour = ToneShape(note.tone());
  for (double& point : contour) point *= base;
  return contour;
}

TimedSyllable SilenceAt(double time) {
  return {SyllableKind::kSilence, {{time, 0}}, {kSilencePhoneId}, time, time, time, {}};
}

// Times must be numbers, and a fragment far shorter than this; longer ones are refused whole.
bool Checked(const std::vector<TimedSyllable>& syllables, std::string* error) {
  for (const TimedSyllable& syllable : syllables) {
    // Runs after LinkEnds, which replaces the infinite voiced_end set by FromScore; one still
    // infinite here means a bad neighbouring time.
    if (!std::isfinite(syllable.start) || !std::isfinite(syllable.voiced_end)) {
      *error = "the fragment holds a time that is not a number";
      return false;
    }
  }
  // Starts never go back, so the last one is the largest.
  if (syllables.back().start > kMaxFragmentSeconds) {
    *error = "the fragment is longer than " + std::to_string(kMaxFragmentSeconds) + " seconds";
    return false;
  }
  return true;
}

double Clamp01(double x) { return x <= 0 ? 0 : x >= 1 ? 1 : x; }

}  // namespace

// Twelve steps double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

ScoreTimeline::ScoreTimeline(std::vector<TimedSyllable> syllables)
    : syllables_(std::move(syllables)) {}

std::optional<ScoreTimeline> ScoreTimeline::FromScore(const ScoreTemplate& score,
                                                      std::string* error) {
  if (score.fragments_size() == 0 || score.fragments(0).syllables_size() == 0) {
    *error = "the score holds no syllables";
    return std::nullopt;
  }
  const auto& source = score.fragments(0).syllables();
  // The first note found becomes time zero, even when syllables without notes come before it.
  double first_frame = 0;
  for (const auto& syllable : source) {
    if (syllable.notes_size() > 0) {
      first_frame = syllable.notes(0).startframeindex();
      break;
    }
  }
  std::vector<TimedSyllable> syllables;
  double previous_start = 0;
  for (const auto& syllable : source) {
    TimedSyllable timed;
    timed.phone_ids.assign(syllable.phoneids().begin(), syllable.phoneids().end());
    timed.kind = KindOf(timed.phone_ids);
    for (const auto& note : syllable.notes()) {
      // No note may start before the previous syllable did. The computed time has to be the first
      // argument of std::max: a NaN then survives for Checked to refuse instead of turning into
      // previous_start.
      const double start =
          std::max((note.startframeindex() - first_frame) / kFramesPerSecond, previous_start);
      timed.notes.push_back({start, note.pitch()});
    }
    // A syllable without notes starts where the one before it did and sings nothing.
    timed.start = timed.notes.empty() ? previous_start : timed.notes.front().start;
    // PitchAt reads the first note of a sung syllable, so one without notes must not stay sung.
    if (timed.notes.empty()) timed.kind = SyllableKind::kSilence;
    // A score gives no end for the tone, so LinkEnds cuts this back to the syllable's end.
    timed.voiced_end = std::numeric_limits<double>::infinity();
    previous_start = timed.start;
    syllables.push_back(std::move(timed));
  }
  LinkEnds(&syllables);
  if (!Checked(syllables, error)) return std::nullopt;
  return ScoreTimeline(std::move(syllables));
}

std::optional<ScoreTimeline> ScoreTimeline::FromRap(const RapMetadataRequest& request,
                                                    std::string* error) {
  if (request.rapnotes_size() == 0) {
    *error = "the rap request holds no notes";
    return std::nullopt;
  }
  const double head = std::max(0.0, static_cast<double>(request.headsilleninsec()));
  // Puts the first note right after the leading silence: a first start of 12.5 with a head of 0.5
  // gives an origin of 12.0 and places the note at 0.5.
  const double origin = request.rapnotes(0).starttimeinsec() - head;
  std::vector<TimedSyllable> syllables;
  if (head > 0) syllables.push_back(SilenceAt(0));
  double previous_start = 0;
  double last_end = 0;
  for (const auto& note : request.rapnotes()) {
    TimedSyllable timed;
    timed.phone_ids.assign(note.phoneids().begin(), note.phoneids().end());
    // Unlike in a score, a lone silence phone still counts as sung here.
    timed.kind = KindOf(timed.phone_ids) == SyllableKind::kBreath ? SyllableKind::kBreath
                                                                  : SyllableKind::kSung;
    timed.start = std::max(note.starttimeinsec() - origin, previous_start);
    timed.voiced_end = std::max(note.endtimeinsec() - origin, timed.start);
    timed.notes.push_back({timed.start, note.notepitch()});
    if (timed.kind == SyllableKind::kSung) {
      timed.contour_hz = SpokenContour(note, request.isusingnotepitch());
    }
    previous_start = timed.start;
    last_end = std::max(last_end, timed.voiced_end);
    syllables.push_back(std::move(timed));
  }
  // Gives the last note a next start to end at, and carries the tail in its place.
  syllables.push_back(SilenceAt(last_end));
  LinkEnds(&syllables);
  if (!Checked(syllables, error)) return std::nullopt;
  return ScoreTimeline(std::move(syllables));
}

// Counts up to the end of the tail and adds four frames. At 200 frames a second, a last start of
// 2.0 gives 460 + 4 = 464.
int ScoreTimeline::frame_count() const {
  const double last = syllables_.back().start;
  return static_cast<int>(std::lround((last + kTailSeconds) * kFramesPerSecond)) + 1 + 3;
}

// Appends one phone for a silence or breath and three for a sung syllable, with the id as decimal
// text and 0 for an id the syllable lacks.
void ScoreTimeline::PredictPhones(
    google::protobuf::RepeatedPtrField<Nesko::Singing::PredictedPhone>* out) const {
  auto add = [out](int id, double start) {
    auto* phone = out->Add();
    phone->set_phonename(std::to_string(id));
    phone->set_starttimeinsec(static_cast<float>(start));
  };
  for (size_t i = 0; i < syllables_.size(); ++i) {
    const TimedSyllable& syllable = syllables_[i];
    const auto id = [&syllable](size_t k) {
      return k < syllable.phone_ids.size() ? syllable.phone_ids[k] : 0;
    };
    if (syllable.kind != SyllableKind::kSung) {
      add(id(0), syllable.start);
      continue;
    }
    const double length = syllable.end - syllable.start;
    const double room = i > 0 ? syllable.start - syllables_[i - 1].start : 0;
    // The consonant borrows time from the syllable before: with starts 0.2 apart it leads by 0.04.
    // It never takes more than a fifth, so it stays behind that syllable's last phone, which sits
    // at 0.75 of its length.
    const double lead = std::min(kConsonantLead, 0.2 * room);
    const double consonant = lead > 0 ? syllable.start - lead : syllable.start;
    // With nothing to borrow from, the consonant takes the start and the vowel moves back instead,
    // by at most a fifth of the syllable.
    const double vowel =
        lead > 0 ? syllable.start : syllable.start + std::min(kConsonantLead, 0.2 * length);
    add(id(0), consonant);
    add(id(1), vowel);
    add(id(2), syllable.start + 0.75 * length);
  }
}

// Returns the last syllable that has started, or null before the first; this relies on ordered
// starts. Where several start together the last one wins, and the final syllable is also returned
// for times past its end. The pointer refers into syllables_.
const TimedSyllable* ScoreTimeline::SyllableAt(double time) const {
  const TimedSyllable* found = nullptr;
  for (const TimedSyllable& syllable : syllables_) {
    if (syllable.start > time) break;
    found = &syllable;
  }
  return found;
}

// Gives Hz, or 0 where nothing is voiced. Rap syllables follow their three-point contour, score
// syllables their notes.
double ScoreTimeline::PitchAt(const TimedSyllable& syllable, double time) const {
  if (syllable.kind != SyllableKind::kSung || time >= syllable.voiced_end) return 0;
  if (!syllable.contour_hz.empty()) {
    const double length = std::max(syllable.voiced_end - syllable.start, 1e-6);
    // x runs from 0 to 2 over the voiced part, its whole number choosing the half and the rest the
    // place in it. Blending logarithms keeps the glide even: a quarter of the way through 180,
    // 200, 224 gives about 189.7 Hz.
    const double x = 2.0 * (time - syllable.start) / length;
    const size_t k = x < 1 ? 0 : 1;
    const double t = std::clamp(x - k, 0.0, 1.0);
    return std::exp(std::log(syllable.contour_hz[k]) * (1 - t) +
                    std::log(syllable.contour_hz[k + 1]) * t);
  }
  size_t k = 0;
  while (k + 1 < syllable.notes.size() && syllable.notes[k + 1].start <= time) ++k;
  const TimedNote& note = syllable.notes[k];
  if (note.pitch <= 0) return 0;
  double semitones = note.pitch;
  const double since = time - note.start;
  // Slides in semitones, and only between notes of one syllable: from 60 to 62, the pitch is 61 at
  // 0.015 s. After an unpitched note it starts directly on its own pitch.
  if (k > 0 && syllable.notes[k - 1].pitch > 0 && since < kGlideSeconds) {
    const double t = since / kGlideSeconds;
    semitones = syllable.notes[k - 1].pitch * (1 - t) + note.pitch * t;
  }
  return MidiToHz(semitones);
}

std::vector<float> ScoreTimeline::PitchPerFrame(int frames) const {
  std::vector<float> pitch(std::max(frames, 0), 0.0f);
  for (int frame = 0; frame < frames; ++frame) {
    const double time = FrameTime(frame);
    if (const TimedSyllable* syllable = SyllableAt(time)) {
      pitch[frame] = static_cast<float>(PitchAt(*syllable, time));
    }
  }
  return pitch;
}

std::vector<float> ScoreTimeline::EnergyPerFrame(int frames) const {
  std::vector<float> energy(std::max(frames, 0), 0.0f);
  for (int frame = 0; frame < frames; ++frame) {
    const double time = FrameTime(frame);
    const TimedSyllable* syllable = SyllableAt(time);
    if (!syllable || syllable->kind == SyllableKind::kSilence) continue;
    if (syllable->kind == SyllableKind::kBreath) {
      energy[frame] = 0.05f;
      continue;
    }
    // The lower bound avoids dividing by zero for a syllable of no length.
    const double length = std::max(syllable->voiced_end - syllable->start, 1e-6);
    const double since = time - syllable->start;
    const double attack = Clamp01(since / kAttackSeconds);
    const double release = Clamp01((syllable->voiced_end - time) / kReleaseSeconds);
    // The level sinks from 0.8 to 0.65 over the voiced part: halfway through 0.4 s it is 0.725
    // with both ramps full. Past voiced_end the release factor is 0, which silences the gap.
    energy[frame] = static_cast<float>(attack * release * (0.8 - 0.15 * Clamp01(since / length)));
  }
  return energy;
}

std::vector<float> ScoreTimeline::BreathPerFrame(int frames) const {
  std::vector<float> breath(std::max(frames, 0), 0.0f);
  for (int frame = 0; frame < frames; ++frame) {
    const double time = FrameTime(frame);
    const TimedSyllable* syllable = SyllableAt(time);
    if (!syllable) continue;
    switch (syllable->kind) {
      case SyllableKind::kSilence:
        breath[frame] = 0.02f;
        break;
      case SyllableKind::kSung:
        breath[frame] = 0.08f;
        break;
      case SyllableKind::kBreath: {
        const double length = std::max(syllable->end - syllable->start, 1e-6);
        // Half a sine wave swells from 0 to 0.7 at mid-breath and falls back to 0.
        breath[frame] = static_cast<float>(
            0.7 * std::sin(std::numbers::pi * Clamp01((time - syllable->start) / length)));
        break;
      }
    }
  }
  return breath;
}

std::vector<float> ScoreTimeline::NoteGatePerFrame(int frames) const {
  std::vector<float> gate(std::max(frames, 0), 0.0f);
  for (int frame = 0; frame < frames; ++frame) {
    const double time = FrameTime(frame);
    const TimedSyllable* syllable = SyllableAt(time);
    if (!syllable || syllable->kind != SyllableKind::kSung || time >= syllable->voiced_end)
      continue;
    // The added 1 opens the gate on the first frame: for a start on a frame the values are 0.5 and
    // then 1. Towards the end it closes over 2/3 and 1/3.
    const double after_start = (time - syllable->start) * kFramesPerSecond + 1;
    const double before_end = (syllable->voiced_end - time) * kFramesPerSecond;
    gate[frame] = static_cast<float>(Clamp01(after_start / kGateAttackFrames) *
                                     Clamp01(before_end / kGateReleaseFrames));
  }
  return gate;
}

// Appends one entry per syllable, in order, with -1 on both sides for those that are not sung.
void ScoreTimeline::PitchTrends(
    google::protobuf::RepeatedPtrField<Nesko::Singing::RapCtrlInfo>* out) const {
  for (const TimedSyllable& syllable : syllables_) {
    auto* trend = out->Add();
    if (syllable.kind != SyllableKind::kSung) {
      trend->set_leftpitch(-1);
      trend->set_rightpitch(-1);
      continue;
    }
    // PitchAt returns 0 at voiced_end itself, so the right pitch is read just before it, though
    // never before the start.
    const double last = std::max(syllable.start, syllable.voiced_end - 1e-6);
    trend->set_leftpitch(static_cast<float>(PitchAt(syllable, syllable.start)));
    trend->set_rightpitch(static_cast<float>(PitchAt(syllable, last)));
  }
}

}  // namespace cantiva::synth
