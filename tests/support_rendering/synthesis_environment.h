#pragma once

#include <QCoreApplication>
#include <functional>
#include <memory>

#include "event_wait.h"
#include "models/account/user_account.h"
#include "models/rendering/rendering_shared_state.h"
#include "synth_server.h"
#include "util/scoped_instance_override.h"
#include "works/bean/pattern/pattern_id.h"
#include "works/bean/singer_center.h"

namespace cantiva::test {

inline constexpr char kTestSingerId[] = "singer-1";

// What the rendering pipeline needs around it in a test: the lyric tables loaded, a singer
// catalogue holding the test singer and the blank work's default singer, a signed-out account
// and the local synthesis service on a free loopback port. Make it once the test's hub is in
// place: the account listens to the hub.
class SynthesisEnvironment {
 public:
  SynthesisEnvironment();
  ~SynthesisEnvironment();

  SingerCenter& singers() { return singers_; }
  UserAccount& account() { return account_; }
  // Null (with a test failure added) when the service could not start.
  synth::SynthServer* server() { return server_.get(); }

 private:
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  UserAccount account_;
  ScopedInstanceOverride<UserAccount> scoped_account_{&account_};
  std::unique_ptr<synth::SynthServer> server_;
};

// A pattern's fragments as the pipeline holds them; read under the rendering mutex.
FragmentList PatternFragments(RenderingSharedState& state, const PatternID& id);

}  // namespace cantiva::test
