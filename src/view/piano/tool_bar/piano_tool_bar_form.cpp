/*
 * Builds the widget tree of the piano tool bar and keeps pointers to its parts. Setup fills one
 * row from left to right: solo, the busy and singing-method group, the snap group, the mode and
 * drawing tools, and the maximise button. Parts that go into a layout are made without a parent
 * and adopted when added, while parts placed by move() get their parent at once, since no layout
 * does it for them. No signals are connected here.
 */
#include "view/piano/tool_bar/piano_tool_bar_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "view/common/theme/piano_tool_bar_metrics.h"
#include "view/common/theme/theme.h"
#include "view/piano/tool_bar/loading_widget.h"

namespace cantiva {

namespace m = piano_tool_bar_metrics;

namespace {

// Returns the widget in its own type so that calls can be nested. Style sheet selectors and
// findChild match on the object name, so renaming one can silently break a look-up.
template <typename Widget>
Widget* Named(Widget* widget, const char* name, QWidget* parent = nullptr) {
  widget->setObjectName(QString::fromLatin1(name));
  if (parent) widget->setParent(parent);
  return widget;
}

// The layout is installed on owner, which can hold only one, so call this once per owner. Margins
// left out become zero instead of the style's default.
QHBoxLayout* Row(QWidget* owner, const char* name, int spacing, QMargins margins = {}) {
  auto* row = new QHBoxLayout(owner);
  row->setObjectName(QString::fromLatin1(name));
  row->setSpacing(spacing);
  row->setContentsMargins(margins);
  return row;
}

QPushButton* Button(const char* name, QSize size, bool checkable, QWidget* parent = nullptr) {
  auto* button = Named(new QPushButton, name, parent);
  button->setFixedSize(size);
  button->setCheckable(checkable);
  // Otherwise a click could take the keyboard focus away from the widget that had it.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// Expanding in width: the size is a preferred one, and the spacer soaks up what the fixed-size
// parts leave. The layout it is added to owns it.
QSpacerItem* Spacer(QSize size) {
  return new QSpacerItem(size.width(), size.height(), QSizePolicy::Expanding, QSizePolicy::Minimum);
}

}  // namespace

void PianoToolBarForm::Setup(QWidget* bar) {
  if (bar->objectName().isEmpty()) bar->setObjectName(QStringLiteral("cantiva__PianoToolBar"));
  bar->resize(m::kInitialWidth, m::kBarHeight);
  bar->setFixedHeight(m::kBarHeight);
  bar->setWindowTitle(QStringLiteral("PianoToolBar"));
  bar->setStyleSheet(theme::StyleSheet(QStringLiteral("piano_tool_bar")));
  auto* outer = Row(bar, "horizontalLayout", 0);

  tool_bar = Named(new QWidget, "tool_bar");
  // Has a plain QWidget paint its background through the style, style sheet included.
  tool_bar->setAttribute(Qt::WA_StyledBackground);
  tool_bar->setFixedHeight(m::kBarHeight);
  outer->addWidget(tool_bar);
  auto* row = Row(tool_bar, "horizontalLayout_6", 0, {m::kBarSideMargin, 0, m::kBarSideMargin, 0});

  solo_btn_ = Button("solo_btn_", m::kIconButton, true);
  row->addWidget(solo_btn_);
  row->addItem(Spacer(m::kSideSpacer));

  control = Named(new QWidget, "control");
  control->setFixedSize(m::kControl);
  control->setLayoutDirection(Qt::LeftToRight);
  auto* control_row = Row(control, "horizontalLayout_3", m::kGroupSpacing);
  // The one stretching item in this group: it pushes the parts after it to the right and takes up
  // the room when one of them is hidden, as the rap switch can be.
  control_row->addItem(Spacer(m::kControlSpacer));
  render_loading = Named(new LoadingWidget(nullptr), "render_loading");
  control_row->addWidget(render_loading);

  sing_method_container = Named(new QWidget, "sing_method_container");
  sing_method_container->setAttribute(Qt::WA_StyledBackground);
  // The container has no layout to size it from its children, so its size is fixed by hand.
  sing_method_container->setFixedWidth(m::kSingMethodWidth);
  sing_method_container->setFixedHeight(m::kIconButton.height());
  sing_method = Button("sing_method", m::kSingMethodButton, false, sing_method_container);
  sing_method->move(1, 1);
  sing_method->setText(QStringLiteral("默认"));
  sing_method_arrow = Named(new QWidget, "sing_method_arrow", sing_method_container);
  // This arrow and the icon below lie over the button, being created after it under the same
  // parent. Mouse events pass through them, so a click on either still presses sing_method.
  sing_method_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  sing_method_arrow->setFixedSize(m::kSingMethodGlyph);
  sing_method_arrow->move(m::kSingMethodArrowX, 1);
  auto* arrow_row = Row(sing_method_arrow, "horizontalLayout_8", 0);
  arrow_icon = Named(new QLabel, "arrow_icon");
  arrow_icon->setFixedSize(m::kArrowIcon);
  arrow_row->addWidget(arrow_icon);
  sing_method_icon = Named(new QLabel, "sing_method_icon", sing_method_container);
  sing_method_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  sing_method_icon->setFixedSize(m::kSingMethodGlyph);
  sing_method_icon->move(1, 1);
  control_row->addWidget(sing_method_container);

  tool_rap_type_container = Named(new QWidget, "tool_rap_type_container");
  tool_rap_type_container->setAttribute(Qt::WA_StyledBackground);
  tool_rap_type_container->setFixedSize(m::kRapSwitch);
  auto* rap_row =
      Row(tool_rap_type_container, "horizontalLayout_9", 0,
          {m::kRapSwitchMargin, m::kRapSwitchMargin, m::kRapSwitchMargin, m::kRapSwitchMargin});
  tool_rap_beat = Named(new QRadioButton(QStringLiteral("节奏")), "tool_rap_beat");
  tool_rap_freedom = Named(new QRadioButton(QStringLiteral("自由")), "tool_rap_freedom");
  for (QRadioButton* button : {tool_rap_beat, tool_rap_freedom}) {
    button->setFixedSize(m::kRapButton);
    button->setFocusPolicy(Qt::NoFocus);
    rap_row->addWidget(button);
  }
  control_row->addWidget(tool_rap_type_container);
  row->addWidget(control);

  beat_container = Named(new QWidget, "beat_container");
  Row(beat_container, "horizontalLayout_5", 0, {m::kBeatMargin, 0, m::kBeatMargin, 0});
  beat = Named(new QWidget, "beat");
  beat->setAttribute(Qt::WA_StyledBackground);
  beat->setFixedSize(m::kBeat);
  beat_container->layout()->addWidget(beat);
  // The children of beat are placed by hand and stack in creation order, so the label and the
  // triplets button stay above adsorb_btn where they overlap.
  adsorb_btn = Button("adsorb_btn", m::kIconButton, true, beat);
  adsorb_btn->move(0, 0);
  adsorb_label = Named(new QLabel(QStringLiteral("TextLabel")), "adsorb_label", beat);
  adsorb_label->setFixedSize(m::kAdsorbLabel);
  adsorb_label->setAlignment(Qt::AlignCenter);
  QFont label_font = adsorb_label->font();
  label_font.setPointSize(m::kAdsorbLabelPoints);
  adsorb_label->setFont(label_font);
  adsorb_label->move(m::kAdsorbLabelPos);
  triplets_btn = Button("triplets_btn", m::kTriplets, true, beat);
  triplets_btn->setText(QStringLiteral("T"));
  triplets_btn->move(m::kTripletsPos);
  row->addWidget(beat_container);

  tool = Named(new QWidget, "tool");
  tool->setFixedWidth(m::kToolWidth);
  auto* tool_row = Row(tool, "horizontalLayout_2", m::kGroupSpacing);
  view_tool = Named(new QWidget, "view_tool");
  view_tool->setFixedSize(m::kViewTool);
  auto* view_row = Row(view_tool, "horizontalLayout_4", 0);
  pitch_btn_ = Button("pitch_btn_", m::kModeButton, true);
  phone_btn_ = Button("phone_btn_", m::kModeButton, true);
  params_btn_ = Button("params_btn_", m::kModeButton, true);
  for (QPushButton* button : {pitch_btn_, phone_btn_, params_btn_}) view_row->addWidget(button);
  tool_row->addWidget(view_tool);

  mouse_tool = Named(new QWidget, "mouse_tool");
  mouse_tool->setFixedSize(m::kMouseTool);
  auto* mouse_row = Row(mouse_tool, "horizontalLayout_7", 0);
  tool_mouse = Button("tool_mouse", m::kIconButton, true);
  tool_pen = Button("tool_pen", m::kIconButton, true);
  tool_eraser = Button("tool_eraser", m::kIconButton, true);
  tool_anchor = Button("tool_anchor", m::kIconButton, true);
  tool_vibrato = Button("tool_vibrato", m::kIconButton, true);
  tool_cut = Button("tool_cut", m::kIconButton, true);
  tool_brush = Button("tool_brush", m::kIconButton, true);
  for (QPushButton* button :
       {tool_mouse, tool_pen, tool_eraser, tool_anchor, tool_vibrato, tool_cut, tool_brush}) {
    mouse_row->addWidget(button);
  }
  // A hidden button gives up its place in the row, and this stretch takes the freed room, so the
  // buttons still shown stay packed to the left.
  mouse_row->addItem(Spacer(m::kToolSpacer));
  tool_row->addWidget(mouse_tool);
  sine_wave_check = Named(new QCheckBox(QStringLiteral("颤音跟随")), "sine_wave_check");
  // Puts the check box to the right of its text.
  sine_wave_check->setLayoutDirection(Qt::RightToLeft);
  sine_wave_check->setFocusPolicy(Qt::NoFocus);
  // Starts on; nothing is connected to it yet at this point, so no handler runs.
  sine_wave_check->setChecked(true);
  tool_row->addWidget(sine_wave_check);
  tool_row->addItem(Spacer(m::kVibratoSpacer));
  row->addWidget(tool);

  row->addItem(Spacer(m::kRightSpacer));
  expend_btn_ = Button("expend_btn_", m::kIconButton, true);
  row->addWidget(expend_btn_);
}

}  // namespace cantiva
