/*
 * Checks the patterns of a track, sung and audio, together with the ids that tie them to the
 * engine. The tests build a pattern, change it through its setters and note list, and read back
 * the contents and the two flags, dirty and size_changed, which record what was touched. Others
 * fix how notes are found by tick, how the curves follow the length, where the model ids come from
 * and what a clone shares. Several tests clear a flag first, because a new pattern starts with
 * both set.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <sstream>

#include "log_capture.h"
#include "song_builder.h"
#include "util/scoped_instance_override.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/singer_center.h"

namespace cantiva {
namespace {

using test::NoteFields;

// The notes are added in the order given, without sorting, so tests can set up a list that is out
// of order.
std::shared_ptr<SingPattern> PatternWithNotes(const QList<NoteFields>& notes) {
  auto pattern = std::make_shared<SingPattern>(0, 1920);
  for (const NoteFields& fields : notes) pattern->AddNote(test::MakeNote(fields));
  return pattern;
}

TEST(PatternTest, UnnamedPatternIsCalledUntitled) {
  SingPattern pattern(0, 100);
  EXPECT_EQ(pattern.name(), QStringLiteral("未命名"));
  pattern.set_name("副歌");
  EXPECT_EQ(pattern.name(), QStringLiteral("副歌"));
}

TEST(PatternTest, NewPatternIsDirtyAndUnplaced) {
  SingPattern pattern(10, 100);
  EXPECT_TRUE(pattern.dirty());
  EXPECT_TRUE(pattern.size_changed());
  // The type number tells the kinds apart: 1 is a sung pattern, and the audio pattern at the end
  // of these tests has 0.
  EXPECT_EQ(pattern.type(), 1);
  EXPECT_EQ(pattern.play_pos(), 0);
  EXPECT_EQ(pattern.play_dur(), 100);
  // The pattern does not fill in its own id. It stays at the defaults, with -1 for both engine
  // ids, until someone places it.
  EXPECT_EQ(pattern.pattern_id(), PatternID());
  EXPECT_EQ(pattern.pattern_id().pattern_ptr_id, 0);
  EXPECT_EQ(pattern.pattern_id().track_id.track_ptr_id, 0);
  EXPECT_EQ(pattern.pattern_id().audio_track_id, -1);
  EXPECT_EQ(pattern.pattern_id().audio_pattern_id, -1);
  // One value per tick with both ends included, so 100 ticks need 101 values.
  EXPECT_EQ(pattern.curves()->Size(), 101);
}

// Moving the real position marks a changed size but not the dirty flag, whereas the play position
// and play length set dirty. Both flags are cleared first, so that each check sees its own setter.
TEST(PatternTest, GeometrySettersMarkWhatChanged) {
  SingPattern pattern(0, 100);
  pattern.set_dirty(false);
  pattern.set_size_changed(false);
  pattern.set_real_pos(5);
  EXPECT_TRUE(pattern.size_changed());
  EXPECT_FALSE(pattern.dirty());
  pattern.set_play_pos(3);
  EXPECT_TRUE(pattern.dirty());
  pattern.set_dirty(false);
  pattern.set_play_dur(50);
  EXPECT_TRUE(pattern.dirty());
  EXPECT_EQ(pattern.play_dur(), 50);
}

// Ordering looks at the pattern's pointer id alone, while equality also compares the track. Two
// ids can thus be unequal and still be the same key in a QMap, so an entry is found even after its
// pattern moved to another track.
TEST(PatternIdTest, OrderUsesThePatternIdentityAlone) {
  PatternID five(5);
  PatternID seven(7);
  five.track_id.track_ptr_id = 99;
  EXPECT_TRUE(five < seven);
  EXPECT_FALSE(seven < five);

  PatternID a(5);
  PatternID b(5);
  b.track_id.track_ptr_id = 1;
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_NE(a, b);

  QMap<PatternID, int> by_pattern;
  by_pattern.insert(b, 1);
  // The key was stored with track 1 and is found with a track id left at its default.
  EXPECT_TRUE(by_pattern.contains(PatternID(5)));
}

// The engine's track id is left out of the comparison, but its pattern id is not. An id taken
// before the engine gave the pattern a number no longer equals the later one.
TEST(PatternIdTest, EqualityIgnoresTheEngineTrackId) {
  PatternID a(5);
  PatternID b(5);
  b.audio_track_id = 3;
  EXPECT_EQ(a, b);
  b.audio_pattern_id = 4;
  EXPECT_NE(a, b);
}

TEST(PatternIdTest, StreamFormAndConstructionLog) {
  test::LogCapture log;
  PatternID id(12);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "PatternID, pattern_ptr_id 12"));
  id.track_id.track_ptr_id = 3;
  id.audio_track_id = 4;
  id.audio_pattern_id = 5;
  std::ostringstream out;
  out << id;
  // The two halves are written without a separator, so "12" is directly followed by "Audio".
  EXPECT_EQ(out.str(), "Track id 3, pattern id 12Audio track id 4, audio pattern id 5");
}

// Both ends of a note belong to it. Tick 480 is the end of the first note and the start of the
// second, and the first in the list wins. Tick 961 lies one past the end of the last note at 960.
TEST(SingPatternTest, NoteAtTickIsInclusiveAndListOrdered) {
  const auto pattern = PatternWithNotes({{0, 480}, {480, 480}});
  EXPECT_EQ(pattern->NoteAtTick(480), pattern->GetNote(0));
  EXPECT_EQ(pattern->NoteAtTick(961), nullptr);
}

// The note covers 520 to 620. A margin of 30 widens it to 490 at the left, which takes in tick
// 500; with 10 it starts at 510 and misses it.
TEST(SingPatternTest, NoteAtTickWithMarginWidensBothSides) {
  const auto pattern = PatternWithNotes({{520, 100}});
  EXPECT_EQ(pattern->NoteAtTickWithMargin(500, 30), pattern->GetNote(0));
  EXPECT_EQ(pattern->NoteAtTickWithMargin(500, 10), nullptr);
}

// Removing a note that is not in the list still marks the pattern dirty, though the count stays at
// 1. Lookups by a bad index or for an unknown note give null or -1, so callers need no range check
// of their own.
TEST(SingPatternTest, NoteListEditsSetDirty) {
  const auto pattern = PatternWithNotes({{0, 100}});
  const auto stranger = test::MakeNote({});
  pattern->set_dirty(false);
  pattern->RemoveNote(stranger);
  EXPECT_TRUE(pattern->dirty());
  EXPECT_EQ(pattern->NoteCount(), 1);
  EXPECT_EQ(pattern->NoteIndex(stranger), -1);
  EXPECT_FALSE(pattern->ContainNote(stranger));

  pattern->set_dirty(false);
  pattern->InsertNote(0, stranger);
  EXPECT_TRUE(pattern->dirty());
  EXPECT_EQ(pattern->NoteIndex(stranger), 0);
  EXPECT_EQ(pattern->RemoveNote(0), stranger);
  EXPECT_EQ(pattern->RemoveNote(5), nullptr);
  EXPECT_EQ(pattern->GetNote(-1), nullptr);
}

// The notes are named by raw pointer, and the pointer of a note that is not in the list is
// ignored.
TEST(SingPatternTest, RemoveNotesTakesTheNamedNotesAndKeepsTheOthersInOrder) {
  const auto pattern = PatternWithNotes({{0, 10}, {100, 10}, {200, 10}, {300, 10}, {400, 10}});
  const auto stranger = test::MakeNote({});
  pattern->set_dirty(false);
  pattern->RemoveNotes({pattern->GetNote(1).get(), pattern->GetNote(3).get(), stranger.get()});
  EXPECT_TRUE(pattern->dirty());
  ASSERT_EQ(pattern->NoteCount(), 3);
  EXPECT_EQ(pattern->GetNote(0)->pos(), 0);
  EXPECT_EQ(pattern->GetNote(1)->pos(), 200);
  EXPECT_EQ(pattern->GetNote(2)->pos(), 400);
}

TEST(SingPatternTest, SortNotesOrdersByPosition) {
  const auto pattern = PatternWithNotes({{900, 10}, {0, 10}, {450, 10}});
  pattern->SortNotes();
  EXPECT_EQ(pattern->GetNote(0)->pos(), 0);
  EXPECT_EQ(pattern->GetNote(1)->pos(), 450);
  EXPECT_EQ(pattern->GetNote(2)->pos(), 900);
}

// The flag asks for a space after a lyric in Latin letters, so that words do not run together;
// Chinese lyrics get none. The first argument is the index of the note to start from, and one past
// the last note gives an empty string.
TEST(SingPatternTest, GetLyricsSpacesAfterLatinLyrics) {
  const auto pattern = PatternWithNotes({{0, 1, 60, "你"}, {1, 1, 60, "love"}, {2, 1, 60, "好"}});
  EXPECT_EQ(pattern->GetLyrics(0, true), QStringLiteral("你love 好"));
  EXPECT_EQ(pattern->GetLyrics(0, false), QStringLiteral("你love好"));
  EXPECT_EQ(pattern->GetLyrics(1, false), QStringLiteral("love好"));
  EXPECT_EQ(pattern->GetLyrics(3, true), QString());
}

// Growing through the pattern pads with -1, unlike Resize of the bare container, which pads with
// 0. From 100 to 150 ticks the first 101 values stay and 50 unedited ones follow.
TEST(SingPatternTest, GrowingPadsCurvesWithUneditedValues) {
  SingPattern pattern(0, 100);
  for (int type = 0; type < kCurveTypeCount; ++type) pattern.curves()->Curve(type).fill(0.5f);
  pattern.set_size_changed(false);
  pattern.set_real_dur(150);
  EXPECT_TRUE(pattern.size_changed());
  for (int type = 0; type < kCurveTypeCount; ++type) {
    const QList<float>& curve = pattern.curves()->Curve(type);
    ASSERT_EQ(curve.size(), 151);
    EXPECT_EQ(curve.mid(0, 101), QList<float>(101, 0.5f));
    EXPECT_EQ(curve.mid(101), QList<float>(50, -1.0f));
  }
  // Shrinking cuts the tail and keeps the rest, leaving 51 values for 50 ticks.
  pattern.set_real_dur(50);
  EXPECT_EQ(pattern.GetCurve(CurveType::kVolume), QList<float>(51, 0.5f));
}

TEST(SingPatternTest, SetRealDurLogsTheNewLength) {
  SingPattern pattern(0, 100);
  test::LogCapture log;
  pattern.set_real_dur(200);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "set_real_dur, dur 200"));
}

TEST(SingPatternTest, FragmentInfoMap) {
  SingPattern pattern(0, 100);
  pattern.PushFragmentInfo(7, 0.5, 1.5, false);
  // Pushing the same key again replaces the entry, so the start time read back is 0.25 and the map
  // still has one entry.
  pattern.PushFragmentInfo(7, 0.25, 1.25, false);
  // Marking an unknown key as done must not create an entry for it; the size check below would
  // then find two.
  pattern.SetFragmentInfoSuccess(9);
  ASSERT_EQ(pattern.GetFragmentsInfo().size(), 1);
  EXPECT_EQ(pattern.GetFragmentsInfo().value(7).start_time, 0.25);
  EXPECT_FALSE(pattern.GetFragmentsInfo().value(7).success);
  pattern.SetFragmentInfoSuccess(7);
  EXPECT_TRUE(pattern.GetFragmentsInfo().value(7).success);
  test::LogCapture log;
  pattern.PrintFI();
  EXPECT_TRUE(log.QtContains(QStringLiteral("Fra信息：")));
  pattern.ResetFragmentsInfo();
  EXPECT_TRUE(pattern.GetFragmentsInfo().isEmpty());
}

TEST(SingPatternTest, PowerModelIdIsAlwaysEmpty) {
  SingPattern pattern(0, 100);
  pattern.set_singer_id("any-singer");
  EXPECT_TRUE(pattern.ServerPowerID().isEmpty());
  // Without a catalogue entry the lookups fall back to the singer id itself.
  EXPECT_EQ(pattern.ServerPhoneID(), QByteArray("any-singer"));
}

TEST(SingPatternTest, ModelIdsComeFromTheSingerCatalogue) {
  SingerCenter catalogue;
  // Puts a local catalogue in place of the shared one for this test. It is declared after the
  // catalogue, so the override ends before the catalogue is destroyed.
  ScopedInstanceOverride<SingerCenter> scoped(&catalogue);
  auto singer = std::make_shared<AISinger>();
  singer->setHashId("s1");
  singer->setFont("base");
  singer->setFontWave("wave");
  singer->setFontPower("power");
  // Two styles are added and the second one is chosen below, so a lookup that simply took the
  // first would be noticed.
  for (const char* style_id : {"pop", "opera"}) {
    auto style = std::make_shared<SingingMethod>();
    style->setId(style_id);
    singer->addSingMethod(style);
  }
  catalogue.AddSinger(singer);

  SingPattern pattern(0, 100);
  pattern.set_singer_id("s1");
  pattern.set_sing_method_id("opera");
  // Phone and energy ids both come from the singer's base font, the wave id has a font of its own,
  // and the pitch id is the id of the chosen singing method.
  EXPECT_EQ(pattern.ServerPhoneID(), QByteArray("base"));
  EXPECT_EQ(pattern.ServerEnergyID(), QByteArray("base"));
  EXPECT_EQ(pattern.ServerWaveID(), QByteArray("wave"));
  EXPECT_EQ(pattern.ServerPitchID(), QByteArray("opera"));
  // The singer's own power model is never consulted.
  EXPECT_TRUE(pattern.ServerPowerID().isEmpty());
}

// The view port starts at -1, which tells that no view was stored yet. Its four arguments are left
// tick, right tick, low key and high key.
TEST(SingPatternTest, ViewPortAndSingerSetters) {
  SingPattern pattern(0, 100);
  EXPECT_EQ(pattern.view_port().left_tick, -1);
  EXPECT_EQ(pattern.view_port().high_key, -1.0);
  pattern.set_view_port(1, 2, 3.5, 4.5);
  EXPECT_EQ(pattern.view_port().right_tick, 2);
  EXPECT_EQ(pattern.view_port().low_key, 3.5);
  pattern.set_dirty(false);
  pattern.set_singer_id("s");
  EXPECT_TRUE(pattern.dirty());
  EXPECT_EQ(pattern.rap_type(), -1);
}

TEST(SingPatternTest, DumpLogsRangesAndNotes) {
  // The real range and the play range get different numbers, so a dump that mixed them up would
  // not match.
  SingPattern pattern("p", 10, 100, 5, 90);
  pattern.AddNote(test::MakeNote({0, 480, 62, "好"}));
  test::LogCapture log;
  pattern.Dump();
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Real range (10, 100)"));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Play range (5, 90)"));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "好, pos 0, dur 480 pitch: 62 py: la"));
}

// The clone keeps the pattern's and the notes' ids but has its own note objects and curve values.
// It also takes over the flags as they are, which is why size_changed is cleared first: a freshly
// built pattern would have it set.
TEST(SingPatternTest, CloneIsDeepAndKeepsIdentities) {
  auto pattern = PatternWithNotes({{0, 480}});
  pattern->GetCurve(CurveType::kPitch)[3] = 60.0f;
  pattern->pattern_id().pattern_ptr_id = pattern->id();
  pattern->set_size_changed(false);
  const auto copy = std::static_pointer_cast<SingPattern>(pattern->Clone());
  EXPECT_EQ(copy->id(), pattern->id());
  EXPECT_EQ(copy->pattern_id(), pattern->pattern_id());
  EXPECT_FALSE(copy->size_changed());
  EXPECT_EQ(copy->GetNote(0)->id(), pattern->GetNote(0)->id());
  EXPECT_NE(copy->GetNote(0), pattern->GetNote(0));
  // Written after cloning, so curve storage still shared between the two would show up as 70 in
  // the original.
  copy->GetCurve(CurveType::kPitch)[3] = 70.0f;
  EXPECT_EQ(pattern->GetCurve(CurveType::kPitch)[3], 60.0f);
}

TEST(AudioPatternTest, ConstructionAndWaveform) {
  AudioPattern pattern("/music/a.wav", "伴奏", 0, 960, 10, 900);
  EXPECT_EQ(pattern.type(), 0);
  EXPECT_EQ(pattern.file_path(), QStringLiteral("/music/a.wav"));
  EXPECT_EQ(pattern.name(), QStringLiteral("伴奏"));
  EXPECT_EQ(pattern.play_pos(), 10);
  QList<QList<float>> channels{{0.1f, 0.2f}, {0.3f, 0.4f}};
  // The setter takes the samples over by move, which spares copying a long waveform and leaves the
  // caller's list empty. The channel count is the number of inner lists.
  pattern.set_waveform(std::move(channels));
  EXPECT_TRUE(channels.isEmpty());
  EXPECT_EQ(pattern.channels(), 2);
  EXPECT_EQ(pattern.waveform_ref()[1][0], 0.3f);
  // Clone returns the base type, so the result is cast back before the audio fields can be
  // compared.
  const auto copy = std::static_pointer_cast<AudioPattern>(pattern.Clone());
  EXPECT_EQ(copy->waveform(), pattern.waveform());
  EXPECT_EQ(copy->file_path(), pattern.file_path());
  EXPECT_EQ(copy->name(), pattern.name());
}

}  // namespace
}  // namespace cantiva
