/*
 * Checks the chat answer parser and both ends of the feedback exchange, building the request body
 * and judging the reply, on literal data alone. An answer counts as soon as it has a message key,
 * and the ids from its metadata are optional. The feedback body is built from a filled ChatInfo,
 * the verdict and a given time, so it can be compared exactly.
 */
#include "models/network/chat_replies.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace cantiva::test {
namespace {

TEST(ChatReplyTest, MessageAloneGivesARecordWithEmptyIds) {
  const auto info = ParseChatReply(R"({"message":"你好"})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->getContent(), "你好");
  EXPECT_TRUE(info->trace_id().isEmpty());
  EXPECT_TRUE(info->message_id().isEmpty());
  EXPECT_TRUE(info->begin_id().isEmpty());
  EXPECT_FALSE(info->is_like());
  EXPECT_FALSE(info->is_dislike());
}

TEST(ChatReplyTest, MetadataFillsTheIds) {
  const auto info =
      ParseChatReply(R"({"message":"m","metadata":{"TraceId":"t","MessageId":"id","VtId":"v"}})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->trace_id(), "t");
  EXPECT_EQ(info->message_id(), "id");
  EXPECT_EQ(info->begin_id(), "v");
}

TEST(ChatReplyTest, NoMessageIsAFailure) {
  // The array holds the word message as an element, not as a key, so it fails like the empty body
  // does.
  for (const char* body : {R"({"metadata":{"TraceId":"t"}})", "{}", "[\"message\"]", ""}) {
    EXPECT_FALSE(ParseChatReply(body)) << body;
  }
  // A message that is not a string still counts, with empty content.
  const auto info = ParseChatReply(R"({"message":3})");
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->getContent().isEmpty());
}

TEST(FeedbackBodyTest, CarriesTheAnswerAndTheVerdict) {
  ChatInfo info;
  info.setContent("answer");
  info.set_trace_id("trace");
  info.set_message_id("message");
  info.set_begin_id("vt");
  // The time is passed in, which makes the text predictable: 12 ms must be padded to .012, and no
  // zone suffix follows.
  const QDateTime now(QDate(2024, 5, 6), QTime(7, 8, 9, 12), Qt::UTC);
  const QJsonObject like = FeedbackRequestBody(info, true, now);
  EXPECT_EQ(like.value("Scenario"), "Cantiva");
  EXPECT_EQ(like.value("Partner"), 656);
  EXPECT_EQ(like.value("TraceId"), "trace");
  EXPECT_EQ(like.value("Timestamp"), "2024-05-06T07:08:09.012");
  const QJsonArray messages = like.value("Messages").toArray();
  ASSERT_EQ(messages.size(), 1);
  const QJsonObject message = messages[0].toObject();
  // Comparing the whole object also catches an extra key. The begin id is sent under the key
  // BeingId.
  EXPECT_EQ(message, QJsonObject({{"Content", "answer"},
                                  {"ContentType", 1},
                                  {"BeingId", "vt"},
                                  {"Timestamp", "2024-05-06T07:08:09.012"},
                                  {"MessageId", "message"},
                                  {"Feedback", "喜欢"}}));
  EXPECT_EQ(FeedbackRequestBody(info, false, now).value("Messages")[0]["Feedback"], "不喜欢");
}

TEST(FeedbackBodyTest, OnlyStatusOkIsAccepted) {
  EXPECT_TRUE(FeedbackAccepted(R"({"Status":"OK"})"));
  // The match is case-sensitive and needs a JSON object, so "ok" and the bare text OK are both
  // refused.
  for (const char* body : {R"({"Status":"ok"})", R"({"Status":"FAIL"})", "{}", "OK"}) {
    EXPECT_FALSE(FeedbackAccepted(body)) << body;
  }
}

}  // namespace
}  // namespace cantiva::test
