// The song is written only through SongEdits (and the open step): every getter the editors
// read it with hands out a const Work, so a write around SongEdits does not compile. The checks
// are concepts, so this file compiles either way and each check states which side it expects.
#include <memory>
#include <type_traits>
#include <utility>

#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "view/canvas/current_work.h"
#include "view/edit/session/song_session.h"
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

// The synthesis result stores are a locked cache beside the song: the pipeline writes them
// through a const Work.
template <class Route>
concept CanStoreResultsThrough = requires(Route route) {
  { route->result_stores() } -> std::same_as<SynthesisResultStores&>;
};
static_assert(CanStoreResultsThrough<CanvasRoute>, "the result stores are closed to the pipeline");

}  // namespace
}  // namespace cantiva
