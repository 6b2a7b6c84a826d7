/*
 * Checks which target strings count as loopback addresses and which transport is chosen for a
 * target. The first part feeds a table of targets to IsLoopbackTarget, one test for each entry.
 * The second shows that plaintext needs both a loopback target and a setting that allows it;
 * otherwise the choice is TLS.
 */
#include "ai/engine/synth_channel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace cantiva {
namespace {

struct TargetCase {
  std::string target;
  bool loopback;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TargetCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << '"' << c.target << '"'; }

class LoopbackTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(LoopbackTargetTest, RecognisesLoopbackAddressesOnly) {
  EXPECT_EQ(IsLoopbackTarget(GetParam().target), GetParam().loopback) << GetParam().target;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, LoopbackTargetTest,
    ::testing::Values(TargetCase{"127.0.0.1:50051", true}, TargetCase{"127.45.6.7:80", true},
                      TargetCase{"localhost:8080", true}, TargetCase{"LOCALHOST", true},
                      TargetCase{"[::1]:443", true}, TargetCase{"::1", true},
                      TargetCase{"dns:///localhost:80", true}, TargetCase{"dns:127.0.0.1:80", true},
                      TargetCase{"ipv4:127.0.0.1:1,127.0.0.2:2", true},
                      TargetCase{"ipv6:[::1]:80", true}, TargetCase{"synth.example.com:443", false},
                      TargetCase{"128.0.0.1:80", false}, TargetCase{"10.0.0.1:80", false},
                      TargetCase{"127.0.0.1.example.com:80", false},
                      TargetCase{"localhost.example.com:80", false}, TargetCase{"[::2]:80", false},
                      TargetCase{"::ffff:127.0.0.1", false},
                      TargetCase{"dns://8.8.8.8/localhost:80", false},
                      TargetCase{"ipv4:127.0.0.1:1,10.0.0.1:2", false},
                      TargetCase{"unix:/tmp/synth.sock", false}, TargetCase{"", false}));

TEST(SynthTransport, PlaintextOnlyForLoopbackAndOnlyWhenTheSettingAllowsIt) {
  const SynthChannelSettings defaults;
  EXPECT_TRUE(defaults.plaintext_on_loopback);
  EXPECT_EQ(ChooseSynthTransport("127.0.0.1:50051", defaults), SynthTransport::kPlaintext);
  EXPECT_EQ(ChooseSynthTransport("synth.example.com:443", defaults), SynthTransport::kTls);

  SynthChannelSettings tls_everywhere;
  // Turning the setting off takes plaintext away from loopback targets; for the remote target the
  // result is TLS either way.
  tls_everywhere.plaintext_on_loopback = false;
  EXPECT_EQ(ChooseSynthTransport("127.0.0.1:50051", tls_everywhere), SynthTransport::kTls);
  EXPECT_EQ(ChooseSynthTransport("synth.example.com:443", tls_everywhere), SynthTransport::kTls);
}

}  // namespace
}  // namespace cantiva
