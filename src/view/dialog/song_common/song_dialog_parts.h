#pragma once

#include <QMargins>
#include <QSize>
#include <QString>
#include <QVariant>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace cantiva::song_dialog_parts {

// Return (and Enter) in |entry| only takes the keyboard focus from it: the correction that
// runs when the entry loses the focus runs, and the dialog is never confirmed by the key.
void EndEditingOnReturn(QLineEdit* entry);

// The row of "取消" before "确认" at the right end of a dialog's body.
struct ButtonRowShape {
  // 0: as high as the buttons and the margins.
  int height;
  QMargins margins;
  int spacing;
  QSize button_size;
  // The thin light border of the tempo, time-signature and transposition dialogs.
  bool bordered;
};
struct Buttons {
  QPushButton* cancel;
  QPushButton* confirm;
};
Buttons AddButtonRow(QBoxLayout* column, QWidget* parent, const ButtonRowShape& shape);

// The kinds of text the song dialogs' style file knows.
enum class TextKind {
  kTitle,      // 12 px white, centred: the heading strips
  kLabel,      // 12 px white
  kHint,       // 10 px white
  kSmallHint,  // 8 px white
  kSoftLabel,  // 12 px soft white
  kGreyLabel,  // 12 px grey
};
QLabel* MakeText(const QString& text, TextKind kind, const char* object_name, QWidget* parent);

// A 1 px separator line.
QWidget* MakeSeparator(QWidget* parent);

// Re-applies the style of |widget| after a property the style file selects on changed.
void SetStyleProperty(QWidget* widget, const char* property, const QVariant& value);

// Applies the common dialog style and the song dialogs' own to |dialog| and its children.
void ApplyStyle(QWidget* dialog);

}  // namespace cantiva::song_dialog_parts
