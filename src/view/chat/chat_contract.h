#pragma once

#include <QString>
#include <memory>

#include "view/common/contract/base_presenter_interface.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

class ChatInfo;

// The chat dock's view and presenter.
struct ChatContract {
  class ViewInterface : public BaseViewInterface {
   public:
    virtual void AddUserMsg(const std::shared_ptr<ChatInfo>& info) = 0;
    // Adds the persona's answer and lets the user write again.
    virtual void AddAIMsg(const std::shared_ptr<ChatInfo>& info) = 0;
    virtual void SetEditEnable(bool enable) = 0;
    virtual void ClickLikeSuccess(const std::shared_ptr<ChatInfo>& info) = 0;
    virtual void ClickLikeFail(const QString& text) = 0;
  };

  class PresenterInterface : public BasePresenterInterface {
   public:
    using BasePresenterInterface::BasePresenterInterface;
    // |text| is already trimmed.
    virtual void SendMsg(const QString& text) = 0;
    virtual void ClickLike(const std::shared_ptr<ChatInfo>& info, bool like) = 0;
  };
};

}  // namespace cantiva
