#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace cantiva {

// A frameless question box with the caller's title and text and "确定" / "取消"; answers with
// the standard result (1 after "确定", 0 after "取消" or Escape) and is deleted once closed.
// setTitle and setContent replace only the stored copies: the labels keep the texts given to
// the constructor.
class OpSelDialog : public QDialog {
  Q_OBJECT

 public:
  OpSelDialog(const QString& title, const QString& content, QWidget* parent = nullptr);

  const QString& getTitle() const { return title_; }
  void setTitle(const QString& title) { title_ = title; }
  const QString& getContent() const { return content_; }
  void setContent(const QString& content) { content_ = content; }

 public slots:
  void confirm();
  void cancel();

 private:
  QString title_;
  QString content_;
};

}  // namespace cantiva
