/*
 * Builds the widget tree of the tool bar in code: two menu selectors with an exchange button on
 * the left, three tools in the middle, and the add and close buttons on the right. SetupUi creates
 * everything through the small helpers and stores the widgets in the form's members, which
 * ParamsToolBar then connects and updates. Each widget gets a Qt parent, so the bar's object tree
 * owns it and the form just points to it.
 */
#include "view/piano/params/toolbar/params_tool_bar_form.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

#include "view/common/theme/params_theme.h"
#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

constexpr QSize kInitialSize{692, 30};
// Holds two selectors of 98, the exchange button of 20 and two gaps of 12, 240 in all, with 8 to
// spare. The right-hand group uses the same size, which keeps the tools centred.
constexpr QSize kGroupSize{248, 28};
constexpr QSize kSelectorSize{98, 20};
constexpr QSize kSelectorIconSize{14, 14};
constexpr QSize kSelectorTextSize{64, 16};
constexpr QSize kSmallButtonSize{20, 20};
// Exactly three small buttons of 20 side by side, so a fourth tool needs a wider group.
constexpr QSize kToolGroupSize{60, 28};
constexpr QSize kToolIconSize{16, 16};
constexpr QSize kExchangeIconSize{12, 10};
constexpr QSize kAddIconSize{14, 13};
constexpr int kGroupSpacing = 12;

QWidget* Group(const QString& name, QSize size, QWidget* parent) {
  auto* group = new QWidget(parent);
  group->setObjectName(name);
  group->setFixedSize(size);
  return group;
}

// Constructing the layout with an owner installs it there, so call this once per widget. The zero
// margins replace those of the style, which would take room from the fixed-size groups.
QHBoxLayout* Row(const QString& name, QWidget* owner, int spacing) {
  auto* row = new QHBoxLayout(owner);
  row->setObjectName(name);
  row->setSpacing(spacing);
  row->setContentsMargins(0, 0, 0, 0);
  return row;
}

// The object name is what a style sheet can select the button by, so renaming one can change its
// look.
QPushButton* Button(const QString& name, QSize size, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFixedSize(size);
  return button;
}

QPushButton* IconButton(const QString& name, QSize size, const QString& icon, QSize icon_size,
                        QWidget* parent) {
  QPushButton* button = Button(name, size, parent);
  button->setIcon(QIcon(icon));
  button->setIconSize(icon_size);
  return button;
}

// Sets the icon's size but no icon. The button starts unchecked until the bar selects a tool.
QPushButton* ToolButton(const QString& name, QWidget* parent) {
  QPushButton* button = Button(name, kSmallButtonSize, parent);
  button->setCheckable(true);
  button->setChecked(false);
  button->setIconSize(kToolIconSize);
  return button;
}

// One selector: its icon and the button that opens its menu.
QWidget* Selector(const QString& name, const QString& layout_name, const QString& icon_name,
                  const QString& icon, const QString& button_name, const QString& text,
                  QPushButton** icon_button, QPushButton** type_button, QWidget* parent) {
  // The two new buttons are handed back through the pointer arguments, which must not be null, so
  // the form can keep them as members.
  QWidget* selector = Group(name, kSelectorSize, parent);
  QHBoxLayout* row = Row(layout_name, selector, 0);
  *icon_button = IconButton(icon_name, kSelectorIconSize, icon, kSelectorIconSize, selector);
  *type_button = Button(button_name, kSelectorTextSize, selector);
  (*type_button)->setText(text);
  row->addWidget(*icon_button);
  row->addWidget(*type_button);
  return selector;
}

}  // namespace

// Must run before any member of the form is used, and once per bar, because it installs the bar's
// layout.
void ParamsToolBarForm::SetupUi(QWidget* bar) {
  // A name the caller has already given is respected.
  if (bar->objectName().isEmpty()) bar->setObjectName(QStringLiteral("cantiva__ParamsToolBar"));
  bar->resize(kInitialSize);
  bar->setFixedHeight(theme::params::kToolBarHeight);
  bar->setLayoutDirection(Qt::LeftToRight);
  bar->setWindowTitle(QStringLiteral("ParamsToolBar"));
  bar->setStyleSheet(theme::StyleSheet(QStringLiteral("params_tool_bar")));

  horizontalLayout = Row(QStringLiteral("horizontalLayout"), bar, 0);
  widget = new QWidget(bar);
  widget->setObjectName(QStringLiteral("widget"));
  // Asks Qt to paint this widget's background from the style sheet.
  widget->setAttribute(Qt::WA_StyledBackground);
  widget->setMaximumHeight(theme::params::kToolBarHeight);
  widget->setMouseTracking(true);
  horizontalLayout->addWidget(widget);
  auto* row = new QHBoxLayout(widget);
  row->setObjectName(QStringLiteral("horizontalLayout_2"));
  // The style's left and right margins are kept, but top and bottom go to zero so that the groups,
  // 28 high, get the full height of the bar.
  const QMargins style_margins = row->contentsMargins();
  row->setContentsMargins(style_margins.left(), 0, style_margins.right(), 0);

  widget_5 = Group(QStringLiteral("widget_5"), kGroupSize, widget);
  QHBoxLayout* selectors = Row(QStringLiteral("horizontalLayout_6"), widget_5, kGroupSpacing);
  // The caption is a starting text that ParamsToolBar replaces with the curve's name while it sets
  // up its menus; the preview selector below works the same way.
  widget_2 = Selector(QStringLiteral("widget_2"), QStringLiteral("horizontalLayout_3"),
                      QStringLiteral("edit_icon"), QStringLiteral(":/img/params/edit_icon"),
                      QStringLiteral("edit_type_btn_"), QStringLiteral("power"), &edit_icon,
                      &edit_type_btn_, widget_5);
  exchange_btn_ = new QToolButton(widget_5);
  exchange_btn_->setObjectName(QStringLiteral("exchange_btn_"));
  exchange_btn_->setFixedSize(kSmallButtonSize);
  exchange_btn_->setIcon(QIcon(QStringLiteral(":/img/params/transfer_icon")));
  exchange_btn_->setIconSize(kExchangeIconSize);
  widget_3 = Selector(QStringLiteral("widget_3"), QStringLiteral("horizontalLayout_4"),
                      QStringLiteral("preview_icon"), QStringLiteral(":/img/params/preview_icon"),
                      QStringLiteral("preview_type_btn_"), QStringLiteral("volumn"), &preview_icon,
                      &preview_type_btn_, widget_5);
  selectors->addWidget(widget_2);
  selectors->addWidget(exchange_btn_);
  selectors->addWidget(widget_3);
  row->addWidget(widget_5);
  // This spacer and the one after the tools expand alike. Between outer groups of equal width they
  // keep the tools in the middle as the bar is resized.
  row->addItem(new QSpacerItem(200, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

  widget_4 = Group(QStringLiteral("widget_4"), kToolGroupSize, widget);
  QHBoxLayout* tools = Row(QStringLiteral("horizontalLayout_5"), widget_4, 0);
  fader_btn_ = ToolButton(QStringLiteral("fader_btn_"), widget_4);
  erase_btn_ = ToolButton(QStringLiteral("erase_btn_"), widget_4);
  pen_btn_ = ToolButton(QStringLiteral("pen_btn_"), widget_4);
  // The order of these calls, not that of creation, sets the order from left to right: fader,
  // eraser, pen.
  tools->addWidget(fader_btn_);
  tools->addWidget(erase_btn_);
  tools->addWidget(pen_btn_);
  row->addWidget(widget_4);
  row->addItem(new QSpacerItem(200, 27, QSizePolicy::Expanding, QSizePolicy::Minimum));

  widget_6 = Group(QStringLiteral("widget_6"), kGroupSize, widget);
  QHBoxLayout* panels = Row(QStringLiteral("horizontalLayout_7"), widget_6, kGroupSpacing);
  // Takes up the free width of the group and so pushes the two buttons to its right end.
  panels->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  add_params_btn_ =
      IconButton(QStringLiteral("add_params_btn_"), kSmallButtonSize,
                 QStringLiteral(":/img/params/add_window_icon"), kAddIconSize, widget_6);
  params_close_ = Button(QStringLiteral("params_close_"), kSmallButtonSize, widget_6);
  panels->addWidget(add_params_btn_);
  panels->addWidget(params_close_);
  row->addWidget(widget_6);
}

}  // namespace cantiva
