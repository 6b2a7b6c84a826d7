#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace cantiva {

// The small frameless popup that renames or removes a mark: an entry where the user types at
// most four characters (a longer name it shows stays whole), "取消标记" and "完成". It is a
// window of its own and does not block the editor.
class TypedLengthValidator;

class MarkWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxNameLength = 4;

  explicit MarkWidget(QWidget* parent);

  // Shows the name in the entry, all of it selected, and gives the entry the focus.
  void SetText(const QString& text);
  QString text() const;

 signals:
  void CancelMark();
  void ConfirmMark(const QString& text);

 private:
  void BuildForm();

  QLineEdit* mark_text_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QPushButton* confirm_button_ = nullptr;
  TypedLengthValidator* name_limit_ = nullptr;
};

}  // namespace cantiva
