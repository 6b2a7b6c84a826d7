#pragma once

#include <QString>
#include <QWidget>

namespace cantiva {

// A small yellow tip with a page counter and "我知道了", a child of the guide's overlay.
class FunctionTipDialog : public QWidget {
  Q_OBJECT

 public:
  static constexpr QRect kButtonRect{140, 120, 50, 20};

  FunctionTipDialog(const QString& title, const QString& content, int index, int total,
                    QWidget* parent);

  int index() const { return index_; }

 signals:
  // A press on "我知道了"; the guide also emits it to dismiss the tip by other means.
  void CloseTip();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QString title_;
  QString content_;
  int index_;
  int total_;
};

}  // namespace cantiva
