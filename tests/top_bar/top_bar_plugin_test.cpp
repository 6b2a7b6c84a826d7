#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "audio/audio_context.h"
#include "audio/handshake_wait.h"
#include "audio/host_link.h"
#include "event_wait.h"
#include "link_client.h"
#include "top_bar_fixture.h"

namespace cantiva::test {
namespace {

constexpr int kWaitMs = 20000;

// The engine's plug-in link listens on a free port; set before the fixture creates the engine.
struct FreeLinkPort {
  FreeLinkPort() { setenv(audio::HostLink::kPortEnvironmentVariable, "0", 1); }
  ~FreeLinkPort() { unsetenv(audio::HostLink::kPortEnvironmentVariable); }
};

class TopBarPluginTest : public FreeLinkPort, public TopBarTest {
 protected:
  TopBarPluginTest() { work().set_duration(8 * 1920); }

  std::unique_ptr<LinkClient> Connect() {
    auto client = std::make_unique<LinkClient>(Port());
    EXPECT_TRUE(client->connected());
    client->greet();
    // The bar reacts once the link's queued signal has arrived.
    EXPECT_TRUE(ServeEventsUntil([&] { return !Enabled(form().record_midi_btn_); }, kWaitMs));
    return client;
  }
  static int Port() { return audio::AudioContext::getInstance()->hostLinkPort(); }
  bool Enabled(QPushButton* button) const { return button->isEnabled(); }
};

// A process of the user's own that reaches the port without speaking the link's framing is
// no plug-in: the loop stays on, the work unchanged and every transport button usable.
TEST_F(TopBarPluginTest, StrangersOnThePortLeaveTheLoopAndTheButtonsAlone) {
  MakeBar();
  control_.SetLoopOpen(true);
  {
    const audio::ScopedHandshakeWait shortWait(std::chrono::milliseconds(300));
    // The bar serves its events all the while: it would react to a link made meanwhile.
    const LinkClient silent(Port());
    EXPECT_TRUE(ServeEventsUntil([&] { return silent.closedNow(); }, kWaitMs));
    const LinkClient junk(Port());
    junk.sendBytes(FrameHeader(0x12345678u, 5));
    EXPECT_TRUE(ServeEventsUntil([&] { return junk.closedNow(); }, kWaitMs));
  }
  EXPECT_TRUE(work().is_loop_open());
  EXPECT_TRUE(form().loop_btn_->isChecked());
  for (QPushButton* button :
       {form().play_or_pause_btn_, form().stop_btn_, form().record_midi_btn_, form().loop_btn_}) {
    EXPECT_TRUE(Enabled(button)) << button->objectName().toStdString();
  }

  // The user's plug-in still becomes the link after them.
  const auto plugin = Connect();
  EXPECT_FALSE(work().is_loop_open());
}

TEST_F(TopBarPluginTest, WhileTheHostPlaysTheTransportFollowsItAndItsButtonsAreLocked) {
  MakeBar();
  control_.SetLoopOpen(true);
  ASSERT_TRUE(form().loop_btn_->isChecked());
  const auto client = Connect();
  EXPECT_FALSE(work().is_loop_open());
  EXPECT_FALSE(form().loop_btn_->isChecked());
  EXPECT_FALSE(Enabled(form().loop_btn_));
  EXPECT_FALSE(Enabled(form().record_midi_btn_));
  EXPECT_TRUE(Enabled(form().play_or_pause_btn_));
  EXPECT_TRUE(Enabled(form().stop_btn_));

  client->send("START");
  ASSERT_TRUE(ServeEventsUntil([&] { return !Enabled(form().stop_btn_); }, kWaitMs));
  EXPECT_TRUE(control_.is_playing());
  EXPECT_FALSE(Enabled(form().play_or_pause_btn_));
  EXPECT_FALSE(Enabled(form().stop_btn_));
  // Space and the forced pause click the locked play button, which does nothing.
  QTest::keyClick(bar_.get(), Qt::Key_Space);
  emit control_.ForcePause();
  EXPECT_TRUE(control_.is_playing());

  client->send("STOP");
  ASSERT_TRUE(ServeEventsUntil([&] { return Enabled(form().stop_btn_); }, kWaitMs));
  EXPECT_FALSE(control_.is_playing());
  EXPECT_TRUE(Enabled(form().play_or_pause_btn_));
  EXPECT_TRUE(Enabled(form().stop_btn_));
  EXPECT_FALSE(Enabled(form().loop_btn_));
}

TEST_F(TopBarPluginTest, WhenThePluginLeavesEveryTransportButtonIsEnabledAgain) {
  MakeBar();
  auto client = Connect();
  client.reset();
  ASSERT_TRUE(ServeEventsUntil([&] { return Enabled(form().record_midi_btn_); }, kWaitMs));
  for (QPushButton* button :
       {form().play_or_pause_btn_, form().stop_btn_, form().record_midi_btn_, form().loop_btn_}) {
    EXPECT_TRUE(Enabled(button)) << button->objectName().toStdString();
  }
}

}  // namespace
}  // namespace cantiva::test
