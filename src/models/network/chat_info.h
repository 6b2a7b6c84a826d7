#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>

namespace cantiva {

// One message of a chat: the user's own, the persona's welcome, or the persona's answer with
// the service's ids that a verdict sends back. The network thread sets the like flags while
// the chat panel reads them, so the flags sit behind a lock; everything else is written on
// the user-interface thread only.
class ChatInfo {
 public:
  ChatInfo() = default;
  ChatInfo(const QString& chatter, const QString& avatar_img, const QString& content, bool is_user)
      : chatter_(chatter), avatar_img_(avatar_img), content_(content), is_user_(is_user) {}

  // The persona's id; empty in the user's own messages.
  const QString& getChatter() const { return chatter_; }
  void setChatter(const QString& chatter) { chatter_ = chatter; }
  // The avatar shown beside the user's messages.
  const QString& getAvatarImg() const { return avatar_img_; }
  void setAvatarImg(const QString& path) { avatar_img_ = path; }
  const QString& getContent() const { return content_; }
  void setContent(const QString& content) { content_ = content; }
  const QString& trace_id() const { return trace_id_; }
  void set_trace_id(const QString& id) { trace_id_ = id; }
  const QString& message_id() const { return message_id_; }
  void set_message_id(const QString& id) { message_id_ = id; }
  const QString& begin_id() const { return begin_id_; }
  void set_begin_id(const QString& id) { begin_id_ = id; }
  bool isUser() const { return is_user_; }
  void setIsUser(bool is_user) { is_user_ = is_user; }
  bool is_first_message() const { return first_message_; }
  void set_first_message(bool first) { first_message_ = first; }

  bool is_like() const {
    QMutexLocker lock(&mutex_);
    return like_;
  }
  void set_like(bool like) {
    QMutexLocker lock(&mutex_);
    like_ = like;
  }
  bool is_dislike() const {
    QMutexLocker lock(&mutex_);
    return dislike_;
  }
  void set_dislike(bool dislike) {
    QMutexLocker lock(&mutex_);
    dislike_ = dislike;
  }

 private:
  QString chatter_;
  QString avatar_img_;
  QString content_;
  QString trace_id_;
  QString message_id_;
  QString begin_id_;
  bool is_user_ = false;
  bool first_message_ = false;
  mutable QMutex mutex_;
  bool like_ = false;
  bool dislike_ = false;
};

}  // namespace cantiva
