#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <span>

#include "audio/audio_context.h"
#include "audio/handshake_wait.h"
#include "audio/host_link.h"
#include "audio/peer_owner.h"
#include "audio_fixtures.h"
#include "engine_fixture.h"
#include "link_client.h"
#include "log_capture.h"
#include "signal_measures.h"
#include "wav_bytes.h"
#include "wav_reader.h"

namespace cantiva::test {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 512;
// An account with no rights of its own, to connect as another user.
constexpr uid_t kNobody = 65534;

int WarningLines(const LogCapture& log) {
  int lines = 0;
  for (const auto& record : log.records()) lines += record.severity == google::GLOG_WARNING;
  return lines;
}

// An engine whose link listens on a free port, with the plug-in slots recording what arrives.
class LinkTest : public EngineTest {
 protected:
  LinkTest() {
    setenv(audio::HostLink::kPortEnvironmentVariable, "0", 1);
    useDevices({kRate});
    startEngine();
    port_ = audio::AudioContext::getInstance()->hostLinkPort();
    ContextBridge::connected_state_callback_handler_ = [this](bool connected) {
      (connected ? made_ : lost_).fetch_add(1);
    };
    ContextBridge::play_callback_handler_ = [this] { plays_.fetch_add(1); };
    ContextBridge::stop_callback_handler_ = [this] { stops_.fetch_add(1); };
    ContextBridge::seek_callback_handler_ = [this](double seconds) {
      std::lock_guard lock(mutex_);
      seeks_.push_back(seconds);
    };
  }

  ~LinkTest() override {
    ContextBridge::destroy();
    ContextBridge::connected_state_callback_handler_ = nullptr;
    ContextBridge::play_callback_handler_ = nullptr;
    ContextBridge::stop_callback_handler_ = nullptr;
    ContextBridge::seek_callback_handler_ = nullptr;
    ContextBridge::mExportEndHandler = nullptr;
    unsetenv(audio::HostLink::kPortEnvironmentVariable);
  }

  // A stereo clip at the start of the song: left a sine, right a constant.
  std::vector<float> addClip() {
    std::vector<float> samples;
    const auto sine = Sine(440.0, kRate, kRate, 0.5f);
    for (float s : sine) {
      samples.push_back(s);
      samples.push_back(0.25f);
    }
    const auto path = folder_ / "clip.wav";
    const auto bytes = MakeWavBytes(samples, kRate, 2);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const int track = ContextBridge::addTrack(audio::kRawAudioNodeType);
    EXPECT_GT(ContextBridge::addRawAudioPattern(track, 0.0, 1.0, 0.0, 1.0, path.string()), 0);
    return samples;
  }

  std::unique_ptr<LinkClient> connectClient() {
    auto client = std::make_unique<LinkClient>(port_);
    EXPECT_TRUE(client->connected());
    return client;
  }

  // A plug-in of ours that opens the link with an empty frame, so that the connection becomes the
  // link without a command.
  std::unique_ptr<LinkClient> connectPlugin() {
    auto client = connectClient();
    client->greet();
    return client;
  }

  std::vector<double> seeks() {
    std::lock_guard lock(mutex_);
    return seeks_;
  }

  FixtureFolder folder_;
  int port_ = -1;
  std::atomic<int> made_{0}, lost_{0}, plays_{0}, stops_{0};
  std::mutex mutex_;
  std::vector<double> seeks_;
};

TEST_F(LinkTest, ListensOnTheLoopbackInterfaceAtTheConfiguredPort) {
  EXPECT_GT(port_, 0);
  unsetenv(audio::HostLink::kPortEnvironmentVariable);
  EXPECT_EQ(audio::HostLink::configuredPort(), 52714);
  setenv(audio::HostLink::kPortEnvironmentVariable, "not a port", 1);
  EXPECT_EQ(audio::HostLink::configuredPort(), 52714);
}

TEST_F(LinkTest, StartPlaysAndEveryBlockGoesToThePluginAsChannelZeroWhileTheOutputIsSilent) {
  const std::vector<float> clip = addClip();
  auto client = connectPlugin();
  ASSERT_TRUE(WaitUntil([&] { return made_.load() == 1; }));
  // The first block after the connection brings the transport in line: the workstation is
  // stopped, so the stop callback comes; the next block brings nothing more.
  render(kBlock);
  render(kBlock);
  EXPECT_EQ(stops_.load(), 1);
  EXPECT_EQ(plays_.load(), 0);
  EXPECT_FALSE(client->hasPendingBytes());

  client->send("START");
  ASSERT_TRUE(WaitUntil([&] { return plays_.load() == 1; }));
  ContextBridge::seek(0.0);
  ContextBridge::startBeat();
  devices().startTap(kBlock);
  render(kBlock);

  const auto frame = client->readFrame();
  ASSERT_TRUE(frame.has_value());
  const std::vector<unsigned char> header(frame->begin(), frame->begin() + 8);
  EXPECT_EQ(header, (std::vector<unsigned char>{0x2c, 0x9e, 0xb4, 0xf2, 0x00, 0x08, 0x00, 0x00}));
  ASSERT_EQ(frame->size(), 8u + 4 * kBlock);
  for (int i = 0; i < kBlock; ++i) {
    float sample;
    std::memcpy(&sample, frame->data() + 8 + 4 * i, sizeof sample);
    ASSERT_EQ(sample, clip[2 * i]) << i;
  }
  EXPECT_EQ(Peak(devices().tap(0)), 0.0f);
  EXPECT_EQ(Peak(devices().tap(1)), 0.0f);

  // Stopped in the workstation: the engine plays on its own device again and still streams.
  client->send("STOP");
  ASSERT_TRUE(WaitUntil([&] { return stops_.load() == 2; }));
  devices().startTap(kBlock);
  render(kBlock);
  EXPECT_TRUE(client->readFrame().has_value());
  EXPECT_GT(Peak(devices().tap(1)), 0.2f);
}

TEST_F(LinkTest, AWorkstationThatPlaysWhenItConnectsStartsTheTransportAtTheEngineTime) {
  auto client = connectClient();
  client->send("START");
  ASSERT_TRUE(WaitUntil([&] { return plays_.load() == 1; }));
  client.reset();
  ASSERT_TRUE(WaitUntil([&] { return lost_.load() == 1; }));
  // Without a plug-in the output is not silenced, whatever the workstation did last.
  ContextBridge::seek(0.5);
  auto again = connectPlugin();
  ASSERT_TRUE(WaitUntil([&] { return made_.load() == 2; }));
  render(kBlock);
  EXPECT_EQ(plays_.load(), 2);
  EXPECT_EQ(seeks(), std::vector<double>{0.5});
}

TEST_F(LinkTest, SeekTextsMoveToTheirLastPiece) {
  auto client = connectClient();
  for (const char* text : {"SEEK 12.5", "SEEK 12.5 ", "SEEK", "STOP SEEK 3"}) client->send(text);
  ASSERT_TRUE(WaitUntil([&] { return stops_.load() == 1; }));
  EXPECT_EQ(seeks(), (std::vector<double>{12.5, 0.0, 0.0}));
}

// Each time, however often: a web page reaching the port breaks the framing on every
// connection, and the log notes each kind of break once.
TEST_F(LinkTest, AFrameOverTheLimitOrWithoutTheMagicClosesTheLinkAndIsLoggedOnce) {
  LogCapture log;
  for (int knock = 0; knock < 3; ++knock) {
    for (const auto& header :
         {FrameHeader(audio::VstConnection::kMagic, audio::VstConnection::kMaxPayloadBytes + 1),
          FrameHeader(0x12345678u, 5)}) {
      const int lostBefore = lost_.load();
      auto client = connectPlugin();
      client->sendBytes(header);
      EXPECT_TRUE(client->waitForClose());
      EXPECT_TRUE(WaitUntil([&] { return lost_.load() == lostBefore + 1; }));
    }
  }
  EXPECT_EQ(WarningLines(log), 2);
  EXPECT_TRUE(log.Contains(google::GLOG_WARNING, "Link frame without its magic number"));
  EXPECT_TRUE(log.Contains(google::GLOG_WARNING, "over the limit"));
}

// A frame is logged by its kind and size: a mebibyte of text would otherwise land in the log.
TEST_F(LinkTest, ALargestFrameAddsOneShortLogLine) {
  LogCapture log;
  auto client = connectClient();
  client->send(std::string(audio::VstConnection::kMaxPayloadBytes - 5, 'x') + " STOP");
  ASSERT_TRUE(WaitUntil([&] { return stops_.load() == 1; }));
  const std::string expected =
      "messageReceived, STOP, " + std::to_string(audio::VstConnection::kMaxPayloadBytes) + " bytes";
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, expected));
  for (const auto& record : log.records()) EXPECT_LT(record.text.size(), 200u) << record.text;
}

// The owner is asked of the kernel for the peer's socket alone, whatever else is open.
TEST_F(LinkTest, ThePeersOwnerIsFoundForEachOfManyConnections) {
  std::vector<std::unique_ptr<LinkClient>> others;
  for (int i = 0; i < 50; ++i) others.push_back(connectClient());
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int accepted = accept(listener, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  EXPECT_EQ(audio::loopbackPeerOwner(accepted), std::optional<uid_t>(geteuid()));
  close(client);
  EXPECT_EQ(audio::loopbackPeerOwner(listener), std::nullopt);
  close(accepted);
  close(listener);
}

TEST_F(LinkTest, ANewcomerTakesTheConnectionOverOnceItSpeaksWithoutANewNotification) {
  auto first = connectPlugin();
  ASSERT_TRUE(WaitUntil([&] { return made_.load() == 1; }));
  auto second = connectClient();
  // Its handshake frame is read whole by the connection it takes over.
  second->send("START");
  EXPECT_TRUE(first->waitForClose());
  ASSERT_TRUE(WaitUntil([&] { return plays_.load() == 1; }));
  second->send("STOP");
  ASSERT_TRUE(WaitUntil([&] { return stops_.load() == 1; }));
  EXPECT_EQ(made_.load(), 1);
  EXPECT_EQ(lost_.load(), 0);
}

// A web page's request or a port scan must not cost the plug-in its audio.
TEST_F(LinkTest, NewcomersWithoutTheHandshakeAreClosedOnceLoggedAndLeaveTheLinkUp) {
  LogCapture log;
  auto plugin = connectPlugin();
  ASSERT_TRUE(WaitUntil([&] { return made_.load() == 1; }));
  const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const std::vector<std::vector<unsigned char>> strangers = {
      std::vector<unsigned char>(request.begin(), request.end()),
      FrameHeader(0x12345678u, 5),
      FrameHeader(audio::VstConnection::kMagic, audio::VstConnection::kMaxPayloadBytes + 1),
      {},
  };
  for (const auto& bytes : strangers) {
    auto stranger = connectClient();
    stranger->sendBytes(bytes);
    if (bytes.empty()) continue;
    EXPECT_TRUE(stranger->waitForClose());
  }
  // Hung up at once, before a byte: also no handshake.
  connectClient().reset();

  plugin->send("START");
  ASSERT_TRUE(WaitUntil([&] { return plays_.load() == 1; }));
  EXPECT_FALSE(plugin->hasPendingBytes());
  EXPECT_EQ(lost_.load(), 0);
  EXPECT_EQ(WarningLines(log), 1);
  EXPECT_TRUE(log.Contains(google::GLOG_WARNING, "did not open with the link's handshake"));
}

// A process of the user's own that connects but does not speak the link's framing never becomes
// the link: the transport, and with it the editor's loop and save state, hear nothing of it and
// it is sent no audio. The user's plug-in still becomes the link after such strangers.
TEST_F(LinkTest, StrangersNeverBecomeTheLinkAndAPluginStillDoesAfterThem) {
  addClip();
  ContextBridge::seek(0.0);
  ContextBridge::startBeat();
  {
    const audio::ScopedHandshakeWait shortWait(std::chrono::milliseconds(300));
    auto silent = connectClient();
    // The transport plays on until the stranger is closed: a link made meanwhile would stream.
    bool streamed = false;
    EXPECT_TRUE(WaitUntil([&] {
      render(kBlock);
      streamed = streamed || silent->hasPendingBytes();
      return streamed || silent->closedNow();
    }));
    EXPECT_FALSE(streamed);
  }
  // With a wait no test outlasts, a close can only come from the bytes themselves.
  const audio::ScopedHandshakeWait endlessWait(std::chrono::hours(1));
  const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const std::vector<std::vector<unsigned char>> junk = {
      std::vector<unsigned char>(request.begin(), request.end()),
      FrameHeader(0x12345678u, 0),
      FrameHeader(audio::VstConnection::kMagic, audio::VstConnection::kMaxPayloadBytes + 1),
  };
  for (const auto& bytes : junk) {
    auto stranger = connectClient();
    stranger->sendBytes(bytes);
    EXPECT_TRUE(stranger->waitForClose());
  }
  render(kBlock);
  EXPECT_EQ(made_.load(), 0);
  EXPECT_EQ(plays_.load(), 0);
  EXPECT_EQ(stops_.load(), 0);
  EXPECT_TRUE(seeks().empty());

  auto plugin = connectClient();
  plugin->send("START");
  ASSERT_TRUE(WaitUntil([&] { return plays_.load() == 1; }));
  EXPECT_EQ(made_.load(), 1);
  render(kBlock);
  EXPECT_TRUE(plugin->readFrame().has_value());
}

TEST_F(LinkTest, ConnectionsFromAnotherUserAreRefusedAndLoggedOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "connecting as another user needs the tests to run as root";
  LogCapture log;
  for (int knock = 0; knock < 3; ++knock) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Only system calls from here on: the child of a threaded process.
      alarm(20);
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
      const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(port_));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(3);
      char byte;
      // The engine closes the connection at once.
      _exit(recv(socket, &byte, 1, 0) == 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_TRUE(WaitUntil([&] {
    return log.Contains(google::GLOG_WARNING, "Refused a link connection from user 65534");
  }));
  EXPECT_EQ(WarningLines(log), 1);
  EXPECT_EQ(made_.load(), 0);

  // The user's own plug-in still connects.
  auto client = connectPlugin();
  EXPECT_TRUE(WaitUntil([&] { return made_.load() == 1; }));
}

TEST_F(LinkTest, AnExportNeitherStreamsToThePluginNorIsSilencedByIt) {
  addClip();
  auto client = connectClient();
  client->send("START");
  ASSERT_TRUE(WaitUntil([&] { return plays_.load() == 1; }));
  std::atomic<int> ends{0};
  ContextBridge::mExportEndHandler = [&] { ends.fetch_add(1); };
  const auto target = folder_ / "master.wav";
  ASSERT_TRUE(ContextBridge::ExportAudio({ContextBridge::getMasterTrackID()}, {target.string()}, 2,
                                         kRate, 32, 0.0, 0.5));
  ASSERT_TRUE(WaitUntil([&] { return ends.load() == 1; }));
  EXPECT_GT(Rms(ReadWav(target).channel(1)), 0.2);
  EXPECT_FALSE(client->hasPendingBytes());
}

}  // namespace
}  // namespace cantiva::test
