/*
 * Builds a small frameless notice out of three stacked rows: a title bar with a close button, a
 * wrapped message, and a pair of buttons at the right. The constructor sets the window's size,
 * flags and style, then calls one free function per row and stacks the results in a vertical
 * layout. All three buttons end in QDialog::reject, so the rejected signal is what tells the owner
 * that the notice is over; MidiRecordGuideWidget starts its first tip from it.
 */
#include "view/guide/function_update_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"
#include "view/guide/keyboard_shortcut_text.h"

namespace cantiva {

namespace {

// The height is the sum of the three rows, 30 + 120 + 60 = 210, as the layout has no margins or
// spacing. The size is fixed, so a change to one row's height has to be carried over here.
constexpr QSize kDialogSize{520, 210};
constexpr int kTitleBarHeight = 30;
constexpr int kTitleTrailingSpace = 60;
constexpr int kMessageHeight = 120;
constexpr int kMessageMargin = 20;
constexpr int kButtonRowHeight = 60;
constexpr int kButtonRowRightMargin = 20;
constexpr int kButtonSpacing = 20;
constexpr char kCloseIcon[] = ":/img/params/close_params_default";

QWidget* TitleBar(QDialog* dialog) {
  auto* bar = new QWidget(dialog);
  bar->setObjectName("notice_title_bar_");
  bar->setFixedHeight(kTitleBarHeight);
  bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* close_button = new QPushButton(bar);
  close_button->setObjectName("notice_close_btn_");
  close_button->setIcon(QIcon(kCloseIcon));
  QObject::connect(close_button, &QPushButton::clicked, dialog, &QDialog::reject);
  layout->addWidget(close_button);
  auto* title = new QLabel(FunctionUpdateDialog::tr("功能更新"), bar);
  title->setObjectName("notice_title_");
  layout->addWidget(title);
  layout->addSpacing(kTitleTrailingSpace);
  return bar;
}

// The shortcut replaces %1 after translation, so a translated text has to keep that marker. The
// margins of 20 leave 80 of the 120 pixels in height for the wrapped text.
QLabel* Message(QDialog* dialog) {
  auto* message =
      new QLabel(FunctionUpdateDialog::tr("  Midi键盘已上线！\n\n  您可选择插入外接midi键盘"
                                          "或点击「视图」-「虚拟键盘」体验（快捷键 %1）")
                     .arg(guide::KeyboardShortcutText()),
                 dialog);
  message->setObjectName("notice_message_");
  message->setFixedHeight(kMessageHeight);
  message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  message->setWordWrap(true);
  message->setContentsMargins(kMessageMargin, kMessageMargin, kMessageMargin, kMessageMargin);
  return message;
}

QWidget* ButtonRow(QDialog* dialog) {
  auto* row = new QWidget(dialog);
  row->setObjectName("notice_button_row_");
  row->setFixedHeight(kButtonRowHeight);
  row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, kButtonRowRightMargin, 0);
  layout->setSpacing(kButtonSpacing);
  // The stretch takes up the spare width and pushes both buttons to the right, up to the margin of
  // 20.
  layout->addStretch();
  auto* cancel = new QPushButton(FunctionUpdateDialog::tr("取消"), row);
  cancel->setObjectName("notice_cancel_btn_");
  auto* try_now = new QPushButton(FunctionUpdateDialog::tr("立即体验"), row);
  try_now->setObjectName("notice_try_btn_");
  // Trying the keyboard now is told by the tips that follow, so both buttons only close.
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  // Calling accept here would close the dialog without emitting rejected, and the guide waiting
  // for that signal would not go on to its first tip.
  QObject::connect(try_now, &QPushButton::clicked, dialog, &QDialog::reject);
  layout->addWidget(cancel);
  layout->addWidget(try_now);
  return row;
}

}  // namespace

FunctionUpdateDialog::FunctionUpdateDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FunctionUpdateDialog");
  setFixedSize(kDialogSize);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setStyleSheet(theme::StyleSheet("guide_notice"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(TitleBar(this), 0, Qt::AlignTop);
  layout->addWidget(Message(this), 0, Qt::AlignTop);
  layout->addWidget(ButtonRow(this), 0, Qt::AlignTop);
}

}  // namespace cantiva
