#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>

#include "midi_file.h"
#include "works/midi/midi_song_reader.h"

namespace cantiva {
namespace {

// A file made by our own writer: `fill` adds its events.
QByteArray Written(const std::function<void(smf::MidiFile&)>& fill) {
  smf::MidiFile file;
  file.setTicksPerQuarterNote(480);
  fill(file);
  file.sortTracks();
  const std::vector<uint8_t> bytes = file.encode();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// Tempos, one a tick apart, and a note so that the file brings a pattern.
QByteArray Tempos(int count) {
  return Written([count](smf::MidiFile& file) {
    for (int i = 0; i < count; ++i) file.addTempo(0, i, 60.0 + i % 100);
    file.addNoteOn(0, 0, 0, 60, 100);
    file.addNoteOff(0, 480, 0, 60);
  });
}

QByteArray Tracks(int count) {
  return Written([count](smf::MidiFile& file) {
    while (file.getTrackCount() < count) file.addTrack();
    file.addNoteOn(count - 1, 0, 0, 60, 100);
    file.addNoteOff(count - 1, 480, 0, 60);
  });
}

// Note-ons all at tick 0, never released.
QByteArray NoteOnsAtTheStart(int count) {
  return Written([count](smf::MidiFile& file) {
    for (int i = 0; i < count; ++i) file.addNoteOn(0, 0, 0, 60, 100);
  });
}

struct LimitCase {
  const char* name;
  QByteArray bytes;
  // Empty: read.
  QString refusal;
};

void PrintTo(const LimitCase& limit, std::ostream* out) { *out << limit.name; }

class MidiImportLimitTest : public ::testing::TestWithParam<LimitCase> {};

// The hostile files (200,000 tempos, 65,535 tracks, 400,000 note-ons at tick 0) are refused
// with the count they break; the counts at the limit still read.
TEST_P(MidiImportLimitTest, CountsPastTheLimitsAreRefusedWithTheirReason) {
  QString refusal = "untouched";
  const auto project = ReadMidiProject(GetParam().bytes, MidiPlacement{}, &refusal);
  if (GetParam().refusal.isEmpty()) {
    ASSERT_TRUE(project);
    EXPECT_EQ(refusal, "untouched");
  } else {
    EXPECT_FALSE(project);
    EXPECT_EQ(refusal, GetParam().refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MidiImportLimitTest,
    ::testing::Values(LimitCase{"tempos_200000", Tempos(200000), "速度变化数超过10000"},
                      LimitCase{"tempos_10001", Tempos(kMaxMidiTempos + 1), "速度变化数超过10000"},
                      LimitCase{"tempos_10000", Tempos(kMaxMidiTempos), ""},
                      LimitCase{"tracks_65535", Tracks(65535), "音轨数超过10000"},
                      LimitCase{"tracks_10000", Tracks(kMaxMidiTracks), ""},
                      LimitCase{"note_ons_400000", NoteOnsAtTheStart(400000),
                                "一条音轨的音符数超过10000"},
                      LimitCase{"note_ons_10000", NoteOnsAtTheStart(kMaxMidiTrackNoteOns), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiImportLimits, TemposAtTheLimitAllArrive) {
  const auto project = ReadMidiProject(Tempos(kMaxMidiTempos), MidiPlacement{});
  ASSERT_TRUE(project);
  EXPECT_EQ(project->tempos.size(), kMaxMidiTempos);
}

}  // namespace
}  // namespace cantiva
