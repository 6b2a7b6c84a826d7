#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace cantiva {

class ChatInfo;

// One message of the chat dock: the avatar, the text as written, and for the persona's answers
// (not the welcome) a like and a dislike button shown while the pointer is over the row.
class ItemChatListWidget : public QWidget {
  Q_OBJECT

 public:
  ItemChatListWidget(const std::shared_ptr<ChatInfo>& info, QWidget* parent);

  // The text's height: the label's height and one line height per line feed.
  int content_label_height() const { return content_height_; }
  // The buttons show the record's verdict.
  void RefreshLike();
  // Reloads the avatar of an answer written by the chatter |font|.
  void UpdateChatter(const QString& font);

 signals:
  // true for like, false for dislike.
  void SnClickLike(bool like, const std::shared_ptr<ChatInfo>& info);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void BuildForm();
  void InitView();
  void LoadAvatar();
  void OnLikeClicked();
  void OnDislikeClicked();
  void SetVerdictButtonsShown(bool shown);

  std::shared_ptr<ChatInfo> info_;
  QWidget* parent_ = nullptr;
  QLabel* avatar_lb_ = nullptr;
  QLabel* content_lb_ = nullptr;
  QPushButton* like_btn_ = nullptr;
  QPushButton* dis_like_btn_ = nullptr;
  int content_height_ = 0;
};

}  // namespace cantiva
