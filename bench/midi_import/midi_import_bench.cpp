// The hostile MIDI files (200,000 tempos, 65,535 and 9,999 tracks, 400,000 note-ons at tick 0,
// releases under 10,000 sounding notes: 3 million, refused by the event count, and as many as
// the count allows, which reads) against the reader, and a file's tempos
// entering the song at the reader's limit.
// Goals: each hostile file is read (or refused by its counts) within 2 s, the budget side;
// a file of up to 256 KiB, which the window reads in place, within its 0.1 s budget;
// adding 10,000 tempos at once costs one re-timing, against the reference of adding them one
// by one as before (each add re-timed the whole list). The last line gives each ratio as the
// median round with the lowest and highest; above 1 means within the budget or faster.
#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "hostile_midi_files.h"
#include "works/bean/tempo_map.h"
#include "works/midi/midi_song_reader.h"

namespace cantiva {
namespace {

constexpr double kHostileFileBudgetSeconds = 2.0;
constexpr double kInPlaceFileBudgetSeconds = 0.1;
constexpr int kSoundingNotes = 10000;

struct HostileFile {
  std::string label;
  QByteArray bytes;
  double budget_seconds = kHostileFileBudgetSeconds;
};

std::vector<HostileFile> HostileFiles() {
  return {
      {"tempos_200000", test::MidiWithTempos(200000)},
      {"tracks_65535", test::MidiWithTracks(65535)},
      {"tracks_9999_in_place", test::MidiWithANoteInEachOfTracks(9999), kInPlaceFileBudgetSeconds},
      {"note_ons_400000", test::MidiWithNoteOnsAtTheStart(400000)},
      {"releases_3000000", test::MidiWithReleasesUnderSoundingNotes(kSoundingNotes, 3000000)},
      {"releases_at_the_event_limit", test::MidiWithReleasesUnderSoundingNotes(
                                          kSoundingNotes, kMaxMidiEvents - 2 * kSoundingNotes - 1)},
  };
}

QList<std::shared_ptr<Tempo>> TemposAtTheLimit() {
  QList<std::shared_ptr<Tempo>> tempos;
  for (int i = 0; i < kMaxMidiTempos; ++i) {
    tempos.append(std::make_shared<Tempo>(i * 10, 60.0f + static_cast<float>(i % 100)));
  }
  return tempos;
}

}  // namespace
}  // namespace cantiva

int main() {
  using namespace cantiva;
  std::vector<std::string> ratios;
  for (const HostileFile& file : HostileFiles()) {
    const TimedSide read{
        "read", [&file] { return WallSeconds([&file] { ReadMidiProject(file.bytes, {}); }); }};
    ratios.push_back(
        FormatRatio(file.label + "_budget",
                    CompareInRounds(BudgetSide(file.budget_seconds), read, kMinimumRounds)));
  }
  const QList<std::shared_ptr<Tempo>> tempos = TemposAtTheLimit();
  const TimedSide one_by_one{"one_by_one", [&tempos] {
                               TempoMap map;
                               return WallSeconds([&] {
                                 for (const auto& tempo : tempos) map.AddTempo(tempo);
                               });
                             }};
  const TimedSide at_once{"at_once", [&tempos] {
                            TempoMap map;
                            return WallSeconds([&] { map.AddTempos(tempos); });
                          }};
  ratios.push_back(
      FormatRatio("tempos_10000_at_once", CompareInRounds(one_by_one, at_once, kMinimumRounds)));
  PrintRatioLine(ratios);
  return 0;
}
