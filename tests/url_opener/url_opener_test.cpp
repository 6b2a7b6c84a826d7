/*
 * Opens URLs with a recorder in place of the desktop and checks which schemes are handed on, what
 * the opener returns, and that a recorder restores the handler that was active before it.
 */
#include <gtest/gtest.h>

#include "url_recorder.h"

namespace {

struct UrlCase {
  const char* url;
  bool opened;
};

class UrlOpenerTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlOpenerTest, HandsOnOnlyWebPagesAndLocalFiles) {
  cantiva::test::UrlRecorder recorder;
  const QUrl url(QString::fromLatin1(GetParam().url));
  EXPECT_EQ(url_opener::Open(url), GetParam().opened);
  // A refused URL must not reach the handler at all; a false result alone would not show that.
  EXPECT_EQ(recorder.urls(), GetParam().opened ? QList<QUrl>{url} : QList<QUrl>{});
}

// QUrl turns the scheme into lower case, so the upper-case entry counts as a web page. An empty
// URL has no scheme and is refused.
INSTANTIATE_TEST_SUITE_P(Schemes, UrlOpenerTest,
                         ::testing::Values(UrlCase{"https://help.example/service", true},
                                           UrlCase{"HTTP://example.org/a", true},
                                           UrlCase{"file:///tmp/works", true},
                                           UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"smb://host/share", false}, UrlCase{"", false}));

TEST(UrlOpenerScopeTest, RestoresThePreviousHandler) {
  cantiva::test::UrlRecorder outer;
  {
    cantiva::test::UrlRecorder inner;
    url_opener::Open(QUrl("https://a.example"));
    EXPECT_EQ(inner.urls().size(), 1);
  }
  url_opener::Open(QUrl("https://b.example"));
  // The first URL went to the inner recorder only. After its scope ends the outer one records
  // again, so it holds just the second.
  EXPECT_EQ(outer.urls(), QList<QUrl>{QUrl("https://b.example")});
}

}  // namespace
