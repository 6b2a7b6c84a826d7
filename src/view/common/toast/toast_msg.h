#pragma once

#include <QString>

namespace cantiva {

// One message waiting for the toast: its level (which picks the icon) and its text.
// Two messages are equal when their texts are; the levels are not compared.
class ToastMsg {
 public:
  enum TOAST_LEVEL : int {
    TOAST_NORMAL = 0,
    TOAST_INFO = 1,
    TOAST_SUCCESS = 2,
    TOAST_ERROR = 3,
  };

  ToastMsg(TOAST_LEVEL level, QString msg) : level_(level), msg_(std::move(msg)) {}

  TOAST_LEVEL getLevel() const { return level_; }
  void setLevel(TOAST_LEVEL level) { level_ = level; }
  const QString& getMsg() const { return msg_; }
  void setMsg(const QString& msg) { msg_ = msg; }

  bool operator==(const ToastMsg& other) const { return msg_ == other.msg_; }
  bool operator!=(const ToastMsg& other) const { return !(*this == other); }

 private:
  TOAST_LEVEL level_;
  QString msg_;
};

}  // namespace cantiva
