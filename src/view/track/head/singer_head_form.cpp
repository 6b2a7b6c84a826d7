/*
 * Builds the widget tree of one track head and leaves pointers to the parts that other code works
 * with. Helpers create named widgets and layouts without gaps, and Build nests them from the
 * outside in: a strip and a background side by side, then the avatar and two rows of controls on
 * the background, with a separator below. The parents own all the widgets, so the pointers are
 * valid only as long as the head lives. The volume area is left empty for the fader to be added
 * later.
 */
#include "view/track/head/singer_head_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>
#include <QSpacerItem>

#include "view/common/theme/theme.h"
#include "view/common/theme/track_head_theme.h"
#include "view/track/head/focus_clear_line_edit.h"
#include "view/track/head/pan_set_widget.h"
#include "view/track/head/reverb_set_widget.h"
#include "view/track/head/singer_head_bg.h"
#include "view/track/head/singer_head_label.h"

namespace cantiva {

namespace th = theme::track_head;

namespace {

constexpr int kContainerHeight = 74;
constexpr int kStripWidth = 5;
// Strip and background sit side by side without spacing, so the row needs 5 + 355 = 360 pixels.
constexpr int kBackgroundWidth = 355;
// Leaves 355 - 284 = 71 pixels of the background for the avatar and the spacers on both sides of
// it.
constexpr int kControlsWidth = 284;
constexpr QSize kTitleSize{178, 20};
// The right margin leaves 284 - 24 = 260 pixels in the title row. The 178 of the name entry leave
// 82 for the spacer and the pan knob.
constexpr QMargins kTitleRowMargins{0, 10, 24, 0};
// The mixer row takes 92 + 17 + 102 + 17 + 39 = 267 pixels, and 277 with its right margin of 10,
// which fits the 284 of the controls. Check this sum when changing any of these widths.
constexpr int kMixerRowSpacing = 17;
constexpr QMargins kMixerRowMargins{0, 0, 10, 0};
constexpr QSize kReverbContainerSize{92, 14};
constexpr int kReverbSpacing = 2;
constexpr QSize kReverbSwitchMin{17, 14};
constexpr QSize kReverbSwitchMax{16, 13};
constexpr int kReverbEditMinHeight = 14;
constexpr int kReverbEditMaxHeight = 13;
constexpr QSize kReverbMenuMin{14, 14};
constexpr QSize kReverbMenuMax{13, 13};
constexpr QSize kReverbMenuIcon{16, 16};
constexpr QSize kVolumeAreaSize{102, 18};
constexpr QSize kMuteSoloSize{39, 12};
// Mute and solo fill their container exactly: 19 + 20 = 39, the width in kMuteSoloSize.
constexpr QSize kMuteSize{19, 12};
constexpr QSize kSoloSize{20, 12};
constexpr int kSeparatorHeight = 2;

// Passing the owner to the constructor installs the layout on it, so the owner must not have a
// layout yet. Spacing and margins are set to zero because the style's defaults would otherwise add
// to the fixed sizes above.
template <typename Layout>
Layout* Tight(QWidget* owner, const char* name) {
  auto* layout = new Layout(owner);
  layout->setObjectName(QString::fromLatin1(name));
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

// Style sheets can select a widget by its object name, so a name may only change together with the
// rules that use it.
template <typename Widget = QWidget>
Widget* Named(QWidget* parent, const char* name) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The width is only a preferred size; the spacer grows to take up free room. The layout it is
// added to becomes its owner.
QSpacerItem* ExpandingSpacer(int width, int height) {
  return new QSpacerItem(width, height, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QPushButton* CheckableButton(QWidget* parent, const char* name) {
  auto* button = Named<QPushButton>(parent, name);
  button->setCheckable(true);
  // A click then does not take the keyboard focus from the name entry, which commits its text when
  // it loses the focus.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QCheckBox* ImageCheckBox(QWidget* parent, const char* name, QSize size) {
  auto* box = Named<QCheckBox>(parent, name);
  box->setFixedSize(size);
  box->setFocusPolicy(Qt::NoFocus);
  return box;
}

}  // namespace

// Call this once per head and before using any member, since they are all null until then. A
// second call would find a layout already installed on the head.
void SingerHeadForm::Build(QWidget* head) {
  head->setFixedSize(th::kHeadSize);
  auto* head_layout = Tight<QVBoxLayout>(head, "verticalLayout_3");

  item_container = Named(head, "item_container");
  item_container->setFixedHeight(kContainerHeight);
  item_container->setMaximumWidth(th::kHeadSize.width());
  auto* container_layout = Tight<QHBoxLayout>(item_container, "horizontalLayout_2");
  item_color_ = Named(item_container, "item_color_");
  item_color_->setFixedWidth(kStripWidth);
  // Has the widget paint the background given by its style sheet. The strip has no other content,
  // so that colour is all it shows.
  item_color_->setAttribute(Qt::WA_StyledBackground);
  item_bg = Named<SingerHeadBg>(item_container, "item_bg");
  item_bg->setFixedWidth(kBackgroundWidth);
  container_layout->addWidget(item_color_);
  container_layout->addWidget(item_bg);

  auto* bg_layout = Tight<QHBoxLayout>(item_bg, "horizontalLayout_3");
  item_head_ = Named<SingerHeadLabel>(item_bg, "item_head_");
  item_head_->setFixedSize(th::kAvatarSize);
  auto* controls = Named(item_bg, "widget_3");
  controls->setFixedWidth(kControlsWidth);
  // This spacer and the equal one after the avatar share the free width, which centres the avatar
  // between the strip and the controls.
  bg_layout->addItem(ExpandingSpacer(10, 20));
  bg_layout->addWidget(item_head_);
  bg_layout->addItem(ExpandingSpacer(10, 20));
  bg_layout->addWidget(controls);

  auto* controls_layout = Tight<QVBoxLayout>(controls, "verticalLayout");
  auto* title_row = Named(controls, "widget_2");
  title_row->setFixedWidth(kControlsWidth);
  auto* mixer_row = Named(controls, "widget_4");
  controls_layout->addWidget(title_row);
  // The alignment keeps the row at its preferred width against the right edge instead of
  // stretching it over the whole column.
  controls_layout->addWidget(mixer_row, 0, Qt::AlignRight | Qt::AlignVCenter);

  auto* title_layout = Tight<QHBoxLayout>(title_row, "horizontalLayout_4");
  title_layout->setContentsMargins(kTitleRowMargins);
  title_edit = Named<FocusClearLineEdit>(title_row, "title_edit");
  title_edit->setFixedSize(kTitleSize);
  auto* pan_area = Named(title_row, "widget_8");
  title_layout->addWidget(title_edit);
  title_layout->addItem(ExpandingSpacer(20, 20));
  title_layout->addWidget(pan_area);
  auto* pan_layout = Tight<QVBoxLayout>(pan_area, "verticalLayout_2");
  pan_set = Named<PanSetWidget>(pan_area, "pan_set");
  pan_layout->addWidget(pan_set, 0, Qt::AlignRight);

  auto* mixer_layout = Tight<QHBoxLayout>(mixer_row, "horizontalLayout_6");
  mixer_layout->setSpacing(kMixerRowSpacing);
  mixer_layout->setContentsMargins(kMixerRowMargins);
  reverb_container = Named(mixer_row, "reverb_container");
  reverb_container->setFixedSize(kReverbContainerSize);
  volume_edit = Named(mixer_row, "volume_edit");
  volume_edit->setFixedSize(kVolumeAreaSize);
  // Looks unused but is needed: SingerHeadItem::VolumeEdit adds the fader through
  // volume_edit->layout(), which would be null without this.
  Tight<QHBoxLayout>(volume_edit, "horizontalLayout_7");
  auto* mute_solo = Named(mixer_row, "widget_5");
  mute_solo->setFixedSize(kMuteSoloSize);
  mixer_layout->addWidget(reverb_container, 0, Qt::AlignVCenter);
  mixer_layout->addWidget(volume_edit);
  mixer_layout->addWidget(mute_solo, 0, Qt::AlignRight | Qt::AlignVCenter);

  auto* reverb_layout = Tight<QHBoxLayout>(reverb_container, "horizontalLayout_8");
  reverb_layout->setSpacing(kReverbSpacing);
  reverb_switch = CheckableButton(reverb_container, "reverb_switch");
  reverb_switch->setMinimumSize(kReverbSwitchMin);
  reverb_switch->setMaximumSize(kReverbSwitchMax);
  reverb_edit = Named<ReverbSetWidget>(reverb_container, "reverb_edit");
  reverb_edit->setMinimumHeight(kReverbEditMinHeight);
  reverb_edit->setMaximumHeight(kReverbEditMaxHeight);
  reverb_menu = CheckableButton(reverb_container, "reverb_menu");
  reverb_menu->setMinimumSize(kReverbMenuMin);
  reverb_menu->setMaximumSize(kReverbMenuMax);
  reverb_menu->setIconSize(kReverbMenuIcon);
  reverb_layout->addWidget(reverb_switch);
  reverb_layout->addWidget(reverb_edit);
  reverb_layout->addWidget(reverb_menu);

  auto* mute_solo_layout = Tight<QHBoxLayout>(mute_solo, "horizontalLayout_5");
  mute_btn = ImageCheckBox(mute_solo, "mute_btn", kMuteSize);
  solo_btn = ImageCheckBox(mute_solo, "solo_btn", kSoloSize);
  mute_solo_layout->addWidget(mute_btn, 0, Qt::AlignVCenter);
  mute_solo_layout->addWidget(solo_btn, 0, Qt::AlignVCenter);

  separator = Named(head, "widget");
  separator->setFixedHeight(kSeparatorHeight);
  separator->setAttribute(Qt::WA_StyledBackground);
  head_layout->addWidget(item_container);
  head_layout->addWidget(separator);

  // Set on the head, the sheet also applies to all the widgets inside it. QColor::name() gives the
  // separator colour as #rrggbb, without alpha.
  head->setStyleSheet(
      theme::StyleSheet(QStringLiteral("track_head"),
                        {{QStringLiteral("head_separator"), QColor(th::kHeadSeparator).name()}}));
}

}  // namespace cantiva
