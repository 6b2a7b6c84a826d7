#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;

namespace cantiva {

// The rounded search field above the home page's work list: an icon and a one-line edit whose
// text is placeholder grey while empty and white otherwise. Every change of the text, typed
// or set, is announced by ChangeText(); the owner then reads GetCurrentText().
class CantivaSearch : public QWidget {
  Q_OBJECT

 public:
  explicit CantivaSearch(QWidget* parent = nullptr);

  void SetPlaceholderText(const QString& text);
  QString GetCurrentText() const;

 signals:
  void ChangeText();

 public slots:
  void OnTextChanged(const QString& text);

 protected:
  virtual QString BaseStyle() const;
  virtual QString PlaceHolderStyle() const;
  virtual QString NormalStyle() const;

 private:
  QFrame* search_frame_ = nullptr;
  QLabel* search_icon_ = nullptr;
  QLineEdit* search_line_ = nullptr;
};

}  // namespace cantiva
