#pragma once

#include <QMap>
#include <QString>
#include <QWidget>
#include <memory>

#include "view/chat/chat_contract.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace cantiva {

class ChatPresenter;
class ItemChatListWidget;

// The chat dock: a header with the chatter's name, the messages, and a one-line input whose
// Enter (or the send icon) sends the text. While an answer is awaited the input refuses to
// send and the header says that the other side is typing.
class ChatWidget : public QWidget, public ChatContract::ViewInterface {
  Q_OBJECT

 public:
  explicit ChatWidget(QWidget* parent = nullptr);
  ~ChatWidget() override;

  void InitView() override;
  void InitData() override;
  void AddUserMsg(const std::shared_ptr<ChatInfo>& info) override;
  void AddAIMsg(const std::shared_ptr<ChatInfo>& info) override;
  void SetEditEnable(bool enable) override;
  void ClickLikeSuccess(const std::shared_ptr<ChatInfo>& info) override;
  void ClickLikeFail(const QString& text) override;

 public slots:
  void SlEtTextChanged();
  void SlEtReturnPressed();
  void SlPreparedChatterAvatarSuccess(const QString& font);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void InitLineEdit();
  void InitSn();
  void AddRow(const std::shared_ptr<ChatInfo>& info);

  ChatPresenter* presenter_;
  QLabel* title_lb_ = nullptr;
  QLabel* test_lb_ = nullptr;
  QListWidget* list_widget_ = nullptr;
  QLineEdit* send_et_ = nullptr;
  QLabel* send_lb_ = nullptr;
  QString chatter_name_;
  QString normal_placeholder_;
  QString waiting_placeholder_;
  // The rows of every message that is not the user's, so that a verdict finds its row.
  QMap<std::shared_ptr<ChatInfo>, ItemChatListWidget*> answer_rows_;
  bool edit_enabled_ = true;
};

}  // namespace cantiva
