/*
 * Relays between the chat view and the hub's network signals. A sent text becomes a user row and a
 * request; the hub's reply returns through the slots, which add the answer's row or show the
 * error, and either way the input opens again. The welcome runs apart from this: a signal starts a
 * timer, whose timeout adds the greeting.
 */
#include "view/chat/chat_presenter.h"

#include "models/account/chatter.h"
#include "models/account/user_account.h"
#include "models/hub/model_provider.h"
#include "models/module/shell_module_services.h"
#include "models/network/chat_info.h"
#include "models/network/network_records.h"
#include "models/telemetry/sensor_center.h"
#include "view/chat/chat_text.h"
#include "view/common/clock/ui_clock.h"

namespace cantiva {

namespace {

// Null when the account has no chatter, so callers test the result.
std::shared_ptr<Chatter> FirstChatter() {
  const auto chatters = UserAccount::instance()->getChatters();
  return chatters.isEmpty() ? nullptr : chatters.first();
}

}  // namespace

// ChatWidget calls this from its initializer list, before its child widgets exist, so the view may
// only be stored here.
ChatPresenter::ChatPresenter(ChatContract::ViewInterface* view)
    : view_(view), welcome_timer_(UiClock::instance()->CreateTimer(this)) {
  if (const auto chatter = FirstChatter()) chatter_id_ = chatter->getFont();
  // UiClock's timers repeat by default; without this the greeting would be added every 300 ms.
  welcome_timer_->setSingleShot(true);
  connect(welcome_timer_, &UiTimer::timeout, this, &ChatPresenter::InsertWelcome);
}

void ChatPresenter::LoadData() {}

// Call once: the connections are not unique, so a second call would add each answer twice.
void ChatPresenter::InitSn() {
  auto* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnRepChatGetReplyFailByNet, this, &ChatPresenter::SlChatReplyFail);
  connect(hub, &ModelProvider::SnRepChatGetReplySuccessByNet, this,
          &ChatPresenter::SlChatReplySuccess);
  connect(hub, &ModelProvider::SnRepChatLikeReplySuccessByNet, this,
          [this](const std::shared_ptr<ChatInfo>& info) { view_->ClickLikeSuccess(info); });
  connect(hub, &ModelProvider::SnRepChatLikeReplyFailByNet, this,
          [this](const QString& text) { view_->ClickLikeFail(text); });
  connect(ChatModuleService::instance(), &ChatModuleService::SnInsertFirstShowChatMessage, this,
          &ChatPresenter::SlInsertFirstShowChatMessage);
}

void ChatPresenter::SendMsg(const QString& text) {
  const auto chatter = FirstChatter();
  const ChatRequestInfo request(chatter ? chatter->getFont() : QString(), text);
  // The question's row goes in before the request is emitted, so it stands above the answer even
  // if a directly connected slot replies at once.
  view_->AddUserMsg(std::make_shared<ChatInfo>(
      QString(), UserAccount::instance()->GetUserAvatarImgPath(), text, true));
  SensorCenter::instance()->SendChatContent(text);
  emit ModelProvider::instance()->SnReqChatGetReplyByNet(chatter_id_, request);
}

void ChatPresenter::ClickLike(const std::shared_ptr<ChatInfo>& info, bool like) {
  SensorCenter::instance()->SendClickLike(like);
  emit ModelProvider::instance()->SnReqChatLikeByNet(info, like);
}

void ChatPresenter::SlChatReplyFail(const QString& text) {
  view_->showTips(text, ToastMsg::TOAST_NORMAL);
  view_->SetEditEnable(true);
}

void ChatPresenter::SlChatReplySuccess(const std::shared_ptr<ChatInfo>& info) {
  // Set before the row is built, because the row's constructor finds its avatar by this id.
  info->setChatter(chatter_id_);
  view_->AddAIMsg(info);
}

// Starting again restarts the wait: signals at 0 ms and 200 ms give one greeting, at 500 ms.
void ChatPresenter::SlInsertFirstShowChatMessage() { welcome_timer_->start(kWelcomeDelayMs); }

void ChatPresenter::InsertWelcome() {
  const auto chatter = FirstChatter();
  auto* account = UserAccount::instance();
  auto welcome = std::make_shared<ChatInfo>(
      chatter_id_, account->GetUserAvatarImgPath(),
      chat_text::WelcomeText(account->getTunevaleName(), chatter ? chatter->getName() : QString()),
      false);
  welcome->set_first_message(true);
  // AddUserMsg() only appends a row; AddAIMsg() would also reopen the input, even while an answer
  // is awaited.
  view_->AddUserMsg(welcome);
}

}  // namespace cantiva
