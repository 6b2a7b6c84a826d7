/*
 * Builds a narrow column with two buttons above the head list and ties the lane toggle to a stored
 * preference. The form is set up first, since the later steps use its buttons and layout. Button
 * clicks reach their slots by object name, and requests from TrackState or TrackModuleService are
 * turned into real clicks, so they take the same path: store the choice, then signal it.
 */
#include "view/track/track_singer_widget.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/track_module_service.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/theme/theme.h"
#include "view/common/theme/track_theme.h"
#include "view/common/tooltip/cv_tool_tiper.h"
#include "view/track/scene/track_state.h"
#include "view/track/track_add_menu.h"
#include "view/track/track_singer_list.h"

namespace cantiva {

namespace theme_track = theme::track;

namespace {

// The name becomes the object name by which connectSlotsByName finds the matching slot, so
// renaming a button here silently cuts its click handler off.
QPushButton* StripButton(QWidget* parent, const char* name, const char* style) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(theme_track::kStripButtonSize);
  button->setStyleSheet(theme::StyleSheet(QString::fromLatin1(style)));
  return button;
}

// Fills the two named colours into the style sheet as #rrggbb text, the form QColor::name returns.
QString StripStyle(const char* name) {
  return theme::StyleSheet(
      QString::fromLatin1(name),
      {{QStringLiteral("track_view_background"), QColor(theme_track::kViewBackground).name()},
       {QStringLiteral("head_separator"), QColor(theme_track::kPageSeparator).name()}});
}

}  // namespace

TrackSingerWidget::TrackSingerWidget(TrackState* state, QWidget* parent)
    : QWidget(parent), state_(state) {
  SetUpForm();
  // A QWidget subclass doesn't paint its style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  new CvToolTiper(add_singer_, CvToolTip::kDark, tr("新建轨道"), QString());
  new CvToolTiper(control_area_btn_, CvToolTip::kDark, tr("轨道设置"), QString());
  // setChecked emits no clicked signal, so restoring the stored state neither writes the
  // preference again nor emits OpenControlArea. The initial state has to be read from the button.
  control_area_btn_->setChecked(ModelProvider::instance()->LocalReqGetBoolData(
      settings::kGroupPreferences, settings::kPreferencesControlArea,
      settings::kPreferencesControlAreaDefault));
  connect(state_, &TrackState::SnClickControlAreaButton, this,
          &TrackSingerWidget::ClickControlAreaBtn);
  connect(control_area_btn_, &QPushButton::clicked, state_, &TrackState::SnOpenControlArea);
  connect(TrackModuleService::instance(), &TrackModuleService::SnForceOpenControlArea, this,
          &TrackSingerWidget::ForceOpenControlArea);
  // Created without a parent; adding it to the layout makes this widget its parent and owner.
  singer_list_ = new TrackSingerList(state_, nullptr);
  layout()->addWidget(singer_list_);
  // Puts the list below the bar and the separator in stacking order, so they stay on top if it
  // overlaps them.
  singer_list_->lower();
}

void TrackSingerWidget::SetUpForm() {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("cantiva__TrackSingerWidget"));
  resize(theme_track::kStripInitialSize);
  setMinimumWidth(theme_track::kStripMinWidth);
  setMaximumWidth(theme_track::kStripMaxWidth);
  setStyleSheet(StripStyle("track_strip"));
  auto* column = new QVBoxLayout(this);
  column->setObjectName(QStringLiteral("layout"));
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);

  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("widget"));
  bar_->setFixedHeight(theme_track::kStripBarHeight);
  bar_->setStyleSheet(StripStyle("track_strip"));
  auto* row = new QHBoxLayout(bar_);
  row->setObjectName(QStringLiteral("horizontalLayout"));
  row->setSpacing(0);
  row->setContentsMargins(theme_track::kStripBarSideMargin, 0, theme_track::kStripBarSideMargin, 0);
  add_singer_ = StripButton(bar_, "add_singer_", "track_strip_add");
  row->addWidget(add_singer_);
  // The expanding spacer takes the free width and pushes the lane toggle to the right edge.
  row->addItem(new QSpacerItem(theme_track::kStripSpacerSize.width(),
                               theme_track::kStripSpacerSize.height(), QSizePolicy::Expanding,
                               QSizePolicy::Minimum));
  control_area_btn_ = StripButton(bar_, "control_area_btn", "track_strip_lanes");
  control_area_btn_->setCheckable(true);
  row->addWidget(control_area_btn_);
  column->addWidget(bar_);

  auto* separator = new QWidget(this);
  separator->setObjectName(QStringLiteral("widget_2"));
  separator->setFixedHeight(theme_track::kStripSeparatorHeight);
  separator->setStyleSheet(StripStyle("track_strip_separator"));
  column->addWidget(separator);

  setWindowTitle(tr("TrackSingerWidget"));
  // Has to run after both buttons exist and have their names. The button add_singer_ matches
  // on_add_singer__clicked, where one underscore belongs to the name and one to the slot pattern.
  QMetaObject::connectSlotsByName(this);
}

// click() flips the checked state and emits clicked, unlike setChecked, so the preference is
// stored and the lanes are told.
void TrackSingerWidget::ClickControlAreaBtn() { control_area_btn_->click(); }

QRect TrackSingerWidget::AddTrackPosition() const { return add_singer_->geometry(); }

QRect TrackSingerWidget::ControlBtnPosition() const { return control_area_btn_->geometry(); }

void TrackSingerWidget::on_add_singer__clicked() {
  CvMenu* menu = CreateAddTrackMenu(state_);
  menu->move(QCursor::pos());
  // show() returns at once, so the slot ends while the menu is still open.
  menu->show();
}

// The button has already changed state when clicked arrives, so checked is the new state. It is
// stored before the signal, and a listener that reads the preference sees the new value.
void TrackSingerWidget::on_control_area_btn_clicked(bool checked) {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences,
                                             settings::kPreferencesControlArea, checked);
  emit OpenControlArea(checked);
}

void TrackSingerWidget::ForceOpenControlArea() {
  // A click toggles, so clicking an open lane area would close it; the check makes repeated
  // requests harmless.
  if (!control_area_btn_->isChecked()) ClickControlAreaBtn();
}

}  // namespace cantiva
