/*
 * Drives the scan login as a chain of requests and answers, both of them signals on the
 * ModelProvider hub. An anonymous login yields a temporary token, the token yields a code with its
 * key, and the timer then polls with token and key until an outcome is known. InitSn() has to run
 * before LoadData(), or the answers would reach no slot. The view is not owned and must outlive
 * the presenter's use of it.
 */
#include "view/dialog/login/login_dialog_presenter.h"

#include "models/hub/model_provider.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/clock/ui_timer.h"

namespace cantiva {

using View = LoginDialogContract::ViewInterface;

LoginDialogPresenter::LoginDialogPresenter(LoginDialogContract::ViewInterface* view)
    : timer_(UiClock::instance()->CreateTimer(this)), view_(view) {}

void LoginDialogPresenter::InitSn() {
  ModelProvider* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnRepTunevaleLoginAnonymousSuccessByNet, this,
          &LoginDialogPresenter::SlLoginByTunevaleAnonymousSuccess);
  connect(hub, &ModelProvider::SnRepTunevaleGetQRCodeSuccessByNet, this,
          &LoginDialogPresenter::SlRefreshTunevaleQRSuccess);
  connect(hub, &ModelProvider::SnRepTunevaleQueryQRResultSuccessByNet, this,
          &LoginDialogPresenter::SlQueryQRResultSuccess);
  connect(hub, &ModelProvider::SnRepRefreshTunevaleQRFail, this,
          &LoginDialogPresenter::SlGetQRCodeFail);
  connect(timer_, &UiTimer::timeout, this, &LoginDialogPresenter::SlRollQueryQRResult);
}

void LoginDialogPresenter::LoadData() { RefreshQRCode(); }

void LoginDialogPresenter::RefreshQRCode() {
  view_->UpdateQRStateView(View::kLoading);
  if (!temp_access_token_.isEmpty()) {
    emit ModelProvider::instance()->SnReqTunevaleGetQRCodeByNet(temp_access_token_);
  } else {
    emit ModelProvider::instance()->SnReqTunevaleLoginAnonymousByNet();
  }
}

void LoginDialogPresenter::ReleaseSources() { timer_->stop(); }

void LoginDialogPresenter::SlLoginByTunevaleAnonymousSuccess(const QString& temp_access_token) {
  temp_access_token_ = temp_access_token;
  emit ModelProvider::instance()->SnReqTunevaleGetQRCodeByNet(temp_access_token_);
}

void LoginDialogPresenter::SlRefreshTunevaleQRSuccess(const QString& url, const QString& key) {
  if (!view_->ShowQRResult(url)) {
    // A code that cannot be drawn must not be polled as if the user could scan it.
    ReleaseSources();
    view_->UpdateQRStateView(View::kFailed);
    return;
  }
  // The key and the deadline are set before the timer starts, because each tick reads both. A new
  // code replaces them and so gets its full 300 s.
  key_ = key;
  view_->UpdateQRStateView(View::kCodeShown);
  expire_time_ = UiClock::instance()->CurrentDateTime().addSecs(code_lifetime_s_);
  timer_->start(kPollIntervalMs);
}

// The time is checked before asking: a code shown at 12:00:00 is polled while the clock is before
// 12:05:00, and the first tick at or after that marks it expired.
void LoginDialogPresenter::SlRollQueryQRResult() {
  if (UiClock::instance()->CurrentDateTime() < expire_time_) {
    emit ModelProvider::instance()->SnReqTunevaleQueryQRResultByNet(temp_access_token_, key_);
    return;
  }
  ReleaseSources();
  view_->UpdateQRStateView(View::kExpired);
}

// 800 and 804 both stop the polling and offer a refresh, and 803 hands over to the view, which
// stops the timer as it closes. Other statuses change nothing, so the next tick asks again.
void LoginDialogPresenter::SlQueryQRResultSuccess(const QString& /*message*/, int status) {
  if (status == kStatusExpired || status == kStatusRefused) {
    ReleaseSources();
    view_->UpdateQRStateView(View::kExpired);
  } else if (status == kStatusConfirmed) {
    view_->AuthSuccess();
  }
}

void LoginDialogPresenter::SlGetQRCodeFail(const QString& text) {
  view_->showTips(text, ToastMsg::TOAST_INFO);
  view_->UpdateQRStateView(View::kFailed);
}

}  // namespace cantiva
