/*
 * Builds the JSON bodies for a chat message and for a like or dislike, and reads the answers to
 * both. The functions keep no state: the ids that ParseChatReply stores from "metadata" travel in
 * the ChatInfo, and FeedbackRequestBody sends them back, with "VtId" returning as "BeingId".
 */
#include "models/network/chat_replies.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace cantiva {

namespace {

constexpr char kScenario[] = "Cantiva";
constexpr int kPartner = 656;
constexpr int kTextContent = 1;
constexpr char kLike[] = "喜欢";
constexpr char kDislike[] = "不喜欢";
constexpr char kTimestampFormat[] = "yyyy-MM-ddTHH:mm:ss.zzz";

}  // namespace

QJsonObject ChatRequestBody(const ChatRequestInfo& info) {
  return {{"chatter", info.GetChatter()}, {"text", info.getText()}};
}

std::shared_ptr<ChatInfo> ParseChatReply(const QByteArray& body) {
  // Text that is not valid JSON, or whose top level is not an object, gives an empty object here
  // and so ends as null below.
  const QJsonObject root = QJsonDocument::fromJson(body).object();
  if (!root.contains("message")) return nullptr;
  auto info = std::make_shared<ChatInfo>();
  info->setContent(root.value("message").toString());
  if (root.contains("metadata")) {
    const QJsonObject metadata = root.value("metadata").toObject();
    info->set_trace_id(metadata.value("TraceId").toString());
    info->set_message_id(metadata.value("MessageId").toString());
    info->set_begin_id(metadata.value("VtId").toString());
  }
  return info;
}

QJsonObject FeedbackRequestBody(const ChatInfo& info, bool is_like, const QDateTime& now_utc) {
  // Converted to UTC first because the format carries no zone mark: 10:00 at UTC+8 is sent as
  // 02:00.
  const QString timestamp = now_utc.toUTC().toString(kTimestampFormat);
  const QJsonObject message{
      {"Content", info.getContent()},   {"ContentType", kTextContent},
      {"BeingId", info.begin_id()},     {"Timestamp", timestamp},
      {"MessageId", info.message_id()}, {"Feedback", is_like ? kLike : kDislike}};
  return {{"Scenario", kScenario},
          {"Partner", kPartner},
          {"TraceId", info.trace_id()},
          {"Timestamp", timestamp},
          {"Messages", QJsonArray{message}}};
}

bool FeedbackAccepted(const QByteArray& body) {
  return QJsonDocument::fromJson(body).object().value("Status").toString() == "OK";
}

}  // namespace cantiva
