/*
 * Runs chat questions and feedback on answers through the provider and the local service. Two
 * helpers send the hub signal and wait until one more outcome is recorded, so each test reads as a
 * plain sequence of steps. Successes and failures are kept in matching lists, one for records and
 * one for error texts, and the last entry of each belongs to the latest call. The feedback test
 * depends on its order, since each verdict starts from the flags left by the one before.
 */
#include <QJsonArray>
#include <QJsonDocument>

#include "models/hub/model_provider.h"
#include "models/network/chat_info.h"
#include "network_fixture.h"

namespace cantiva::test {
namespace {

class NetworkChatTest : public NetworkFixture {
 protected:
  // A success adds an empty error text and a failure adds a null record. Both lists therefore grow
  // together, and the same position in each describes the same outcome.
  NetworkChatTest() {
    On(&ModelProvider::SnRepChatGetReplySuccessByNet,
       [this](const std::shared_ptr<ChatInfo>& info) {
         answers_.push_back(info);
         errors_.append(QString());
       });
    On(&ModelProvider::SnRepChatGetReplyFailByNet, [this](const QString& error) {
      answers_.push_back(nullptr);
      errors_.append(error);
    });
    On(&ModelProvider::SnRepChatLikeReplySuccessByNet,
       [this](const std::shared_ptr<ChatInfo>& info) {
         liked_.push_back(info);
         feedback_errors_.append(QString());
       });
    On(&ModelProvider::SnRepChatLikeReplyFailByNet, [this](const QString& error) {
      liked_.push_back(nullptr);
      feedback_errors_.append(error);
    });
  }

  void Ask(const QString& text) {
    // Taken before the signal is sent, so an answer that comes at once is still counted. A failure
    // ends the wait as well, so the caller has to look at which of the two it got.
    const size_t before = answers_.size();
    emit hub_->SnReqChatGetReplyByNet("font-id", ChatRequestInfo("chatter-1", text));
    ASSERT_TRUE(WaitFor([&] { return answers_.size() == before + 1; }));
  }

  // The record is shared and not copied by this helper, so changes to its flags are visible to the
  // test that passed it in.
  void Judge(const std::shared_ptr<ChatInfo>& info, bool is_like) {
    const size_t before = liked_.size();
    emit hub_->SnReqChatLikeByNet(info, is_like);
    ASSERT_TRUE(WaitFor([&] { return liked_.size() == before + 1; }));
  }

  std::vector<std::shared_ptr<ChatInfo>> answers_;
  QStringList errors_;
  std::vector<std::shared_ptr<ChatInfo>> liked_;
  QStringList feedback_errors_;
};

TEST_F(NetworkChatTest, ChatPostsTheMessageWithTheChatHeader) {
  ASSERT_TRUE(service_);
  QJsonObject config = DefaultConfig();
  config.insert(
      "chat",
      QJsonObject{{"message", "答"},
                  {"metadata", QJsonObject{{"TraceId", "t"}, {"MessageId", "m"}, {"VtId", "v"}}}});
  service_->Configure(config);
  StartProvider();
  Ask("你好");
  ASSERT_TRUE(answers_.back());
  EXPECT_EQ(answers_.back()->getContent(), "答");
  EXPECT_EQ(answers_.back()->trace_id(), "t");
  EXPECT_EQ(answers_.back()->message_id(), "m");
  EXPECT_EQ(answers_.back()->begin_id(), "v");
  const QJsonObject request = service_->Requests().last().toObject();
  EXPECT_EQ(request.value("path"), "/chatter/chat");
  // The chat request carries this header in addition to the partner number.
  EXPECT_EQ(request.value("headers")["subpartnerid"], "Chat");
  EXPECT_EQ(request.value("headers")["partnerid"], "656");
  EXPECT_EQ(request.value("headers")["content-type"], "application/json");
  const QString body = request.value("body").toString();
  // The text is compared byte for byte: keys in alphabetical order, an indent of four spaces, a
  // newline at the end, and the Chinese text sent as it is and not as escapes.
  EXPECT_EQ(body, "{\n    \"chatter\": \"chatter-1\",\n    \"text\": \"你好\"\n}\n");
}

TEST_F(NetworkChatTest, ChatFailuresCarryTheirTexts) {
  ASSERT_TRUE(service_);
  StartProvider();
  // Metadata without a message is no answer, so the parser rejects it and a fixed text is shown.
  // The status 500 further down is reported with the text of the HTTP error instead.
  service_->Script("/chatter/chat", {{"body", R"({"metadata":{"TraceId":"t"}})"}});
  Ask("x");
  EXPECT_EQ(errors_.back(), "解析对话失败，请稍后重试~");
  service_->Script("/chatter/chat", {{"status", 500}});
  Ask("x");
  EXPECT_FALSE(answers_.back());
  EXPECT_TRUE(errors_.back().contains("Internal Server Error")) << errors_.back().toStdString();
}

TEST_F(NetworkChatTest, FeedbackSetsTheFlagsOnlyWhenAccepted) {
  ASSERT_TRUE(service_);
  StartProvider();
  auto info = std::make_shared<ChatInfo>();
  info->setContent("答");
  info->set_trace_id("t");
  info->set_message_id("m");
  info->set_begin_id("v");
  Judge(info, true);
  // The reply must hand back the very object that was judged, not an equal copy, because the flags
  // are set on it.
  ASSERT_EQ(liked_.back(), info);
  EXPECT_TRUE(info->is_like());
  EXPECT_FALSE(info->is_dislike());
  const QJsonObject request = service_->Requests().last().toObject();
  EXPECT_EQ(request.value("path"), "/report/feedback");
  // Unlike the chat request, feedback has no partner header. The partner number travels in the
  // body.
  EXPECT_FALSE(request.value("headers").toObject().contains("partnerid"));
  EXPECT_FALSE(request.value("headers").toObject().contains("authorization"));
  const QJsonObject body =
      QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
  EXPECT_EQ(body.value("Partner"), 656);
  EXPECT_EQ(body.value("TraceId"), "t");
  const QJsonObject message = body.value("Messages")[0].toObject();
  EXPECT_EQ(message.value("Feedback"), "喜欢");
  EXPECT_EQ(message.value("BeingId"), "v");
  // The outer and inner times must be equal, so both have to come from one reading of the clock.
  // Two readings could differ by a millisecond.
  EXPECT_EQ(message.value("Timestamp"), body.value("Timestamp"));

  // The opposite verdict has to clear the earlier flag, since an answer cannot be liked and
  // disliked at once.
  Judge(info, false);
  EXPECT_FALSE(info->is_like());
  EXPECT_TRUE(info->is_dislike());

  // Lower-case "ok" is refused. The flags must then still show the previous dislike, which proves
  // that they are not changed ahead of the service's answer and left that way.
  service_->Script("/report/feedback", {{"body", R"({"Status":"ok"})"}});
  Judge(info, true);
  EXPECT_FALSE(liked_.back());
  EXPECT_EQ(feedback_errors_.back(), "参数错误");
  EXPECT_FALSE(info->is_like());
  EXPECT_TRUE(info->is_dislike());
}

}  // namespace
}  // namespace cantiva::test
