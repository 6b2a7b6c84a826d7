/*
 * Checks the metadata entries that go with a synthesis call, the deadline of its client context
 * and the nesting of access token sources. Metadata is compared as an ordered list, so a moved
 * entry fails as surely as a wrong value. The token comes from a process-wide source that
 * ScopedAccessTokenSource replaces until its scope ends; a test that installs none runs with
 * nobody signed in.
 */
#include "ai/engine/synth_call_context.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSysInfo>
#include <chrono>
#include <memory>

#include "ai/engine/access_token_source.h"
#include "monotonic_deadline.h"

namespace cantiva {
namespace {

class FixedToken : public AccessTokenSource {
 public:
  explicit FixedToken(QString token) : token_(std::move(token)) {}
  QString getAfRefreshToken() const override { return token_; }

 private:
  QString token_;
};

// Drops the values, some of which depend on the machine, and keeps the order.
std::vector<std::string> Keys(const SynthMetadata& metadata) {
  std::vector<std::string> keys;
  for (const auto& entry : metadata) keys.push_back(entry.first);
  return keys;
}

TEST(SynthRequestMetadata, BaseCallCarriesEveryEntryInOrder) {
  ScopedAccessTokenSource token(std::make_shared<FixedToken>("refresh-123"));
  // The version name comes from application-wide Qt state, so it must be set before the metadata
  // is built. It stays set for tests that run later in the same process.
  QCoreApplication::setApplicationVersion("3.0.3");
  const SynthMetadata metadata =
      SynthRequestMetadata({QString::fromUtf8("你好"), "0f8fad5b-d9cb-469f-a165-70867728950e"},
                           SynthCallKind::kBaseOrRap);
  // The architecture and product name are asked from Qt here too, so the comparison holds on
  // whatever machine runs it.
  const SynthMetadata expected = {
      {"pattern-info", "5L2g5aW9"},
      {"application-version-code", "40"},
      {"application-version-name", "3.0.3"},
      {"architecture-abi", QSysInfo::currentCpuArchitecture().toStdString()},
      {"authorization", "Bearer refresh-123"},
      {"platform-with-version", QSysInfo::prettyProductName().toStdString()},
      {"trace-id", "0f8fad5b-d9cb-469f-a165-70867728950e"},
      {"partner-id", kSynthPartnerId},
  };
  EXPECT_EQ(metadata, expected);
  EXPECT_EQ(std::string(kSynthPartnerId).size(), 3u);
}

TEST(SynthRequestMetadata, AdditionAndWaveCallsCarryNoPatternInfo) {
  // For these calls the pattern-info entry is left out altogether, not sent empty.
  const auto keys = Keys(SynthRequestMetadata({"abc", "t"}, SynthCallKind::kAdditionOrWave));
  EXPECT_EQ(keys, (std::vector<std::string>{"application-version-code", "application-version-name",
                                            "architecture-abi", "authorization",
                                            "platform-with-version", "trace-id", "partner-id"}));
}

TEST(SynthRequestMetadata, EmptyLyricsAndNobodySignedIn) {
  const SynthMetadata metadata = SynthRequestMetadata({}, SynthCallKind::kBaseOrRap);
  EXPECT_EQ(metadata.front(), (std::pair<std::string, std::string>{"pattern-info", ""}));
  // Index 4 is the place of authorization when pattern-info comes first. Without a token the entry
  // is still sent, with the scheme and its trailing space.
  EXPECT_EQ(metadata[4], (std::pair<std::string, std::string>{"authorization", "Bearer "}));
}

TEST(AccessTokenSource, ScopedSourceIsRestored) {
  {
    ScopedAccessTokenSource outer(std::make_shared<FixedToken>("outer"));
    {
      ScopedAccessTokenSource inner(std::make_shared<FixedToken>("inner"));
      EXPECT_EQ(AccessTokenSource::instance()->getAfRefreshToken(), "inner");
    }
    EXPECT_EQ(AccessTokenSource::instance()->getAfRefreshToken(), "outer");
  }
  // With both scopes gone the default source is back, and its token is empty.
  EXPECT_TRUE(AccessTokenSource::instance()->getAfRefreshToken().isEmpty());
}

TEST(MakeSynthClientContext, DeadlineIsThirtySecondsAfterTheContextIsMade) {
  // The helper gets a function that makes the context, not a finished one, because the thirty
  // seconds count from the moment of making.
  test::ExpectMonotonicDeadline(
      [] { return MakeSynthClientContext({}, SynthCallKind::kBaseOrRap); },
      std::chrono::seconds(30));
}

}  // namespace
}  // namespace cantiva
