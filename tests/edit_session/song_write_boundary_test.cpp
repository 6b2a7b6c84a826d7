// The song is written only through SongEdits (and the open step): every getter the editors
// read it with hands out a const Work, so a write around SongEdits does not compile. The checks
// are concepts, so this file compiles either way and each check states which side it expects.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "view/canvas/current_work.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "works/bean/track/pattern_track.h"
#include "works/bean/work.h"

namespace cantiva {
namespace {

// A song setting, a list and the track list, each written through what the route returns.
template <class Route>
concept CanWriteThrough = requires(Route route, std::shared_ptr<Track> track) {
  route->set_duration(1);
  route->AddTempo(0, 120.0f);
  route->AddTrack(track);
};

// Each old route to the song, as its callers get it.
using WorksCentreRoute = decltype(std::declval<const UserWorkCenter&>().GetCurWork());
using CanvasRoute = decltype(canvas::CurrentWork());
using SessionRoute = decltype(std::declval<const SongSession&>().work());

static_assert(!CanWriteThrough<WorksCentreRoute>, "UserWorkCenter::GetCurWork writes the song");
static_assert(!CanWriteThrough<CanvasRoute>, "canvas::CurrentWork writes the song");
static_assert(!CanWriteThrough<SessionRoute>, "SongSession::work writes the song");

// The mutable route exists, and the concept can see a write through it.
using KeyedRoute = decltype(SongFixtureAccess::CurrentWork());
static_assert(CanWriteThrough<KeyedRoute>, "the keyed route cannot write the song");

// Only the song's writers can make the key that opens the mutable route.
static_assert(!std::is_default_constructible_v<SongWriteKey>,
              "anyone can make the key to the song");

// An entry of each list (tempo, time signature, key, mark), reached by index or by tick from the
// song or from its tempo map, then written.
template <class Route>
concept WritesTempoByIndex = requires(Route route) {
  route->GetTempoByIndex(0)->set_tempo(90.0f);
};
template <class Route>
concept WritesTempoByTick = requires(Route route) {
  route->GetTempoByTick(0)->set_pos(1);
};
template <class Route>
concept WritesBeatByIndex = requires(Route route) {
  route->GetBeatByIndex(0)->set_x(3);
};
template <class Route>
concept WritesBeatByTick = requires(Route route) {
  route->GetBeatByTick(0)->set_y(8);
};
template <class Route>
concept WritesToneByIndex = requires(Route route) {
  route->GetToneByIndex(0)->set_tone("");
};
template <class Route>
concept WritesToneByTick = requires(Route route) {
  route->GetToneByTick(0)->set_bar_index(1);
};
template <class Route>
concept WritesMarkByIndex = requires(Route route) {
  route->GetMarkByIndex(0)->set_mark("");
};
template <class Route>
concept WritesMarkByTick = requires(Route route) {
  route->GetMarkByTick(0)->set_pos(1);
};
template <class Route>
concept WritesTempoMapEntry = requires(Route route) {
  route->tempo_map().GetTempoByIndex(0)->set_tempo(90.0f);
};

template <class Route>
constexpr bool kWritesAnyListEntry =
    WritesTempoByIndex<Route> || WritesTempoByTick<Route> || WritesBeatByIndex<Route> ||
    WritesBeatByTick<Route> || WritesToneByIndex<Route> || WritesToneByTick<Route> ||
    WritesMarkByIndex<Route> || WritesMarkByTick<Route> || WritesTempoMapEntry<Route>;
template <class Route>
constexpr bool kWritesEveryListEntry = WritesTempoByIndex<Route>&& WritesTempoByTick<Route>&&
    WritesBeatByIndex<Route>&& WritesBeatByTick<Route>&& WritesToneByIndex<Route>&&
        WritesToneByTick<Route>&& WritesMarkByIndex<Route>&& WritesMarkByTick<Route>;

static_assert(!kWritesAnyListEntry<WorksCentreRoute>,
              "a list entry from UserWorkCenter::GetCurWork can be written");
static_assert(!kWritesAnyListEntry<CanvasRoute>,
              "a list entry from canvas::CurrentWork can be written");
static_assert(!kWritesAnyListEntry<SessionRoute>,
              "a list entry from SongSession::work can be written");
static_assert(kWritesEveryListEntry<KeyedRoute>, "the keyed route cannot write the list entries");

// A track or pattern of the song, reached through each getter, then written.
template <class Route>
concept WritesTrackById = requires(Route route) {
  route->GetTrack(TrackID())->set_name("");
};
template <class Route>
concept WritesTrackByIndex = requires(Route route) {
  route->GetTrackByIndex(0)->set_mute(true);
};
template <class Route>
concept WritesSingingTrack = requires(Route route) {
  route->GetAllSingTrack().first()->set_solo(true);
};
template <class Route>
concept WritesPatternById = requires(Route route) {
  route->GetPattern(PatternID())->set_name("");
};
template <class Route>
concept WritesSingingPattern = requires(Route route) {
  route->GetAllSingPattern().first()->set_mute(true);
};
template <class Route>
concept WritesDefaultPattern = requires(Route route) {
  route->DefaultSingPattern()->set_rap_type(1);
};

template <class Route>
constexpr bool kWritesAnyChild =
    WritesTrackById<Route> || WritesTrackByIndex<Route> || WritesSingingTrack<Route> ||
    WritesPatternById<Route> || WritesSingingPattern<Route> || WritesDefaultPattern<Route>;
template <class Route>
constexpr bool kWritesEveryChild =
    WritesTrackById<Route>&& WritesTrackByIndex<Route>&& WritesSingingTrack<Route>&&
        WritesPatternById<Route>&& WritesSingingPattern<Route>&& WritesDefaultPattern<Route>;

static_assert(!kWritesAnyChild<WorksCentreRoute>,
              "a track or pattern from UserWorkCenter::GetCurWork can be written");
static_assert(!kWritesAnyChild<CanvasRoute>,
              "a track or pattern from canvas::CurrentWork can be written");
static_assert(!kWritesAnyChild<SessionRoute>,
              "a track or pattern from SongSession::work can be written");
static_assert(kWritesEveryChild<KeyedRoute>, "the keyed route cannot write tracks and patterns");

// The const track or pattern a reader holds names the song's own to SongEdits, which writes it.
template <class Route>
concept HandsChildrenToEdits = requires(Route route, SongEdits& edits) {
  edits.SetTrackName(route->GetTrack(TrackID()), "");
  edits.SetPatternName(route->GetPattern(PatternID()), "");
  edits.SetRapType(route->DefaultSingPattern(), 1);
};
static_assert(HandsChildrenToEdits<CanvasRoute>, "a reader cannot name a track or pattern to edit");

// A pattern of a track, reached through each of the track's getters, then written: a track
// from the const song lends its patterns for reading only.
template <class TrackRoute>
concept WritesTrackPatternByIndex = requires(TrackRoute track) {
  track->GetPattern(0)->set_name("");
};
template <class TrackRoute>
concept WritesTrackPatternByIdentity = requires(TrackRoute track) {
  track->GetPattern(int64_t{0})->set_mute(true);
};
template <class TrackRoute>
concept WritesTrackPatternById = requires(TrackRoute track) {
  track->GetPattern(PatternID())->set_play_pos(0);
};
template <class TrackRoute>
concept WritesTrackPatternInList = requires(TrackRoute track) {
  track->patterns().first()->set_real_pos(0);
  (*track->patterns().begin())->set_play_dur(1);
};

template <class TrackRoute>
constexpr bool kWritesAnyTrackPattern =
    WritesTrackPatternByIndex<TrackRoute> || WritesTrackPatternByIdentity<TrackRoute> ||
    WritesTrackPatternById<TrackRoute> || WritesTrackPatternInList<TrackRoute>;
template <class TrackRoute>
constexpr bool kWritesEveryTrackPattern =
    WritesTrackPatternByIndex<TrackRoute>&& WritesTrackPatternByIdentity<TrackRoute>&&
        WritesTrackPatternById<TrackRoute>&& WritesTrackPatternInList<TrackRoute>;

// The track as a reader gets it from the const song, and as the keyed route gets it.
using ReadersTrack = decltype(std::dynamic_pointer_cast<const PatternTrack>(
    std::declval<CanvasRoute>()->GetTrack(TrackID())));
using KeyedTrack = decltype(std::dynamic_pointer_cast<PatternTrack>(
    std::declval<KeyedRoute>()->GetTrack(TrackID())));

static_assert(!kWritesAnyTrackPattern<ReadersTrack>,
              "a pattern from a track of the const song can be written");
static_assert(kWritesEveryTrackPattern<KeyedTrack>,
              "the keyed route cannot write a track's patterns");

// A note of a singing pattern of the song, reached through each of the pattern's getters, then
// written; and the pattern's curves, written through the container or the list it hands out.
template <class Route>
concept WritesListedNote = requires(Route route) {
  route->DefaultSingPattern()->notes().first()->set_lyric("");
};
template <class Route>
concept WritesNoteByIndex = requires(Route route) {
  route->DefaultSingPattern()->GetNote(0)->set_pitch(60);
};
template <class Route>
concept WritesNoteAtTick = requires(Route route) {
  route->DefaultSingPattern()->NoteAtTick(0)->set_dur(1);
};
template <class Route>
concept WritesNoteNearTick = requires(Route route) {
  route->DefaultSingPattern()->NoteAtTickWithMargin(0, 1)->set_pos(1);
};
template <class Route>
concept WritesNoteOfPatternById = requires(Route route) {
  std::static_pointer_cast<const SingPattern>(route->GetPattern(PatternID()))
      ->notes()
      .first()
      ->set_tone(1);
};
template <class Route>
concept WritesCurveContainer = requires(Route route) {
  route->DefaultSingPattern()->curves()->Resize(1);
  route->DefaultSingPattern()->curves()->Curve(0)[0] = 1.0f;
};
template <class Route>
concept WritesCurveList = requires(Route route) {
  route->DefaultSingPattern()->GetCurve(CurveType::kPitch)[0] = 1.0f;
};

template <class Route>
constexpr bool kWritesAnyNoteOrCurve =
    WritesListedNote<Route> || WritesNoteByIndex<Route> || WritesNoteAtTick<Route> ||
    WritesNoteNearTick<Route> || WritesNoteOfPatternById<Route> || WritesCurveContainer<Route> ||
    WritesCurveList<Route>;
template <class Route>
constexpr bool kWritesEveryNoteAndCurve =
    WritesListedNote<Route>&& WritesNoteByIndex<Route>&& WritesNoteAtTick<Route>&&
        WritesNoteNearTick<Route>&& WritesCurveContainer<Route>&& WritesCurveList<Route>;

static_assert(!kWritesAnyNoteOrCurve<WorksCentreRoute>,
              "a note or curve from UserWorkCenter::GetCurWork can be written");
static_assert(!kWritesAnyNoteOrCurve<CanvasRoute>,
              "a note or curve from canvas::CurrentWork can be written");
static_assert(!kWritesAnyNoteOrCurve<SessionRoute>,
              "a note or curve from SongSession::work can be written");
static_assert(kWritesEveryNoteAndCurve<KeyedRoute>,
              "the keyed route cannot write notes and curves");

// A note's vibrato, written through the note, and through a note reached from the song.
template <class NoteType>
concept WritesVibratoOf = requires(NoteType& note) {
  note.vibrato()->set_amp(1.0f);
};
template <class Route>
concept WritesVibratoOfSongNote = requires(Route route) {
  route->DefaultSingPattern()->GetNote(0)->vibrato()->set_freq(1.0f);
};
static_assert(!WritesVibratoOf<const Note>, "the vibrato of a const note can be written");
static_assert(WritesVibratoOf<Note>, "the vibrato of a writable note cannot be written");
static_assert(!WritesVibratoOfSongNote<WorksCentreRoute>,
              "a vibrato from UserWorkCenter::GetCurWork can be written");
static_assert(!WritesVibratoOfSongNote<CanvasRoute>,
              "a vibrato from canvas::CurrentWork can be written");
static_assert(!WritesVibratoOfSongNote<SessionRoute>,
              "a vibrato from SongSession::work can be written");
static_assert(WritesVibratoOfSongNote<KeyedRoute>, "the keyed route cannot write a vibrato");

// The const note, vibrato and curves a reader holds name the song's own to SongEdits, which
// writes them.
template <class Route>
concept HandsNotesToEdits = requires(Route route, SongEdits& edits) {
  edits.SetNoteLyric(route->DefaultSingPattern(), route->DefaultSingPattern()->GetNote(0), "", "");
  edits.SetNoteGeometry(route->DefaultSingPattern(), route->DefaultSingPattern()->notes().first(),
                        0, 1, 60);
  edits.RemoveNote(route->DefaultSingPattern(), route->DefaultSingPattern()->NoteAtTick(0));
  edits.SetNoteVibrato(route->DefaultSingPattern()->GetNote(0),
                       route->DefaultSingPattern()->GetNote(0)->vibrato());
  edits.SetCurves(route->DefaultSingPattern(), route->DefaultSingPattern()->curves(), 0);
};
static_assert(HandsNotesToEdits<CanvasRoute>, "a reader cannot name a note or curves to edit");

// The whole-song passes that write every note (validity codes, rap pitches, automatic breaths,
// the rap patterns' dirty flags).
template <class Route>
concept MarksAllNotes = requires(Route route) {
  route->MarkAllNotes();
};
template <class Route>
concept ComputesRapPitches = requires(Route route) {
  route->ComputeNoteRapPitch();
};
template <class Route>
concept InsertsBreaths = requires(Route route) {
  route->AutoInsertBr();
};
template <class Route>
concept DirtiesRapPatterns = requires(Route route) {
  route->MarkRapPatternToDirty();
};

template <class Route>
constexpr bool kRunsAnyNotePass = MarksAllNotes<Route> || ComputesRapPitches<Route> ||
                                  InsertsBreaths<Route> || DirtiesRapPatterns<Route>;
template <class Route>
constexpr bool kRunsEveryNotePass = MarksAllNotes<Route>&& ComputesRapPitches<Route>&&
    InsertsBreaths<Route>&& DirtiesRapPatterns<Route>;

static_assert(!kRunsAnyNotePass<WorksCentreRoute>,
              "UserWorkCenter::GetCurWork rewrites the song's notes");
static_assert(!kRunsAnyNotePass<CanvasRoute>, "canvas::CurrentWork rewrites the song's notes");
static_assert(!kRunsAnyNotePass<SessionRoute>, "SongSession::work rewrites the song's notes");
static_assert(kRunsEveryNotePass<KeyedRoute>, "the keyed route cannot rewrite the song's notes");

// The synthesis result stores are a locked cache beside the song: the pipeline writes them
// through a const Work.
template <class Route>
concept CanStoreResultsThrough = requires(Route route) {
  { route->result_stores() } -> std::same_as<SynthesisResultStores&>;
};
static_assert(CanStoreResultsThrough<CanvasRoute>, "the result stores are closed to the pipeline");

// So is the pipeline's bookkeeping on the patterns it renders: the dirty flags it clears and sets
// again, the resized mark and the fragment infos the track view paints.
template <class Sung>
concept KeepsRenderingBookkeepingOn = requires(Sung& pattern) {
  pattern.set_dirty(false);
  pattern.set_size_changed(false);
  pattern.ResetFragmentsInfo();
  pattern.PushFragmentInfo(1, 0.0, 1.0, true);
  pattern.SetFragmentInfoSuccess(1);
};
static_assert(KeepsRenderingBookkeepingOn<const SingPattern>,
              "the rendering bookkeeping is closed to the pipeline");

// And the roll's selection mark on the notes it shows, which is no content of the song.
template <class Shown>
concept KeepsSelectionMarkOn = requires(Shown& note) {
  note.set_select(true);
};
static_assert(KeepsSelectionMarkOn<const Note>, "the roll cannot mark its selection");

}  // namespace
}  // namespace cantiva
