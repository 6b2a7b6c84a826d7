/*
 * Lays out two captioned colour grids and a button below them, then fills the grids from the
 * colour groups 0 and 1 of TempWorkCenter. Within a scheme, a button's id is its colour's index in
 * the group, and a click looks the colour up by that id and emits it through changeColor. Ticking
 * the current colour during construction emits nothing, since idClicked answers clicks and not
 * setChecked.
 */
#include "view/common/menu/custom_color_action_widget.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"
#include "works/bean/temp_work_center.h"

namespace cantiva {

namespace {

constexpr QSize kFixedSize(120, 270);
constexpr int kColumns = 4;
constexpr int kButtonSide = 15;
QString ColourButtonStyle(const QString& colour) {
  return theme::StyleSheet("menu_colour_button", {{"colour", colour}});
}

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFixedHeight(22);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setStyleSheet(theme::StyleSheet("menu_colour_caption"));
  return label;
}

QGridLayout* ColourGrid() {
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(13);
  grid->setVerticalSpacing(10);
  return grid;
}

}  // namespace

CustomColorActionWidget::CustomColorActionWidget(const QString& currentColour, QWidget* parent)
    : QWidget(parent) {
  setFixedSize(kFixedSize);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  auto* column = new QVBoxLayout(this);
  column->setSpacing(2);
  column->setContentsMargins(10, 5, 10, 5);
  QGridLayout* grid_0 = ColourGrid();
  QGridLayout* grid_1 = ColourGrid();
  column->addWidget(Caption(QStringLiteral("配色方案1"), this));
  column->addLayout(grid_0);
  column->addWidget(Caption(QStringLiteral("配色方案2"), this));
  column->addLayout(grid_1);
  auto* more = new QPushButton(QStringLiteral("更多颜色"), this);
  more->setFlat(true);
  more->setFixedHeight(18);
  more->setStyleSheet(theme::StyleSheet("menu_colour_more"));
  column->addWidget(more, 0, Qt::AlignRight);
  scheme_0_ = BuildScheme(0, grid_0, currentColour);
  scheme_1_ = BuildScheme(1, grid_1, currentColour);
  // Connects signal to signal: the click is passed on as clickMore, without the button's checked
  // argument.
  connect(more, &QPushButton::clicked, this, &CustomColorActionWidget::clickMore);
}

// Creates one radio button per colour and adds it to both the grid, for its place, and the button
// group, for its id. The buttons and the group are children of this widget, which deletes them.
QButtonGroup* CustomColorActionWidget::BuildScheme(int group, QGridLayout* grid,
                                                   const QString& current_colour) {
  auto* buttons = new QButtonGroup(this);
  // Exclusive within this scheme only: choosing a colour here leaves the tick in the other scheme
  // as it is.
  buttons->setExclusive(true);
  const QList<QString>& colours = TempWorkCenter::instance()->GetColorGroup(group);
  for (int i = 0; i < colours.size(); ++i) {
    auto* button = new QRadioButton(this);
    button->setMaximumSize(kButtonSide, kButtonSide);
    button->setStyleSheet(ColourButtonStyle(colours.at(i)));
    // Fills row by row with four to a row: index 6 goes to row 1, column 2.
    grid->addWidget(button, i / kColumns, i % kColumns);
    buttons->addButton(button, i);
    // The strings must match exactly, including letter case; with no match the scheme starts
    // without a tick.
    if (colours.at(i) == current_colour) button->setChecked(true);
  }
  connect(buttons, &QButtonGroup::idClicked, this, [this, group](int id) {
    // The group is read again at the time of the click, so it must still have an entry at this
    // index, which at() requires.
    emit changeColor(TempWorkCenter::instance()->GetColorGroup(group).at(id));
  });
  return buttons;
}

}  // namespace cantiva
