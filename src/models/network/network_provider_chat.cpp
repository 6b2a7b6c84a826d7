// Chat messages to the chat persona and the user's feedback on its answers.
#include <QDateTime>

#include "http/http_client.h"
#include "models/hub/model_provider.h"
#include "models/network/chat_replies.h"
#include "models/network/network_provider.h"
#include "models/network/network_settings.h"

namespace cantiva {

namespace {

constexpr char kChatPath[] = "/chatter/chat";
constexpr char kChatUnreadable[] = "解析对话失败，请稍后重试~";
constexpr char kFeedbackRefused[] = "参数错误";

ModelProvider* Hub() { return ModelProvider::instance(); }

}  // namespace

// The first argument is ignored; only info shapes the request.
void NetworkProvider::SlReqChatGetReply(const QString&, const ChatRequestInfo& info) {
  Post(NetworkSettings::AppServiceUrl() + kChatPath, Headers::kCommon)
      .body(ChatRequestBody(info))
      .header("SubPartnerId", "Chat")
      .onSuccess([](const QByteArray& body) {
        // ParseChatReply gives null for a body that it cannot use, and that is reported as a
        // failure with a fixed text, so the success signal carries a non-null reply.
        if (std::shared_ptr<ChatInfo> reply = ParseChatReply(body)) {
          emit Hub()->SnRepChatGetReplySuccessByNet(reply);
        } else {
          emit Hub()->SnRepChatGetReplyFailByNet(kChatUnreadable);
        }
      })
      .onFailed([](const QByteArray& error) {
        emit Hub()->SnRepChatGetReplyFailByNet(QString::fromUtf8(error));
      })
      .exec();
}

void NetworkProvider::SlReqChatClickLike(const std::shared_ptr<ChatInfo>& chat_info, bool is_like) {
  // The request body and the success handler both dereference chat_info, so null has to be stopped
  // here; no signal is sent for it.
  if (!chat_info) return;
  Post(NetworkSettings::FeedbackUrl(), Headers::kNone)
      .body(FeedbackRequestBody(*chat_info, is_like, QDateTime::currentDateTimeUtc()))
      .onSuccess([chat_info, is_like](const QByteArray& body) {
        // An HTTP success is not enough: the service can still refuse the feedback in the body.
        if (!FeedbackAccepted(body)) {
          emit Hub()->SnRepChatLikeReplyFailByNet(NetworkProvider::tr(kFeedbackRefused));
          return;
        }
        // The flags change only after acceptance, so a refused or failed request leaves the shared
        // message as it was. They are set as opposites: is_like false gives like false and dislike
        // true.
        chat_info->set_like(is_like);
        chat_info->set_dislike(!is_like);
        emit Hub()->SnRepChatLikeReplySuccessByNet(chat_info);
      })
      .onFailed([](const QByteArray& error) {
        emit Hub()->SnRepChatLikeReplyFailByNet(QString::fromUtf8(error));
      })
      .exec();
}

}  // namespace cantiva
