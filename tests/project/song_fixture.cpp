/*
 * Supplies both ends of a project-file round trip: a populated song to save, and a comparison that
 * walks from the work down through tracks and patterns to single notes. A mismatch of type or list
 * size ends the comparison at that level, while other differences are recorded and the walk goes
 * on. A second group of helpers builds protobuf messages, starting from a minimal model to which
 * tracks are appended, and writes them to disk as bytes.
 */
#include "song_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"

namespace cantiva::test {

namespace {

std::shared_ptr<Note> MakeNote(int pos, int dur, int pitch, const QString& lyric,
                               const QString& pronouncing) {
  auto note = std::make_shared<Note>(pos, dur, pitch);
  note->set_lyric(lyric);
  note->set_pronouncing(pronouncing);
  return note;
}

// Notes and curves are laid out from the pattern's own start, whatever |real_pos| is. |real_dur|
// must be at least 1440 to hold the last note, which runs from 720 to 1440. The play window is cut
// by 60 ticks at both ends: 1920 ticks give 60 and 1800.
std::shared_ptr<SingPattern> MakeSingPattern(const QString& name, int real_pos, int real_dur,
                                             int rap_type) {
  auto pattern = std::make_shared<SingPattern>(name, real_pos, real_dur, 60, real_dur - 120);
  pattern->set_rap_type(rap_type);
  pattern->set_sing_method_id(QStringLiteral("method-") + name);
  auto first = MakeNote(0, 480, 60, QStringLiteral("你"), QStringLiteral("ni"));
  first->set_user_consonant_len(35);
  first->set_user_sp_len(-40);
  first->set_tone(3);
  first->set_left_pitch(61.5f);
  first->set_right_pitch(59.25f);
  pattern->AddNote(first);
  pattern->AddNote(MakeNote(480, 240, 64, QStringLiteral("好"), QStringLiteral("hao")));
  pattern->AddNote(MakeNote(720, 720, 67, QStringLiteral("-"), QStringLiteral("-")));
  // Pitch gets three separate edits with untouched ticks between them: a slope from 60.1 at 10 to
  // 62.0 at 200, a flat run, and a lone value at index |real_dur|, right at the pattern's end.
  for (int i = 10; i <= 200; ++i) pattern->SetCurveValue(CurveType::kPitch, i, 60.0f + i / 100.0f);
  for (int i = 400; i <= 410; ++i) pattern->SetCurveValue(CurveType::kPitch, i, 72.5f);
  pattern->SetCurveValue(CurveType::kPitch, real_dur, 65.0f);
  for (int i = 0; i <= 50; ++i) pattern->SetCurveValue(CurveType::kPower, i, i / 50.0f);
  // Zero is an edited value here, not an absent one, so a round trip that took it for unedited
  // would fail the curve comparison.
  for (int i = 300; i <= 320; ++i) pattern->SetCurveValue(CurveType::kPower, i, 0.0f);
  for (int i = 100; i <= 900; ++i) pattern->SetCurveValue(CurveType::kVolume, i, i / 450.0f);
  return pattern;
}

// Calls |compare_entry| with each index once the sizes match. The ASSERT returns from this helper
// alone, so on a size mismatch no entry is read out of range, and the caller still goes on to its
// next checks.
template <typename Value>
void ExpectListsEqual(int expected_size, int actual_size, const char* what,
                      const Value& compare_entry) {
  ASSERT_EQ(expected_size, actual_size) << what;
  for (int i = 0; i < expected_size; ++i) compare_entry(i);
}

// Floats are compared exactly here, as in the other comparisons, so a pitch such as 59.25 must
// come back as the very same value.
void ExpectSameNote(const Note& expected, const Note& actual) {
  EXPECT_EQ(expected.pos(), actual.pos());
  EXPECT_EQ(expected.dur(), actual.dur());
  EXPECT_EQ(expected.pitch(), actual.pitch());
  EXPECT_EQ(expected.lyric(), actual.lyric());
  EXPECT_EQ(expected.pronouncing(), actual.pronouncing());
  EXPECT_EQ(expected.user_consonant_len(), actual.user_consonant_len());
  EXPECT_EQ(expected.user_sp_len(), actual.user_sp_len());
  EXPECT_EQ(expected.tone(), actual.tone());
  EXPECT_EQ(expected.left_pitch(), actual.left_pitch());
  EXPECT_EQ(expected.right_pitch(), actual.right_pitch());
}

void ExpectSamePattern(const Pattern& expected, const Pattern& actual) {
  // Has to come first and be fatal: the static_casts below pick the concrete class from |expected|
  // alone and would be invalid if |actual| were of another type. ExpectSameTrack starts the same
  // way.
  ASSERT_EQ(expected.type(), actual.type());
  EXPECT_EQ(expected.name(), actual.name());
  EXPECT_EQ(expected.real_pos(), actual.real_pos());
  EXPECT_EQ(expected.real_dur(), actual.real_dur());
  EXPECT_EQ(expected.play_pos(), actual.play_pos());
  EXPECT_EQ(expected.play_dur(), actual.play_dur());
  EXPECT_EQ(expected.mute(), actual.mute());
  if (expected.type() == static_cast<int>(PatternType::kAudio)) {
    const auto& a = static_cast<const AudioPattern&>(expected);
    const auto& b = static_cast<const AudioPattern&>(actual);
    EXPECT_EQ(a.file_path(), b.file_path());
    EXPECT_EQ(a.pitch(), b.pitch());
    return;
  }
  const auto& a = static_cast<const SingPattern&>(expected);
  const auto& b = static_cast<const SingPattern&>(actual);
  EXPECT_EQ(a.singer_id(), b.singer_id());
  EXPECT_EQ(a.rap_type(), b.rap_type());
  EXPECT_EQ(a.sing_method_id(), b.sing_method_id());
  ExpectListsEqual(a.NoteCount(), b.NoteCount(), "notes",
                   [&](int i) { ExpectSameNote(*a.GetNote(i), *b.GetNote(i)); });
  // Whole lists are compared, so length and unedited ticks count as well as the edited values.
  for (const CurveType type : {CurveType::kPitch, CurveType::kPower, CurveType::kVolume}) {
    EXPECT_EQ(a.GetCurve(type), b.GetCurve(type)) << "curve " << static_cast<int>(type);
  }
}

void ExpectSameTrack(const Track& expected, const Track& actual) {
  ASSERT_EQ(expected.type(), actual.type());
  EXPECT_EQ(expected.track_type(), actual.track_type());
  EXPECT_EQ(expected.name(), actual.name());
  EXPECT_EQ(expected.volume(), actual.volume());
  EXPECT_EQ(expected.pan(), actual.pan());
  EXPECT_EQ(expected.mute(), actual.mute());
  EXPECT_EQ(expected.solo(), actual.solo());
  EXPECT_EQ(expected.color(), actual.color());
  if (expected.type() == static_cast<int>(TrackType::kSing)) {
    const auto& a = static_cast<const SingTrack&>(expected);
    const auto& b = static_cast<const SingTrack&>(actual);
    EXPECT_EQ(a.singer_id(), b.singer_id());
    EXPECT_EQ(a.reverb_is_open(), b.reverb_is_open());
    EXPECT_EQ(a.reverb_type(), b.reverb_type());
    EXPECT_EQ(a.reverb_db(), b.reverb_db());
    EXPECT_EQ(a.is_rap_track(), b.is_rap_track());
  }
  // Reached by singing and audio tracks alike, since both hold patterns; order matters, as entries
  // are paired by index.
  const auto& a = static_cast<const PatternTrack&>(expected);
  const auto& b = static_cast<const PatternTrack&>(actual);
  ExpectListsEqual(a.PatternCount(), b.PatternCount(), "patterns",
                   [&](int i) { ExpectSamePattern(*a.GetPattern(i), *b.GetPattern(i)); });
}

}  // namespace

std::shared_ptr<Work> MakeFullSong(const QString& audio_file) {
  auto work = std::make_shared<Work>();
  work->set_duration(23040);
  work->master().set_volume(0.85f);
  work->set_piano_cells(16);
  work->set_loop_start(960);
  work->set_loop_end(7680);
  work->set_is_loop(true);
  work->set_is_adsorb(false);
  work->set_triplets(true);
  work->set_is_last_play(true);
  // Tempos are given here in BPM, while the stored message counts hundredths (12000 for 120), so
  // 120.5 checks that the fraction is kept.
  work->AddTempo(0, 120.5f);
  work->AddTempo(3840, 90.0f);
  work->AddTempo(11520, 400.0f);
  // The first argument for beats and tones is a bar index, for tempos and marks a tick: the 6/8
  // starts at bar 4, the second mark at tick 5760.
  work->AddBeat(0, 4, 4);
  work->AddBeat(4, 6, 8);
  work->AddTone(0, QStringLiteral("D大调"));
  work->AddTone(8, QStringLiteral("-"));
  work->AddMark(0, QStringLiteral("前奏"));
  work->AddMark(5760, QStringLiteral("副歌"));

  auto singing = std::make_shared<SingTrack>(QStringLiteral("#EC8E59"), QStringLiteral("singer-a"));
  singing->set_name(QStringLiteral("主唱"));
  singing->set_volume(0.9f);
  singing->set_pan(-0.25f);
  singing->set_mute(true);
  singing->set_reverb_open(true);
  singing->set_reverb_type(3);
  singing->set_reverb_db(-12.5f);
  singing->AddPattern(MakeSingPattern(QStringLiteral("verse"), 0, 1920, -1));
  singing->AddPattern(MakeSingPattern(QStringLiteral("chorus"), 5760, 2400, -1));
  work->AddTrack(singing);

  auto rap = std::make_shared<SingTrack>(QStringLiteral("#50FA7B"), QStringLiteral("singer-b"));
  rap->set_name(QStringLiteral("rap"));
  // Solo is set here and mute on the track above, so swapping the two flags would show up in the
  // comparison.
  rap->set_solo(true);
  rap->set_rap_track(true);
  auto rap_pattern = MakeSingPattern(QStringLiteral("rap"), 1920, 1920, 3);
  rap_pattern->set_mute(true);
  rap->AddPattern(rap_pattern);
  work->AddTrack(rap);

  auto audio = std::make_shared<AudioTrack>();
  audio->set_name(QStringLiteral("伴奏"));
  audio->set_volume(0.5f);
  auto clip =
      std::make_shared<AudioPattern>(audio_file, QStringLiteral("bgm"), 480, 9600, 240, 9000);
  clip->set_pitch(-2.5f);
  clip->set_mute(true);
  audio->AddPattern(clip);
  work->AddTrack(audio);
  return work;
}

void ExpectSameSong(const Work& expected, const Work& actual) {
  EXPECT_EQ(expected.duration(), actual.duration());
  EXPECT_EQ(expected.master().volume(), actual.master().volume());
  EXPECT_EQ(expected.piano_cells(), actual.piano_cells());
  EXPECT_EQ(expected.loop_start(), actual.loop_start());
  EXPECT_EQ(expected.loop_end(), actual.loop_end());
  EXPECT_EQ(expected.is_loop_open(), actual.is_loop_open());
  EXPECT_EQ(expected.is_adsorb(), actual.is_adsorb());
  EXPECT_EQ(expected.is_triplets(), actual.is_triplets());
  EXPECT_EQ(expected.is_last_play(), actual.is_last_play());
  ExpectListsEqual(expected.TempoSize(), actual.TempoSize(), "tempos", [&](int i) {
    EXPECT_EQ(expected.GetTempoByIndex(i)->pos(), actual.GetTempoByIndex(i)->pos());
    EXPECT_EQ(expected.GetTempoByIndex(i)->tempo(), actual.GetTempoByIndex(i)->tempo());
    // AddTempo is given no time, so this checks a value that is derived and not one the fixture
    // set.
    EXPECT_EQ(expected.GetTempoByIndex(i)->time(), actual.GetTempoByIndex(i)->time());
  });
  ExpectListsEqual(expected.BeatSize(), actual.BeatSize(), "beats", [&](int i) {
    EXPECT_EQ(expected.GetBeatByIndex(i)->bar_index(), actual.GetBeatByIndex(i)->bar_index());
    EXPECT_EQ(expected.GetBeatByIndex(i)->x(), actual.GetBeatByIndex(i)->x());
    EXPECT_EQ(expected.GetBeatByIndex(i)->y(), actual.GetBeatByIndex(i)->y());
  });
  ExpectListsEqual(expected.ToneSize(), actual.ToneSize(), "tones", [&](int i) {
    EXPECT_EQ(expected.GetToneByIndex(i)->bar_index(), actual.GetToneByIndex(i)->bar_index());
    EXPECT_EQ(expected.GetToneByIndex(i)->tone(), actual.GetToneByIndex(i)->tone());
  });
  ExpectListsEqual(expected.MarkSize(), actual.MarkSize(), "marks", [&](int i) {
    EXPECT_EQ(expected.GetMarkByIndex(i)->pos(), actual.GetMarkByIndex(i)->pos());
    EXPECT_EQ(expected.GetMarkByIndex(i)->mark(), actual.GetMarkByIndex(i)->mark());
  });
  ExpectListsEqual(expected.TrackSize(), actual.TrackSize(), "tracks", [&](int i) {
    ExpectSameTrack(*expected.GetTrackByIndex(i), *actual.GetTrackByIndex(i));
  });
}

proto::AppModel MinimalModel() {
  proto::AppModel model;
  model.set_version("3.0.3");
  model.add_tempo_list()->set_tempo(12000);
  return model;
}

proto::SingingPattern PatternMessage(int real_pos, int real_dur) {
  proto::SingingPattern pattern;
  pattern.set_name("p");
  pattern.set_real_pos(real_pos);
  pattern.set_real_dur(real_dur);
  pattern.set_play_dur(real_dur);
  return pattern;
}

// The pattern is copied, and PackFrom serializes the track at once, so the track has to be
// complete before that call and later changes to |pattern| do not reach |model|.
void AddSingTrack(proto::AppModel* model, const proto::SingingPattern& pattern, bool rap_track) {
  proto::SingingTrack track;
  track.set_is_rap_track(rap_track);
  *track.add_pattern_list() = pattern;
  model->add_track_list()->PackFrom(track);
}

bool WriteModel(const proto::AppModel& model, const QString& path) {
  const std::string bytes = model.SerializeAsString();
  // The size is passed explicitly because serialized data can contain zero bytes, at which a plain
  // C string would end.
  return WriteBytes(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// An empty result means either an empty file or one that could not be opened.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Old content is replaced. A short write counts as failure, as does the -1 that QFile::write
// returns on error.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Returns null when |work| has no singing pattern. The cast does no check at run time and relies
// on the list holding singing patterns.
std::shared_ptr<SingPattern> FirstSingPattern(Work& work) {
  const auto patterns = work.GetAllSingPattern();
  return patterns.isEmpty() ? nullptr : std::static_pointer_cast<SingPattern>(patterns.first());
}

}  // namespace cantiva::test
