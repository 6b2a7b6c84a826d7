#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>

namespace cantiva {

// One answer of a chat persona and the user's verdict on it. The network thread sets the
// like flags while the chat panel reads them, so the flags sit behind a lock.
class ChatInfo {
 public:
  const QString& getContent() const { return content_; }
  void setContent(const QString& content) { content_ = content; }
  const QString& trace_id() const { return trace_id_; }
  void set_trace_id(const QString& id) { trace_id_ = id; }
  const QString& message_id() const { return message_id_; }
  void set_message_id(const QString& id) { message_id_ = id; }
  const QString& begin_id() const { return begin_id_; }
  void set_begin_id(const QString& id) { begin_id_ = id; }

  bool like() const {
    QMutexLocker lock(&mutex_);
    return like_;
  }
  void set_like(bool like) {
    QMutexLocker lock(&mutex_);
    like_ = like;
  }
  bool dislike() const {
    QMutexLocker lock(&mutex_);
    return dislike_;
  }
  void set_dislike(bool dislike) {
    QMutexLocker lock(&mutex_);
    dislike_ = dislike;
  }

 private:
  QString content_;
  QString trace_id_;
  QString message_id_;
  QString begin_id_;
  mutable QMutex mutex_;
  bool like_ = false;
  bool dislike_ = false;
};

}  // namespace cantiva
