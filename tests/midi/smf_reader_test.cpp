/*
 * Feeds byte strings from the builder through an in-memory stream into smf::MidiFile and checks
 * what comes out. The first tests cover accepted input: events, note pairing, tempo, text and
 * division. Two parameterized suites then cover refusal, one for malformed bytes and one for
 * counts past a ReadLimits value; a refused file has a false status and no tracks.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "midi_file.h"
#include "smf_bytes_builder.h"

namespace cantiva {
namespace {

using namespace test::smf_bytes;

// The stream ends with this function, so everything the tests look at later must have been read in
// the MidiFile constructor.
smf::MidiFile Read(const QByteArray& bytes, const smf::ReadLimits& limits = {}) {
  std::istringstream input(bytes.toStdString());
  return smf::MidiFile(input, limits);
}

TEST(SmfReader, ReadsRunningStatusAndSkipsSysexAndForeignChunks) {
  // Note-on 60, then (running status) note-on 60 velocity 0 as its release, a sysex, then a
  // note-off on another key with its own status.
  QByteArray body;
  body += VariableLength(0) + QByteArray("\x90\x3C\x64", 3);
  // The explicit length keeps the zero velocity, which would otherwise end the literal.
  body += VariableLength(240) + QByteArray("\x3C\x00", 2);
  // The length byte 3 covers 7E 7F F7. A sysex cancels running status, which is why the next
  // note-on states 0x90 again.
  body += VariableLength(0) + QByteArray("\xF0\x03\x7E\x7F\xF7", 5);
  body += VariableLength(0) + QByteArray("\x90\x3E\x50", 3);
  body += VariableLength(100) + QByteArray("\x80\x3E\x40", 3);
  body += VariableLength(0) + QByteArray("\xFF\x2F\x00", 3);
  // The foreign chunk is not among the 2 tracks the header announces, so the reader has to step
  // over it by its length and still find both.
  const QByteArray file = Header(1, 2, 96) + Chunk("XFIH", "ignored") +
                          Track({{0, TrackName("t")}}) + Chunk("MTrk", body);

  smf::MidiFile midi = Read(file);
  ASSERT_TRUE(midi.status());
  EXPECT_EQ(midi.getTicksPerQuarterNote(), 96);
  ASSERT_EQ(midi.getTrackCount(), 2);
  EXPECT_TRUE(midi[0][0].isTrackName());
  EXPECT_EQ(midi[0][0].getMetaContent(), "t");
  const smf::MidiEventList& notes = midi[1];
  // Two events for key 60, two for key 62 and the end of track; the sysex leaves no event in the
  // list.
  ASSERT_EQ(notes.getEventCount(), 5);
  EXPECT_TRUE(notes[0].isNoteOn());
  EXPECT_TRUE(notes[1].isNoteOff());
  EXPECT_EQ(notes[1].tick, 240);
  EXPECT_EQ(notes[1].getKeyNumber(), 60);
  EXPECT_TRUE(notes[2].isNoteOn());
  EXPECT_EQ(notes[2].getKeyNumber(), 62);
  // The deltas 0, 240, 0, 0 and 100 add up to 340.
  EXPECT_EQ(notes[3].tick, 340);
  EXPECT_TRUE(notes[3].isNoteOff());
  EXPECT_TRUE(notes[4].isEndOfTrack());

  // The reference taken above points into midi, so the links made here show through it.
  midi.linkNotePairs();
  EXPECT_EQ(notes[0].getTickDuration(), 240);
  // The release reports the same duration as the note-on it is linked to.
  EXPECT_EQ(notes[1].getTickDuration(), 240);
  EXPECT_EQ(notes[2].getTickDuration(), 100);
}

TEST(SmfReader, LinksEachNoteOnToTheNextReleaseOfItsKeyAndChannel) {
  smf::MidiFile midi = Read(File(480, {Track({{0, NoteOn(60)},
                                              {10, NoteOn(60)},
                                              {20, NoteOn(60, 100, 1)},
                                              {30, NoteOff(60)},
                                              {50, NoteOff(60)},
                                              {70, NoteOff(61)}})}));
  ASSERT_TRUE(midi.status());
  midi.linkNotePairs();
  const smf::MidiEventList& events = midi[0];
  // Releases are handed out first in, first out: the note-on at 0 takes the release at 30, the one
  // at 10 takes the release at 50. Pairing the latest note-on first would give 50 and 20.
  EXPECT_EQ(events[0].getTickDuration(), 30);
  EXPECT_EQ(events[1].getTickDuration(), 40);
  EXPECT_EQ(events[2].getTickDuration(), 0) << "channel 1 has no release";
  EXPECT_EQ(events[5].getTickDuration(), 0) << "key 61 was never struck";
}

TEST(SmfReader, ReadsTempoAndTextMeta) {
  smf::MidiFile midi =
      Read(File(480, {Track({{0, SetTempo(621762)}, {0, Lyric("你")}, {0, SetTempo(0)}})}));
  ASSERT_TRUE(midi.status());
  EXPECT_TRUE(midi[0][0].isTempo());
  // 60000000 / 621762 is about 96.49995, hence the tolerance.
  EXPECT_NEAR(midi[0][0].getTempoBPM(), 96.5, 0.001);
  EXPECT_TRUE(midi[0][1].isLyricText());
  EXPECT_EQ(QString::fromStdString(midi[0][1].getMetaContent()), QStringLiteral("你"));
  EXPECT_FALSE(midi[0][2].isTempo()) << "a tempo of 0 microseconds is no tempo";
}

TEST(SmfReader, TimeCodeDivisionHasNoTicksPerQuarter) {
  // A division with its top bit set means time code: 0xE7 is -25, for 25 frames a second, and 0x28
  // is 40 ticks a frame. The file is still accepted, with 0 standing for no ticks per quarter.
  smf::MidiFile midi = Read(Header(0, 1, 0xE728) + Track({}));
  ASSERT_TRUE(midi.status());
  EXPECT_EQ(midi.getTicksPerQuarterNote(), 0);
}

struct MalformedCase {
  // Becomes part of the test's name, so it must be unique in the suite and made of letters and
  // digits.
  const char* name;
  QByteArray bytes;
};

class SmfReaderRefuses : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(SmfReaderRefuses, MalformedData) {
  const smf::MidiFile midi = Read(GetParam().bytes);
  EXPECT_FALSE(midi.status());
  // Tracks read before the fault must not stay behind in a refused file.
  EXPECT_EQ(midi.getTrackCount(), 0);
}

// The chunk length is right and no end of track is added, so the reader gets as far as the faulty
// body.
QByteArray TrackBody(const QByteArray& body) { return Header(0, 1, 480) + Chunk("MTrk", body); }

// The truncated case cuts off its last three bytes, FF 2F 00, while the chunk length still counts
// them.
const QByteArray kGoodFile = File(480, {Track({{0, NoteOn(60)}, {480, NoteOff(60)}})});

// The overlong cases claim more than is there: the chunk announces 0x1000 bytes and two follow,
// the text meta 0x20 bytes and two follow. A delta may take four bytes at most, so the fifth is
// refused. The longest delta is 268435455; eight of them make 2147483640, which still fits a
// signed 32-bit tick, and the ninth does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmfReaderRefuses,
    ::testing::Values(
        MalformedCase{"Empty", QByteArray()},
        MalformedCase{"NotSmf", QByteArray("RIFF\x04\x00\x00\x00WAVE", 12)},
        MalformedCase{"ShortHeader", Chunk("MThd", QByteArray("\x00\x01", 2))},
        MalformedCase{"FormatTwo", Header(2, 1, 480) + Track({})},
        MalformedCase{"TruncatedFile", kGoodFile.left(kGoodFile.size() - 3)},
        MalformedCase{"MissingTrack", Header(1, 2, 480) + Track({})},
        MalformedCase{"ChunkLongerThanFile",
                      Header(0, 1, 480) + QByteArray("MTrk\x00\x00\x10\x00\x00\x90", 10)},
        MalformedCase{"MetaLongerThanTrack", TrackBody(QByteArray("\x00\xFF\x05\x20la", 6))},
        MalformedCase{"SysexLongerThanTrack", TrackBody(QByteArray("\x00\xF0\x7F\x01", 4))},
        MalformedCase{"DeltaOfFiveBytes",
                      TrackBody(QByteArray("\x81\x81\x81\x81\x01\x90\x3C\x40", 8))},
        MalformedCase{"DataWithoutStatus", TrackBody(QByteArray("\x00\x3C\x40", 3))},
        MalformedCase{"DataByteWithStatusBit", TrackBody(QByteArray("\x00\x90\x3C\xC0", 4))},
        MalformedCase{"MessageCutShort", TrackBody(QByteArray("\x00\x90\x3C", 3))},
        MalformedCase{"SystemRealTimeByte", TrackBody(QByteArray("\x00\xF8", 2))},
        // Nine of the longest deltas add up past the largest tick.
        MalformedCase{"TickBeyondRange",
                      TrackBody(QByteArray("\xFF\xFF\xFF\x7F\x90\x3C\x40", 7).repeated(9))}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

struct LimitCase {
  const char* name;
  QByteArray bytes;
  smf::ReadLimits limits;
  // The limit the read should report; kNone marks a file that is accepted.
  smf::PassedLimit passed;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const LimitCase& limit, std::ostream* out) { *out << limit.name; }

class SmfReaderLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SmfReaderLimits, StopAtTheFirstCountPastItsLimit) {
  const smf::MidiFile midi = Read(GetParam().bytes, GetParam().limits);
  EXPECT_EQ(midi.passedLimit(), GetParam().passed);
  // Acceptance and the reported limit have to agree: the status is true exactly when no limit was
  // passed.
  EXPECT_EQ(midi.status(), GetParam().passed == smf::PassedLimit::kNone);
  if (!midi.status()) {
    EXPECT_EQ(midi.getTrackCount(), 0);
  }
}

// Each helper sets one limit and leaves the others at their defaults, so a case exercises one
// count at a time.
smf::ReadLimits Tracks(int count) { return {.tracks = count}; }
smf::ReadLimits Events(int64_t count) { return {.events = count}; }
smf::ReadLimits Tempos(int count) { return {.tempos = count}; }
smf::ReadLimits TrackNoteOns(int count) { return {.track_note_ons = count}; }

const QByteArray kTempo = SetTempo(500000);
const QByteArray kProgramChange = Bytes({0xC0, 5});
// Three program changes (four events with the end of track), then a track cut short, which
// only a read that went on past the first count over would find.
const QByteArray kEventsBeforeACutTrack = [] {
  const QByteArray file =
      File(480, {Track({{0, kProgramChange}, {1, kProgramChange}, {2, kProgramChange}}),
                 Track({{0, NoteOn(60)}, {480, NoteOff(60)}})});
  return file.left(file.size() - 1);
}();

// A count equal to its limit passes and one more stops the read. Tempos and events add up over the
// tracks, while note-ons start again with each track. The end of track counts as an event: two
// tracks of one program change each make four, which passes at 4 and fails at 3. A sysex counts
// too. Where the header announces three tracks but one follows, the track limit is reported, not
// the missing tracks.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmfReaderLimits,
    ::testing::Values(
        LimitCase{"TemposOverInOneTrack",
                  File(480, {Track({{0, kTempo}, {1, kTempo}, {2, kTempo}})}), Tempos(2),
                  smf::PassedLimit::kTempos},
        LimitCase{"TemposOverSpreadOverTracks",
                  File(480, {Track({{0, kTempo}, {1, kTempo}}), Track({{2, kTempo}})}), Tempos(2),
                  smf::PassedLimit::kTempos},
        LimitCase{"TemposAtTheLimitOverTracks",
                  File(480, {Track({{0, kTempo}}), Track({{2, kTempo}})}), Tempos(2),
                  smf::PassedLimit::kNone},
        LimitCase{"TracksOverTheHeaderAnnouncesBeforeAnyIsRead", Header(1, 3, 480) + Track({}),
                  Tracks(2), smf::PassedLimit::kTracks},
        LimitCase{"TracksAtTheLimit", File(480, {Track({}), Track({})}), Tracks(2),
                  smf::PassedLimit::kNone},
        LimitCase{"NoteOnsOverInOneTrack",
                  File(480, {Track({{0, NoteOn(60)}, {1, NoteOn(62)}, {2, NoteOn(64)}})}),
                  TrackNoteOns(2), smf::PassedLimit::kTrackNoteOns},
        LimitCase{"NoteOnsCountByTrack",
                  File(480, {Track({{0, NoteOn(60)}, {1, NoteOn(62)}, {2, NoteOff(62)}}),
                             Track({{0, NoteOn(60)}, {1, NoteOn(62)}})}),
                  TrackNoteOns(2), smf::PassedLimit::kNone},
        LimitCase{"EventsOverStopBeforeTheRestIsRead", kEventsBeforeACutTrack, Events(3),
                  smf::PassedLimit::kEvents},
        LimitCase{"EventsCountSysexAndTheEnd", File(480, {Track({{0, Bytes({0xF0, 1, 0xF7})}})}),
                  Events(1), smf::PassedLimit::kEvents},
        LimitCase{"EventsOverSpreadOverTracks",
                  File(480, {Track({{0, kProgramChange}}), Track({{0, kProgramChange}})}),
                  Events(3), smf::PassedLimit::kEvents},
        LimitCase{"EventsAtTheLimitOverTracks",
                  File(480, {Track({{0, kProgramChange}}), Track({{0, kProgramChange}})}),
                  Events(4), smf::PassedLimit::kNone}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cantiva
