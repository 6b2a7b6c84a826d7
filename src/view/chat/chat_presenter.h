#pragma once

#include "view/chat/chat_contract.h"

namespace cantiva {

class UiTimer;

// Sends the user's messages and verdicts to the first chatter of the account through the hub
// and hands the answers to the view. User-interface thread only.
class ChatPresenter : public ChatContract::PresenterInterface {
  Q_OBJECT

 public:
  // The welcome waits this long after the chat is first opened.
  static constexpr int kWelcomeDelayMs = 300;

  explicit ChatPresenter(ChatContract::ViewInterface* view);

  void LoadData() override;
  void InitSn() override;
  void SendMsg(const QString& text) override;
  void ClickLike(const std::shared_ptr<ChatInfo>& info, bool like) override;

 public slots:
  void SlChatReplyFail(const QString& text);
  void SlChatReplySuccess(const std::shared_ptr<ChatInfo>& info);
  void SlInsertFirstShowChatMessage();

 private:
  void InsertWelcome();

  ChatContract::ViewInterface* view_;
  // The font id of the first chatter, read once.
  QString chatter_id_;
  UiTimer* welcome_timer_;
};

}  // namespace cantiva
