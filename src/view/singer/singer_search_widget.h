#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;

namespace cantiva {

// The search box of the side docks: a magnifier and a one-line edit. Every change of the
// text, typed or set, is announced by ChangeText() (once also in the constructor); the owner
// then reads GetCurrentText().
class SingerSearchWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SingerSearchWidget(QWidget* parent = nullptr);

  QString GetCurrentText() const;
  void SetHintText(const QString& hint);
  void SetText(const QString& text);

 signals:
  void ChangeText();

 public slots:
  void OnTextChanged(const QString& text);

 private:
  void InitIcon();

  QFrame* search_frame_;
  QLabel* search_icon_;
  QLineEdit* search_singer_;
};

}  // namespace cantiva
