#include "models/network/masked_path.h"

#include <gtest/gtest.h>

namespace cantiva {
namespace {

struct MaskCase {
  const char* url;
  const char* logged;
};

// A token in the path is replaced whether it went out as typed or percent-encoded; the query,
// where a token may also travel, never reaches the log.
TEST(MaskedPathTest, TokensInThePathAreMaskedAndTheQueryIsLeftOut) {
  const QStringList secrets{"tok/+?#x", "plain-token", ""};
  const MaskCase cases[] = {
      {"https://svc.test/union/login/tok%2F%2B%3F%23x", "/union/login/***"},
      {"https://svc.test/union/refresh/plain-token", "/union/refresh/***"},
      {"https://svc.test/a/plain-token/b?token=plain-token&x=1", "/a/***/b"},
      {"https://svc.test/list?access=tok%2F%2B%3F%23x", "/list"},
      {"https://svc.test/nothing/secret", "/nothing/secret"},
  };
  for (const MaskCase& c : cases) {
    EXPECT_EQ(MaskedPath(c.url, secrets), c.logged) << c.url;
  }
}

TEST(MaskedPathTest, ErrorTextsLoseEveryFormOfTheToken) {
  const QString text =
      "Error transferring https://svc.test/union/login/tok%2F%2B%3F%23x?t=tok/+?#x - refused";
  EXPECT_EQ(MaskSecrets(text, {"tok/+?#x"}),
            "Error transferring https://svc.test/union/login/***?t=*** - refused");
}

}  // namespace
}  // namespace cantiva
