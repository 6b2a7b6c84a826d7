/*
 * Feeds single HTTP request lines to ParseTokenRequestLine and checks which ones yield a token
 * pair, then checks the states that NewLoginState makes. No dialog or socket takes part, so each
 * rule of the parser is tried on its own.
 */
#include "view/dialog/login/login_request.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace cantiva {
namespace {

constexpr char kState[] = "0123456789abcdef0123456789abcdef";

// One request line and the pair it must give; name becomes the test's name, so it has to be unique
// and made of letters, digits and underscores.
struct LineCase {
  const char* name;
  const char* line;
  // Empty when nothing may be taken.
  const char* access;
  const char* refresh;
};

class TokenRequestLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TokenRequestLineTest, TakesOnlyTheStartedLoginsPair) {
  const LineCase& c = GetParam();
  QByteArray line(c.line);
  // The table writes <state> where the started login's state belongs. Lines without the
  // placeholder keep their missing or foreign state.
  line.replace("<state>", kState);
  const auto pair = ParseTokenRequestLine(line, kState);
  // An empty access field means the parser must return nothing at all, not a pair with empty
  // strings.
  if (*c.access == '\0') {
    EXPECT_FALSE(pair.has_value());
    return;
  }
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(pair->access_token, c.access);
  EXPECT_EQ(pair->refresh_token, c.refresh);
}

// Values are cut at & and = before they are percent-decoded: a%2Fb%2B becomes "a/b+" and c%23
// becomes "c#".
INSTANTIATE_TEST_SUITE_P(
    Lines, TokenRequestLineTest,
    ::testing::Values(
        LineCase{"any_second_name", "GET /<state>/?token=A&x=R HTTP/1.1", "A", "R"},
        LineCase{"value_cut_at_equals", "GET /<state>/?token=a=b&r=c HTTP/1.1", "a", "c"},
        LineCase{"later_items_ignored", "GET /<state>/?token=A&r=R&z=Q HTTP/1.1", "A", "R"},
        LineCase{"percent_decoded", "GET /<state>/?token=a%2Fb%2B&r=c%23 HTTP/1.1", "a/b+", "c#"},
        LineCase{"token_alone", "GET /<state>/?token=A HTTP/1.1", "", ""},
        LineCase{"empty_access", "GET /<state>/?token=&r=R HTTP/1.1", "", ""},
        LineCase{"empty_refresh", "GET /<state>/?token=A&r= HTTP/1.1", "", ""},
        LineCase{"refresh_without_equals", "GET /<state>/?token=A&r HTTP/1.1", "", ""},
        LineCase{"missing_state", "GET /?token=A&r=R HTTP/1.1", "", ""},
        LineCase{"wrong_state", "GET /fedcba9876543210fedcba9876543210/?token=A&r=R HTTP/1.1", "",
                 ""},
        LineCase{"state_not_first", "GET /x/<state>/?token=A&r=R HTTP/1.1", "", ""},
        LineCase{"no_blank", "/<state>/?token=A&r=R", "", ""}, LineCase{"empty", "", "", ""},
        // Only the first part with the mark counts, even when a later one would fit.
        LineCase{"first_mark_only", "GET /other/?token=A&r=R /<state>/?token=B&r=S", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoginStateTest, IsFreshAndHexadecimal) {
  const QString first = NewLoginState();
  // The anchors demand exactly 32 lowercase digits, the form in which the state is put into the
  // redirect path.
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(first).hasMatch()) << first.toStdString();
  EXPECT_NE(first, NewLoginState());
}

}  // namespace
}  // namespace cantiva
