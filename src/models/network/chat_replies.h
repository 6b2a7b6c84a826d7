#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <memory>

#include "models/network/chat_info.h"
#include "models/network/network_records.h"

namespace cantiva {

// The chat request body: "chatter" and "text".
QJsonObject ChatRequestBody(const ChatRequestInfo& info);
// A new record from a chat answer, or null when the answer has no "message".
std::shared_ptr<ChatInfo> ParseChatReply(const QByteArray& body);

// The feedback body on one answer; both time stamps are |now_utc| as
// "yyyy-MM-ddTHH:mm:ss.zzz".
QJsonObject FeedbackRequestBody(const ChatInfo& info, bool is_like, const QDateTime& now_utc);
// Whether the feedback service accepted: "Status" is exactly "OK".
bool FeedbackAccepted(const QByteArray& body);

}  // namespace cantiva
