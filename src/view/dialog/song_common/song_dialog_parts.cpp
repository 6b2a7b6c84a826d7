/*
 * Supplies the shared building blocks of the song dialogs: text labels, separators, the cancel and
 * confirm row and the style that dresses them. The Make functions tag the widgets with dynamic
 * properties, and ApplyStyle installs the style sheets on the dialog, so the look is chosen by
 * property and not set in code. A property changed after that goes through SetStyleProperty, since
 * Qt does not restyle a widget by itself.
 */
#include "view/dialog/song_common/song_dialog_parts.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"

namespace cantiva::song_dialog_parts {

namespace {

// Properties by which the song dialogs' style file addresses the parts.
constexpr char kTextProperty[] = "songText";
constexpr char kBorderedProperty[] = "songBordered";
constexpr char kSeparatorProperty[] = "songSeparator";
constexpr char kCommonStyle[] = "dialogs";
constexpr char kOwnStyle[] = "song_dialogs";

const char* TextKindName(TextKind kind) {
  switch (kind) {
    case TextKind::kTitle:
      return "title";
    case TextKind::kLabel:
      return "label";
    case TextKind::kHint:
      return "hint";
    case TextKind::kSmallHint:
      return "small_hint";
    case TextKind::kSoftLabel:
      return "soft";
    case TextKind::kGreyLabel:
      return "grey";
  }
  // Reached only by a value outside the enumerators; it then looks like an ordinary label.
  return "label";
}

}  // namespace

void EndEditingOnReturn(QLineEdit* entry) {
  // Scoped to the entry: the key reaches neither the dialog's default button nor its own
  // key handling.
  new QShortcut(QKeySequence::InsertParagraphSeparator, entry, entry, &QWidget::clearFocus,
                Qt::WidgetShortcut);
}

Buttons AddButtonRow(QBoxLayout* column, QWidget* parent, const ButtonRowShape& shape) {
  auto* row_widget = new QWidget(parent);
  if (shape.height > 0) row_widget->setFixedHeight(shape.height);
  auto* row = new QHBoxLayout(row_widget);
  row->setContentsMargins(shape.margins);
  row->setSpacing(shape.spacing);
  // The stretch comes first, so both buttons sit at the right end.
  row->addStretch();
  Buttons buttons{dialog_parts::MakeButton(QObject::tr("取消"), dialog_parts::ButtonKind::kOther,
                                           "cancel_bt", row_widget),
                  dialog_parts::MakeButton(QObject::tr("确认"), dialog_parts::ButtonKind::kConfirm,
                                           "post_bt", row_widget)};
  for (QPushButton* button : {buttons.cancel, buttons.confirm}) {
    button->setFixedSize(shape.button_size);
    button->setProperty(kBorderedProperty, shape.bordered);
    row->addWidget(button, 0, Qt::AlignVCenter);
  }
  column->addWidget(row_widget);
  return buttons;
}

QLabel* MakeText(const QString& text, TextKind kind, const char* object_name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(object_name));
  label->setTextFormat(Qt::PlainText);
  label->setProperty(kTextProperty, TextKindName(kind));
  // The other kinds keep QLabel's default alignment; a caller may set its own afterwards.
  if (kind == TextKind::kTitle) label->setAlignment(Qt::AlignCenter);
  return label;
}

QWidget* MakeSeparator(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName("line");
  line->setFixedHeight(1);
  // Lets the plain widget paint the background that the style sheet gives it; it has no other
  // content to show.
  line->setAttribute(Qt::WA_StyledBackground);
  line->setProperty(kSeparatorProperty, true);
  return line;
}

void SetStyleProperty(QWidget* widget, const char* property, const QVariant& value) {
  widget->setProperty(property, value);
  // Property selectors are evaluated when a widget is polished, so a new value alone would leave
  // the old look.
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}

void ApplyStyle(QWidget* dialog) {
  // The song dialogs' sheet comes second, so its rule wins over a common one of equal specificity.
  dialog->setStyleSheet(theme::StyleSheet(kCommonStyle) + theme::StyleSheet(kOwnStyle));
}

}  // namespace cantiva::song_dialog_parts
