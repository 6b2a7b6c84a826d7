/*
 * Checks the form encoder as plain functions and the HTTP client against a local service, so that
 * time limits, error statuses and aborts run through real requests. A request is built by chained
 * calls and started by exec, and its callbacks run later, from the event loop that WaitFor keeps
 * turning. The callbacks write to locals of the test, which the test reads after the wait. Where a
 * callback must not run, the test waits past the scripted delay before it decides.
 */
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QPointer>

#include "http/form_encoding.h"
#include "http/http_client.h"
#include "http/http_response.h"
#include "hub_fixture.h"
#include "local_app_service.h"

namespace cantiva::test {
namespace {

TEST(FormEncodingTest, EveryByteButTheUnreservedIsEncodedAPercentSignToo) {
  // A percent sign in the input is data, even where it looks like an escape: "tok%41en" becomes
  // "tok%2541en", so decoding once gives back what was typed. New escapes use upper-case digits,
  // while the lower-case "2f" of the input is kept as text. A character outside ASCII is encoded
  // byte by byte in UTF-8, so é gives two escapes.
  const struct {
    const char* value;
    const char* encoded;
  } cases[] = {{"a b", "a%20b"},         {"a+b=c&d", "a%2Bb%3Dc%26d"}, {"tok%41en", "tok%2541en"},
               {"%2B%2f", "%252B%252f"}, {"100%", "100%25"},           {"%zz", "%25zz"},
               {"{\n}", "%7B%0A%7D"},    {"AZaz09-._~", "AZaz09-._~"}, {"é", "%C3%A9"}};
  for (const auto& c : cases) {
    EXPECT_EQ(AeaQt::EncodeQueryValue(QString::fromUtf8(c.value)), c.encoded) << c.value;
  }
}

TEST(FormEncodingTest, PairsFollowTheCharacterOrderOfTheirNames) {
  // Upper-case letters have lower character codes, so B comes before a. The space is written as
  // %20, not as a plus sign.
  EXPECT_EQ(AeaQt::EncodeForm({{"b", 1}, {"B", "x y"}, {"a", "3"}}), "B=x%20y&a=3&b=1");
}

TEST(FormEncodingTest, OnlyTheNamedValuesGoAsTheyAre) {
  // Both values are a%2Bb. The one named in the second argument passes unchanged, and the other
  // has its percent sign encoded once more.
  EXPECT_EQ(AeaQt::EncodeForm({{"sign", "a%2Bb"}, {"token", "a%2Bb"}}, {"sign"}),
            "sign=a%2Bb&token=a%252Bb");
}

// The kit on the test's own thread against the local service.
class HttpKitTest : public ::testing::Test {
 protected:
  // The service pointer can be empty after a failed start, so each test asserts it before use.
  HttpKitTest() : service_(LocalAppService::Start({})) {}

  std::unique_ptr<LocalAppService> service_;
  // Declared after the service, so it is destroyed first, while the service still exists.
  AeaQt::HttpClient client_;
};

TEST_F(HttpKitTest, ReplyAfterTheTimeLimitReachesOnlyTheFailureCallback) {
  ASSERT_TRUE(service_);
  // The answer is held back for 800 ms against a limit of 100 ms, so the limit ends the request
  // first.
  service_->Script("/version/update", {{"delay_ms", 800}});
  int successes = 0;
  QStringList failures;
  // The QPointer becomes null when the response is deleted, so the last check can see that it is
  // gone without touching freed memory.
  QPointer<AeaQt::HttpResponse> response =
      client_.get(service_->base_url() + "/version/update")
          .timeout(100)
          .onSuccess([&successes](const QByteArray&) { ++successes; })
          .onFailed([&failures](const QByteArray& error) { failures.append(error); })
          .exec();
  ASSERT_TRUE(WaitFor([&failures] { return !failures.isEmpty(); }));
  EXPECT_EQ(failures, QStringList({"Operation canceled"}));
  // Long enough for the late answer to have come.
  EXPECT_FALSE(WaitFor([&successes] { return successes > 0; }, 1200));
  EXPECT_TRUE(response.isNull());
}

TEST_F(HttpKitTest, ErrorStatusReachesTheFailureReplyWithStatusAndBody) {
  ASSERT_TRUE(service_);
  service_->Script("/union/login/", {{"status", 403}, {"body", "blocked"}});
  int successes = 0;
  int status = 0;
  QByteArray body;
  client_.get(service_->base_url() + "/union/login/x")
      .onSuccessReply([&successes](QNetworkReply*) { ++successes; })
      .onFailedReply([&](QNetworkReply* reply) {
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        body = reply->readAll();
      })
      .exec();
  // The status doubles as the signal to go on. The body is read in the same callback, so it is
  // ready as well.
  ASSERT_TRUE(WaitFor([&status] { return status != 0; }));
  EXPECT_EQ(status, 403);
  EXPECT_EQ(body, "blocked");
  EXPECT_EQ(successes, 0);
}

TEST_F(HttpKitTest, BodyAndReplyFormsBothGetTheWholeBody) {
  ASSERT_TRUE(service_);
  QByteArray from_body;
  QByteArray from_reply;
  // Reading a reply takes the data out of it, so serving one form of callback must not leave the
  // other with an empty body.
  client_.get(service_->base_url() + "/union/sounds")
      .onSuccess([&from_body](const QByteArray& body) { from_body = body; })
      .onSuccessReply([&from_reply](QNetworkReply* reply) { from_reply = reply->readAll(); })
      .exec();
  ASSERT_TRUE(WaitFor([&from_reply] { return !from_reply.isEmpty(); }));
  EXPECT_EQ(from_body, R"({"sounds":[]})");
  EXPECT_EQ(from_reply, from_body);
}

TEST_F(HttpKitTest, AbortedDownloadFailsAndNeverSucceeds) {
  ASSERT_TRUE(service_);
  // The delay keeps the request open long enough for the queued abort to reach it.
  service_->Script("/version/update", {{"delay_ms", 800}});
  QStringList errors;
  int successes = 0;
  AeaQt::HttpResponse* response =
      client_.get(service_->base_url() + "/version/update")
          .download(service_->folder() + "/out.json", true)
          .onDownloadFileError([&errors](const QString& error) { errors.append(error); })
          .onSuccessReply([&successes](QNetworkReply*) { ++successes; })
          .exec();
  // As a requester on another thread would: a queued call into the client's thread.
  QMetaObject::invokeMethod(response, "abort", Qt::QueuedConnection);
  ASSERT_TRUE(WaitFor([&errors] { return !errors.isEmpty(); }));
  EXPECT_FALSE(WaitFor([&successes] { return successes > 0; }, 1200));
  // Read after the long wait, so a second error for the same abort would be counted too.
  EXPECT_EQ(errors.size(), 1);
}

TEST_F(HttpKitTest, AnalyticsSinkAppendsThePostedLines) {
  ASSERT_TRUE(service_);
  QNetworkRequest request(QUrl(service_->base_url() + "/sa"));
  request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
  // The second body has no newline at its end, but the collected text must end with one, so lines
  // of separate posts cannot run together.
  for (const QByteArray& lines : {QByteArray("first\nsecond\n"), QByteArray("third")}) {
    // Naming the base class picks Qt's own post, which takes raw bytes and returns a reply that
    // the test has to release itself.
    QNetworkReply* reply = client_.QNetworkAccessManager::post(request, lines);
    ASSERT_TRUE(WaitFor([reply] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    reply->deleteLater();
  }
  EXPECT_EQ(service_->AnalyticsLines(), "first\nsecond\nthird\n");
}

}  // namespace
}  // namespace cantiva::test
