/*
 * Checks the writing side of an open song: an edit made through SongEdits changes the model, takes
 * the engine along, marks the work unsaved and emits one Changed signal that says what was
 * touched. Most tests build tracks and patterns directly in the work, open it, and only then
 * attach a spy, so the setup is not counted. Edits accept const handles as readers hold them and
 * ignore objects that are not part of the song. A Gesture merges several writes into one signal, a
 * Preview also keeps the saved state, and values that do not come from the user are written
 * silently.
 */
#include "view/edit/session/song_edits.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>

#include "bridge_fixture.h"
#include "song_builder.h"
#include "view/edit/session/song_opening.h"

namespace cantiva::test {
namespace {

using What = SongChange::What;

class SongEditsTest : public BridgeTest {
 protected:
  // The engine has to exist before a test opens its song into it.
  SongEditsTest() { bridge_.CreateAudioSdk(); }

  // Called once a test has built its tracks and patterns, so that the engine holds them when the
  // edits begin.
  void OpenCurrentWork() {
    SongOpening::instance()->Open();
    Respond(3);
  }
  SongEdits& edits() { return session_.edits(); }

  // Asks the engine, not the model, where the pattern lies, in seconds, so a test can tell whether
  // an edit got that far.
  static std::pair<double, double> SingRange(const Pattern& pattern) {
    double start = 0, end = 0;
    EXPECT_TRUE(ContextBridge::getAISingerPatternRealRange(
        pattern.pattern_id().audio_track_id, pattern.pattern_id().audio_pattern_id, start, end));
    return {start, end};
  }
  // The engine keeps audio clips apart from sung patterns and has a separate lookup for them.
  static std::pair<double, double> ClipRange(const Pattern& pattern) {
    double start = 0, end = 0;
    EXPECT_TRUE(ContextBridge::getRawAudioPatternRealRange(
        pattern.pattern_id().audio_track_id, pattern.pattern_id().audio_pattern_id, start, end));
    return {start, end};
  }
};

TEST_F(SongEditsTest, ATempoEditRetimesTheSongAndTheEngineInOneChange) {
  const auto singing = AddSingTrack(work());
  // 40 ticks last 0.042 s at 120 BPM (too short to sing) and 0.083 s at 60 BPM.
  const auto sung = AddSingPattern(*singing, 0, 1920, {{0, 40, 60}});
  const auto clips = AddAudioTrack(work());
  const auto clip = AddAudioPattern(*clips, 960, 960, QString::fromStdString(MakeToneWav("a.wav")));
  OpenCurrentWork();
  ASSERT_FALSE(sung->GetNote(0)->is_valid());
  // Cleared so that the check below sees the effect of the tempo edit alone.
  sung->set_dirty(false);
  QSignalSpy changed(&edits(), &SongEdits::Changed);
  QSignalSpy expand(&bridge_, &AudioBridge::SnModifyPatternToExpand);
  LogCapture log;

  // The list replaces all tempos. With 480 ticks to a beat, a second held 960 ticks at 120 BPM and
  // holds 480 at 60 BPM.
  edits().SetTempos({std::make_shared<Tempo>(0, 60.0f)});

  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<SongChange>().what, What::kTempos);
  ASSERT_EQ(work().TempoSize(), 1);
  EXPECT_FLOAT_EQ(work().GetTempoByIndex(0)->tempo(), 60.0f);
  // An audio clip keeps its seconds and gives up its ticks: it began at 1.0 s and lasted 1.0 s,
  // which is now 480 ticks each. The engine's range therefore stays at 1.0 to 2.0 s.
  EXPECT_EQ(clip->real_pos(), 480);
  EXPECT_EQ(clip->real_dur(), 480);
  EXPECT_DOUBLE_EQ(clip->start_time(), 1.0);
  EXPECT_EQ(ClipRange(*clip), std::make_pair(1.0, 2.0));
  ASSERT_EQ(expand.count(), 1);
  EXPECT_EQ(expand.at(0).at(0).toInt(), 960);
  EXPECT_TRUE(sung->dirty());
  // A sung pattern does the opposite and keeps its ticks: 1920 of them lasted 2.0 s and now last
  // 4.0 s, so it has to be sung again and is dirty.
  EXPECT_EQ(SingRange(*sung), std::make_pair(0.0, 4.0));
  EXPECT_TRUE(sung->GetNote(0)->is_valid());
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "SetSongTempos: [0.000000, 60.000000]"));
  EXPECT_TRUE(session_.unsaved());
  // The edit pushes no undo step of its own; the unsaved mark does not depend on the stack.
  EXPECT_EQ(session_.stack()->count(), 0);
}

TEST_F(SongEditsTest, ASnapSwitchMarksTheWorkUnsavedWithoutAnUndoStep) {
  OpenCurrentWork();
  // Opening alone must leave the work saved, or the last checks would prove nothing.
  ASSERT_FALSE(session_.unsaved());
  QSignalSpy changed(&edits(), &SongEdits::Changed);

  edits().SetSnap(false);

  EXPECT_FALSE(work().is_adsorb());
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<SongChange>().what, What::kSnap);
  EXPECT_TRUE(session_.unsaved());
  EXPECT_EQ(session_.stack()->count(), 0);
}

// Each operation writes its field and reports it once, naming the track or pattern it touched.
TEST_F(SongEditsTest, EveryFieldEditIsReportedOnceWithWhatItTouched) {
  const auto singing = AddSingTrack(work());
  const auto pattern = AddSingPattern(*singing, 960, 1920, {{0, 480, 60}});
  const auto clips = AddAudioTrack(work());
  const auto clip = AddAudioPattern(*clips, 0, 960);
  OpenCurrentWork();
  // The cases run in this order on one song, and some build on earlier ones: reverb is first
  // switched on with type 2, so the later change to type 4 is reported as a new preset and not as
  // a switch.
  const struct {
    const char* name;
    std::function<void()> edit;
    // Reads the field back from the test's own objects, which are those of the song.
    std::function<bool()> written;
    What what;
    // Whether the change lists a track. Pattern edits do as well, since they name the track that
    // holds the pattern.
    bool names_track;
    // Whether the change lists a pattern. The singer is set on a track but written to its
    // patterns, so that case names both.
    bool names_pattern;
  } cases[] = {
      {"volume", [&] { edits().SetTrackVolume(singing, -6.0f); },
       [&] { return singing->volume() == -6.0f; }, What::kTrackVolume, true, false},
      {"pan", [&] { edits().SetTrackPan(clips, 10.0f); }, [&] { return clips->pan() == 10.0f; },
       What::kTrackPan, true, false},
      {"mute", [&] { edits().SetTrackMute(clips, true); }, [&] { return clips->mute(); },
       What::kTrackMute, true, false},
      {"solo", [&] { edits().SetTrackSolo(singing, true); }, [&] { return singing->solo(); },
       What::kTrackSolo, true, false},
      {"reverb switched on", [&] { edits().SetTrackReverb(singing, true, 2, -3.0f); },
       [&] { return singing->reverb_is_open() && singing->reverb_type() == 2; },
       What::kTrackReverbSwitch, true, false},
      {"reverb preset", [&] { edits().SetTrackReverb(singing, true, 4, -3.0f); },
       [&] { return singing->reverb_type() == 4; }, What::kTrackReverb, true, false},
      {"singer", [&] { edits().SetTrackSinger(singing, "s2"); },
       [&] { return pattern->singer_id() == "s2"; }, What::kTrackSinger, true, true},
      {"colour", [&] { edits().SetTrackColor(singing, "#123456"); },
       [&] { return singing->color() == "#123456"; }, What::kTrackColor, true, false},
      {"name", [&] { edits().SetTrackName(singing, "lead"); },
       [&] { return singing->name() == "lead"; }, What::kTrackName, true, false},
      {"geometry", [&] { edits().SetPatternGeometry(pattern, 480, 1920, 0, 1920); },
       [&] { return pattern->real_pos() == 480; }, What::kPatternGeometry, true, true},
      {"pattern name", [&] { edits().SetPatternName(pattern, "verse"); },
       [&] { return pattern->name() == "verse"; }, What::kPatternName, true, true},
      {"pattern mute", [&] { edits().SetPatternMute(clip, true); }, [&] { return clip->mute(); },
       What::kPatternMute, true, true},
      {"clip pitch", [&] { edits().SetClipPitch(clip, 2.0f); },
       [&] { return clip->pitch() == 2.0f; }, What::kPatternPitch, true, true},
      {"rap type", [&] { edits().SetRapType(pattern, 1); },
       [&] { return pattern->rap_type() == 1 && pattern->dirty(); }, What::kPatternRapType, true,
       true},
      {"singing method", [&] { edits().SetSingingMethod(pattern, "m1"); },
       [&] { return pattern->sing_method_id() == "m1" && pattern->dirty(); },
       What::kPatternSingingMethod, true, true},
      {"curve",
       [&] {
         // The values are written from index 10 on, so 62 lands at index 11, where the check
         // looks.
         edits().SetCurveValues(pattern, CurveType::kPitch, 10, {61.0f, 62.0f});
       },
       [&] { return pattern->GetCurve(CurveType::kPitch).at(11) == 62.0f && pattern->dirty(); },
       What::kCurve, true, true},
      {"master", [&] { edits().SetMasterVolume(-20.0f); },
       [&] { return work().master().volume() == -20.0f; }, What::kMasterVolume, false, false},
      {"cells", [&] { edits().SetPianoCells(16); }, [&] { return work().piano_cells() == 16; },
       What::kSnapGrid, false, false},
      {"triplets", [&] { edits().SetTriplets(true); }, [&] { return work().is_triplets(); },
       What::kTriplets, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Saved and not dirty at the start of each pass, so that the flags checked afterwards come
    // from this edit and not from the one before.
    session_.MarkSaved();
    pattern->set_dirty(false);
    QSignalSpy changed(&edits(), &SongEdits::Changed);
    c.edit();
    EXPECT_TRUE(c.written());
    EXPECT_TRUE(session_.unsaved());
    ASSERT_EQ(changed.count(), 1);
    const auto change = changed.at(0).at(0).value<SongChange>();
    EXPECT_EQ(change.what, c.what);
    EXPECT_EQ(!change.tracks.isEmpty(), c.names_track);
    EXPECT_EQ(!change.patterns.isEmpty(), c.names_pattern);
  }
}

TEST_F(SongEditsTest, TrackAndPatternEditsReachTheEngine) {
  const auto first = AddSingTrack(work());
  const auto second = AddAudioTrack(work());
  const auto pattern = AddSingPattern(*first, 0, 1920);
  OpenCurrentWork();
  // Has to exist before the edits, because LastMute reads the engine's mute states from the
  // captured log.
  LogCapture log;

  edits().SetTrackSolo(first, true);
  edits().SetPatternGeometry(pattern, 960, 1920, 0, 1920);

  EXPECT_EQ(LastMute(log, first->audio_track_id()), false);
  // Soloing one track mutes the others in the engine, although nobody set this track's own mute.
  EXPECT_EQ(LastMute(log, second->audio_track_id()), true);
  // At 960 ticks a second, the new position 960 is 1.0 s and the length of 1920 adds 2.0 s.
  EXPECT_EQ(SingRange(*pattern), std::make_pair(1.0, 3.0));
}

TEST_F(SongEditsTest, AReadersTrackOrPatternNamesTheSongsOwnAndAStrangerIsLeftAlone) {
  const auto singing = AddSingTrack(work());
  const auto pattern = AddSingPattern(*singing, 0, 1920);
  OpenCurrentWork();
  // Readers see the song as const. Their handles only name what to change; the write goes to the
  // song's own object.
  const std::shared_ptr<const Work> read = session_.work();
  const std::shared_ptr<const Track> seen_track = read->GetTrack(singing->track_id());
  const std::shared_ptr<const Pattern> seen_pattern = read->GetPattern(pattern->pattern_id());
  // Same content and kind, but no child of the song.
  const auto stranger_track = std::make_shared<SingTrack>();
  const auto stranger_pattern = std::make_shared<SingPattern>(0, 1920);
  QSignalSpy changed(&edits(), &SongEdits::Changed);

  edits().SetTrackName(seen_track, "named");
  edits().SetPatternName(seen_pattern, "named");
  edits().SetTrackName(stranger_track, "stranger");
  edits().SetPatternName(stranger_pattern, "stranger");

  EXPECT_EQ(singing->name(), "named");
  EXPECT_EQ(pattern->name(), "named");
  EXPECT_NE(stranger_track->name(), "stranger");
  EXPECT_NE(stranger_pattern->name(), "stranger");
  // Four calls, two reports: an edit of a stranger is neither written nor signalled.
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(SongEditsTest, ARemovalHandsBackWhatItTookForTheUndoToPutBack) {
  const auto singing = AddSingTrack(work());
  const auto pattern = AddSingPattern(*singing, 0, 1920);
  OpenCurrentWork();
  const std::shared_ptr<const Work> read = session_.work();

  const std::shared_ptr<Pattern> taken_pattern = edits().RemovePattern(
      std::dynamic_pointer_cast<const PatternTrack>(read->GetTrack(singing->track_id())),
      read->GetPattern(pattern->pattern_id()));
  // The object itself comes back, not a copy, so an undo can restore the same pattern with its
  // identity.
  EXPECT_EQ(taken_pattern, pattern);
  EXPECT_TRUE(singing->IsEmpty());
  // The pattern has already left its track, so a second removal finds nothing and returns null.
  EXPECT_EQ(edits().RemovePattern(singing, pattern), nullptr);

  const std::shared_ptr<Track> taken_track = edits().RemoveTrack(read->GetTrackByIndex(0));
  EXPECT_EQ(taken_track, singing);
  // The const work is a live view and not a snapshot, so the removal shows through it.
  EXPECT_EQ(read->TrackSize(), 0);
  EXPECT_EQ(edits().RemoveTrack(singing), nullptr);
}

TEST_F(SongEditsTest, AReadersNoteNamesThePatternsOwnAndAStrangerIsLeftAlone) {
  using Write = std::function<void(SongEdits&, const std::shared_ptr<const SingPattern>&,
                                   const std::shared_ptr<const Note>&)>;
  using Written = std::function<bool(const Note&)>;
  // The vibrato case recognises this object by its freq() of 5. The check also runs before the
  // write, so a new note must already hold a vibrato.
  const auto vibrato = std::make_shared<Vibrato>(0.2f, 0.9f, 5, 1, 0, 0.1f, 1, 0.1f, 1);
  const struct {
    const char* name;
    Write write;
    // Has to be false for a new note and true after the write, so the values in the table differ
    // from what MakeNote gives. The rap control appears once with its pattern and once with null,
    // where the note alone must be enough to find it.
    Written written;
  } kCases[] = {
      {"lyric", [](auto& e, auto& p, auto& n) { e.SetNoteLyric(p, n, "named", "ming"); },
       [](const Note& n) { return n.lyric() == "named"; }},
      {"consonant", [](auto& e, auto& p, auto& n) { e.SetNoteConsonant(p, n, 77); },
       [](const Note& n) { return n.user_consonant_len() == 77; }},
      {"breath", [](auto& e, auto& p, auto& n) { e.SetNoteBreath(p, n, 66); },
       [](const Note& n) { return n.user_sp_len() == 66; }},
      {"tone", [](auto& e, auto& p, auto& n) { e.SetNoteTone(p, n, 4); },
       [](const Note& n) { return n.tone() == 4; }},
      {"rap control", [](auto& e, auto& p, auto& n) { e.SetNoteRapControl(p, n, 0.3f, 0.7f); },
       [](const Note& n) { return n.left_pitch() == 0.3f; }},
      {"rap control without pattern",
       [](auto& e, auto&, auto& n) { e.SetNoteRapControl(nullptr, n, 0.4f, 0.6f); },
       [](const Note& n) { return n.left_pitch() == 0.4f; }},
      {"geometry", [](auto& e, auto& p, auto& n) { e.SetNoteGeometry(p, n, 240, 120, 61); },
       [](const Note& n) { return n.pitch() == 61; }},
      {"vibrato", [&](auto& e, auto&, auto& n) { e.SetNoteVibrato(n, vibrato); },
       [](const Note& n) { return n.vibrato()->freq() == 5; }},
  };
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 0, 1920);
  OpenCurrentWork();
  const auto read = std::dynamic_pointer_cast<const SingPattern>(
      session_.work()->GetPattern(pattern->pattern_id()));
  ASSERT_TRUE(read);
  for (const auto& c : kCases) {
    // A new note for each case, so that a value written earlier cannot satisfy this check. It is
    // added directly to the model before the spy exists and is therefore not counted.
    const auto own = MakeNote({0, 480, 60});
    pattern->AddNote(own);
    // Same values, but no note of the song.
    const auto stranger = MakeNote({0, 480, 60});
    QSignalSpy changed(&edits(), &SongEdits::Changed);

    c.write(edits(), read, stranger);
    // Notes are matched by identity: the stranger equals the song's note in its values, yet
    // neither of the two is written.
    EXPECT_FALSE(c.written(*stranger)) << c.name;
    EXPECT_FALSE(c.written(*own)) << c.name;
    EXPECT_EQ(changed.count(), 0) << c.name;

    // Notes of earlier cases stay in the pattern, so the index is looked up and not assumed.
    c.write(edits(), read, read->GetNote(read->NoteIndex(own)));
    EXPECT_TRUE(c.written(*own)) << c.name;
    EXPECT_EQ(changed.count(), 1) << c.name;
  }
}

TEST_F(SongEditsTest, ANoteRemovalHandsBackTheNoteItTookAndAStrangerTakesNothing) {
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 0, 1920, {{0, 480, 60}, {480, 480, 62}});
  OpenCurrentWork();
  const auto read = std::dynamic_pointer_cast<const SingPattern>(
      session_.work()->GetPattern(pattern->pattern_id()));
  const std::shared_ptr<Note> own = pattern->GetNote(1);
  QSignalSpy changed(&edits(), &SongEdits::Changed);

  // Has the start, length and pitch of the second note but is a different object, so nothing is
  // removed or reported.
  EXPECT_EQ(edits().RemoveNote(read, MakeNote({480, 480, 62})), nullptr);
  EXPECT_EQ(pattern->NoteCount(), 2);
  EXPECT_EQ(changed.count(), 0);

  EXPECT_EQ(edits().RemoveNote(read, read->GetNote(1)), own);
  EXPECT_EQ(pattern->NoteCount(), 1);
  EXPECT_EQ(changed.count(), 1);
}

TEST_F(SongEditsTest, NoteEditsKeepTheNotesSortedAndCheckedAndLengthenThePattern) {
  const auto track = AddSingTrack(work());
  const auto pattern = AddSingPattern(*track, 0, 960, {{480, 480, 60}});
  OpenCurrentWork();
  // Chosen to test two rules at once: it starts before the existing note, and its pitch of 200 is
  // out of range.
  const auto early = MakeNote({0, 240, 200});
  QSignalSpy changed(&edits(), &SongEdits::Changed);

  edits().AddNote(pattern, early);
  // Added last but sorted to the front. A note that fails the check is kept and marked with the
  // reason, not refused.
  EXPECT_EQ(pattern->GetNote(0), early);
  EXPECT_EQ(early->invalid_type(), Note::kPitchOutOfRange);

  // The original note has moved to index 1, behind the early one.
  const auto moved = pattern->GetNote(1);
  edits().SetNoteGeometry(pattern, moved, 1200, 480, 62);
  // The note now ends at 1200 + 480 = 1680, beyond the pattern's 960 ticks, so the pattern grows
  // to hold it.
  EXPECT_EQ(pattern->real_dur(), 1680);
  EXPECT_EQ(moved->pitch(), 62);

  edits().RemoveNote(pattern, early);
  EXPECT_EQ(pattern->NoteCount(), 1);
  ASSERT_EQ(changed.count(), 3);
  // The second of three signals; the addition came before it and the removal after.
  const auto geometry = changed.at(1).at(0).value<SongChange>();
  EXPECT_EQ(geometry.what, What::kNotes);
  EXPECT_EQ(geometry.notes, QList<int64_t>{moved->id()});
  // The range covers where the note was as well as where it is now: from its old start at 480 to
  // its new end at 1680.
  EXPECT_EQ(geometry.start_tick, 480);
  EXPECT_EQ(geometry.end_tick, 1680);
}

TEST_F(SongEditsTest, AKeyEditMovesRapNotesOnRapTracksOnly) {
  const auto rap = AddSingTrack(work());
  rap->set_rap_track(true);
  const auto plain = AddSingTrack(work());
  const auto rapped = AddSingPattern(*rap, 0, 1920, {{0, 480, 60}});
  rapped->set_rap_type(1);
  const auto sung = AddSingPattern(*plain, 0, 1920, {{0, 480, 60}});
  OpenCurrentWork();
  // Compared with itself after the key edit, so the test needs no assumption about this track's
  // value.
  const int plain_pitch = sung->GetNote(0)->rap_pitch();
  rapped->set_dirty(false);

  edits().SetTones({std::make_shared<Tone>(0, QStringLiteral("G大调"))});

  // The key becomes G major, and 55 is a G. Only the pitch used for rap moves this way, and the
  // pattern is marked dirty to be sung again.
  EXPECT_EQ(rapped->GetNote(0)->rap_pitch(), 55);
  EXPECT_EQ(sung->GetNote(0)->rap_pitch(), plain_pitch);
  EXPECT_TRUE(rapped->dirty());
}

TEST_F(SongEditsTest, AnUndoStepMarksTheWorkUnsavedUntilItIsSaved) {
  OpenCurrentWork();
  // The command does nothing, so the mark comes from the stack moving. The stack takes ownership
  // of it.
  session_.stack()->push(new QUndoCommand(QStringLiteral("edit")));
  EXPECT_TRUE(session_.unsaved());
  session_.stack()->undo();
  // Undoing back to where the work was last saved still counts as unsaved; MarkSaved is what
  // clears the mark.
  EXPECT_TRUE(session_.unsaved());
  session_.MarkSaved();
  EXPECT_FALSE(session_.unsaved());
}

TEST_F(SongEditsTest, AGestureIsOneChangeHoldingAllItsWritesWhenTheOutermostEnds) {
  const auto singing = AddSingTrack(work());
  const auto other = AddSingTrack(work());
  OpenCurrentWork();
  const auto first = std::make_shared<SingPattern>(0, 1920);
  const auto second = std::make_shared<SingPattern>(3840, 960);
  QSignalSpy changed(&edits(), &SongEdits::Changed);
  {
    // Gestures are scope guards and may nest. Reports are held back while one is open, and the end
    // of the inner one must not release them.
    const SongEdits::Gesture outer(edits());
    {
      const SongEdits::Gesture inner(edits());
      edits().AddPattern(singing, first);
    }
    edits().AddPattern(other, second);
    // Possible within the same gesture, because the pattern already became part of the song when
    // it was added.
    edits().SetPatternMute(first, true);
    EXPECT_EQ(changed.count(), 0);
  }
  ASSERT_EQ(changed.count(), 1);
  const auto change = changed.at(0).at(0).value<SongChange>();
  // The merged change takes the kind of its first write, while writes lists all three in order. A
  // receiver interested in a later kind has to ask Holds.
  EXPECT_EQ(change.what, What::kPatternAdded);
  ASSERT_EQ(change.writes.size(), 3u);
  EXPECT_EQ(change.writes[2].what, What::kPatternMute);
  EXPECT_TRUE(change.Holds(What::kPatternMute));
  EXPECT_FALSE(change.Holds(What::kTempos));
  // Tracks and patterns are listed once each in the order they were first touched, although the
  // first pattern was written twice.
  EXPECT_EQ(change.tracks, (QList<TrackID>{singing->track_id(), other->track_id()}));
  ASSERT_EQ(change.patterns.size(), 2);
  EXPECT_EQ(change.patterns[0].pattern_ptr_id, first->pattern_id().pattern_ptr_id);
  EXPECT_EQ(change.patterns[1].pattern_ptr_id, second->pattern_id().pattern_ptr_id);
  EXPECT_EQ(change.start_tick, 0);
  // The range spans all writes: the first pattern starts at 0 and the second ends at 3840 + 960 =
  // 4800.
  EXPECT_EQ(change.end_tick, 4800);
  // The engine followed every write, not only the first.
  EXPECT_EQ(SingRange(*first).first, 0);
  // 3840 ticks at 960 a second.
  EXPECT_DOUBLE_EQ(SingRange(*second).first, 4.0);
  EXPECT_TRUE(session_.unsaved());
}

TEST_F(SongEditsTest, AGestureThatWritesNothingOrOnceReportsNothingOrThatWrite) {
  const auto track = AddSingTrack(work());
  OpenCurrentWork();
  QSignalSpy changed(&edits(), &SongEdits::Changed);
  { const SongEdits::Gesture nothing(edits()); }
  EXPECT_EQ(changed.count(), 0);
  {
    const SongEdits::Gesture once(edits());
    edits().SetTrackName(track, QStringLiteral("Lead"));
  }
  ASSERT_EQ(changed.count(), 1);
  const auto change = changed.at(0).at(0).value<SongChange>();
  EXPECT_EQ(change.what, What::kTrackName);
  // A single write is reported as it is and not wrapped, so a receiver that walks writes must
  // expect an empty list here.
  EXPECT_TRUE(change.writes.empty());
}

TEST_F(SongEditsTest, APreviewReachesTheViewsButLeavesTheWorkAsCleanAsItWas) {
  const auto track = AddSingTrack(work());
  OpenCurrentWork();
  session_.MarkSaved();
  QSignalSpy changed(&edits(), &SongEdits::Changed);
  {
    // Merges its writes like a gesture, so two colours give one signal, but it leaves the saved
    // state alone.
    const SongEdits::Preview preview(edits());
    edits().SetTrackColor(track, QStringLiteral("#abcdef"));
    edits().SetTrackColor(track, QStringLiteral("#123456"));
  }
  EXPECT_EQ(track->color(), QStringLiteral("#123456"));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(session_.unsaved());
  // The preview has ended, so the same kind of edit marks the work again.
  edits().SetTrackColor(track, QStringLiteral("#654321"));
  EXPECT_TRUE(session_.unsaved());
}

TEST_F(SongEditsTest, LoopEditsMarkTheWorkAndTheSameValuesChangeNothing) {
  OpenCurrentWork();
  const struct {
    const char* name;
    std::function<void(SongEdits&)> edit;
    What what;
  } cases[] = {
      {"region", [](SongEdits& e) { e.SetLoopRegion(960, 4800); }, What::kLoop},
      {"switch", [](SongEdits& e) { e.SetLoopOpen(true); }, What::kLoop},
      {"last play", [](SongEdits& e) { e.SetLastPlay(true); }, What::kLastPlay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session_.MarkSaved();
    QSignalSpy changed(&edits(), &SongEdits::Changed);
    c.edit(edits());
    EXPECT_TRUE(session_.unsaved());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<SongChange>().what, c.what);
    // Saved again before the edit is repeated, so that a mark caused by the equal value would
    // show. The spy has to stay at 1 as well.
    session_.MarkSaved();
    c.edit(edits());
    EXPECT_FALSE(session_.unsaved());
    EXPECT_EQ(changed.count(), 1);
  }
  // The cases do not undo each other, so all their values are still in place here.
  EXPECT_EQ(work().loop_start(), 960);
  EXPECT_EQ(work().loop_end(), 4800);
  EXPECT_TRUE(work().is_loop_open());
  EXPECT_TRUE(work().is_last_play());
}

TEST_F(SongEditsTest, TheServicesNoteValuesAreNoEditOfTheUser) {
  const auto pattern = AddSingPattern(*AddSingTrack(work()), 0, 1920, {{0, 480, 60}});
  OpenCurrentWork();
  QSignalSpy changed(&edits(), &SongEdits::Changed);

  // These values come from the service and not from the user, so the work must not ask to be saved
  // because of them.
  edits().TakeServiceNoteValues(pattern);

  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(session_.unsaved());
}

TEST_F(SongEditsTest, TheSingersMethodAndTheViewPortAreNoEditOfTheUser) {
  const auto pattern = AddSingPattern(*AddSingTrack(work()), 0, 1920);
  // Gives the pattern a method of its own, so that adopting another one has something to replace.
  pattern->set_sing_method_id("chosen");
  OpenCurrentWork();
  const auto seen = std::static_pointer_cast<const SingPattern>(
      session_.work()->GetPattern(pattern->pattern_id()));
  const auto stranger = std::make_shared<SingPattern>(0, 1920);
  QSignalSpy changed(&edits(), &SongEdits::Changed);

  edits().AdoptSingingMethod(seen, "");
  edits().RememberViewPort(seen, ViewPort{0, 960, 48.5, 72.0});
  // Silent writes follow the same rule as reported ones: a pattern outside the song is left as it
  // was made.
  edits().AdoptSingingMethod(stranger, "stranger");
  edits().RememberViewPort(stranger, ViewPort{1, 2, 3, 4});

  EXPECT_EQ(pattern->sing_method_id(), "");
  EXPECT_EQ(pattern->view_port().right_tick, 960);
  EXPECT_EQ(pattern->view_port().low_key, 48.5);
  EXPECT_EQ(stranger->sing_method_id(), "");
  // A pattern whose view port was never set has -1 here.
  EXPECT_EQ(stranger->view_port().right_tick, -1);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(session_.unsaved());
}

// 120 BPM: the second note starts 1.5 s after the first ends, so it takes the longest breath,
// 0.8 s (768 ticks); the first starts with its window and takes none.
TEST_F(SongEditsTest, AutomaticBreathsAreNoEditOfTheUser) {
  const auto pattern =
      AddSingPattern(*AddSingTrack(work()), 0, 3840, {{0, 480, 60}, {1920, 480, 62}});
  OpenCurrentWork();
  QSignalSpy changed(&edits(), &SongEdits::Changed);

  edits().InsertAutomaticBreaths();

  // Automatic breaths go to ai_sp_len, apart from the user_sp_len that SetNoteBreath writes, so
  // they do not replace a breath the user set.
  EXPECT_EQ(pattern->GetNote(0)->ai_sp_len(), 0);
  EXPECT_EQ(pattern->GetNote(1)->ai_sp_len(), 768);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(session_.unsaved());
}

TEST_F(SongEditsTest, NothingIsWrittenOrReportedWithoutAWork) {
  // The session and its edits outlive the work, so they can still be called when no work is
  // current.
  works_.SlCloseWorkById(works_.GetFrontWorkId());
  ASSERT_EQ(works_.GetCurWork(), nullptr);
  QSignalSpy changed(&edits(), &SongEdits::Changed);
  edits().SetSnap(false);
  edits().SetTempos({std::make_shared<Tempo>(0, 60.0f)});
  EXPECT_EQ(changed.count(), 0);
  // Asking for the unsaved state must also work without a work, and the answer is no.
  EXPECT_FALSE(session_.unsaved());
}

}  // namespace
}  // namespace cantiva::test
