/*
 * Keeps the menus, captions, check marks and tool buttons in step with the current choice and
 * reports each choice by signal. Menu entries lead to the Set functions, and tool clicks lead to
 * SelectTool, which also remembers the tool for the kind of pattern that is open. A pattern switch
 * goes through ShowRapCtrl, which adds or removes the trend entry first and then restores the
 * tool. The exchange button works by calling the same Set functions, so listeners see it as
 * ordinary choices.
 */
#include "view/piano/params/toolbar/params_tool_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QPushButton>
#include <QToolButton>
#include <QtDebug>

#include "view/common/menu/cv_menu.h"
#include "view/common/theme/params_theme.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/piano/roll/piano_state.h"
#include "works/bean/constants.h"

namespace cantiva {

namespace {

// The enum value is the index into kParamTypeNames, so both must keep the same order.
QString CurveName(CurveType type) { return kParamTypeNames.at(static_cast<int>(type)); }

QString TrendName() { return QCoreApplication::translate("ParamsToolBar", "音高趋势"); }

// Tools other than the eraser and the fader count as the pen here.
MenuEditObj::Control_Type ControlOfTool(ToolType tool) {
  switch (tool) {
    case kToolErase:
      return MenuEditObj::CONTROL_ERASER;
    case kToolFader:
      return MenuEditObj::CONTROL_FADER;
    default:
      return MenuEditObj::CONTROL_PEN;
  }
}

}  // namespace

// SetupUi comes first because everything after it uses the widgets it creates. Signals emitted
// during construction reach no outside listener yet; the starting choice can be read through the
// getters.
ParamsToolBar::ParamsToolBar(PianoState* state, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<ParamsToolBarForm>()), state_(state) {
  ui_->SetupUi(this);
  InitEditParamTypeFilter();
  InitPreviewParamTypeFilter();
  connect(ui_->exchange_btn_, &QToolButton::clicked, this, &ParamsToolBar::OnExchangeBtnClicked);
  connect(ui_->pen_btn_, &QPushButton::clicked, this, &ParamsToolBar::OnPenButtonClicked);
  connect(ui_->erase_btn_, &QPushButton::clicked, this, &ParamsToolBar::OnEraseButtonClicked);
  connect(ui_->fader_btn_, &QPushButton::clicked, this, &ParamsToolBar::OnFaderButtonClicked);
  connect(ui_->params_close_, &QPushButton::clicked, this, &ParamsToolBar::OnCloseButtonClicked);
  connect(ui_->add_params_btn_, &QPushButton::clicked, this,
          &ParamsToolBar::OnAddParamsButtonClicked);
  connect(state_, &PianoState::SnParamsWidgetChanged, this, [this] {
    ui_->add_params_btn_->setVisible(state_->params_widget_count() < theme::params::kMaxPanels);
  });
  connect(state_, &PianoState::SnSwitchPattern, this, [this] {
    // A switch that leaves no pattern open keeps the bar as it was.
    if (state_->pattern()) ShowRapCtrl(OpenPatternIsRap());
  });
  // Mouse tracking is set per widget and not inherited, so both the inner widget and the bar need
  // it.
  ui_->widget->setMouseTracking(true);
  setMouseTracking(true);
  if (state_->pattern()) ShowRapCtrl(OpenPatternIsRap());
}

ParamsToolBar::~ParamsToolBar() = default;

// A rap_type of -1 marks a plain pattern; having no pattern also counts as not rap.
bool ParamsToolBar::OpenPatternIsRap() const {
  return state_->pattern() && state_->pattern()->rap_type() != -1;
}

// Fills the given TypeMenu and returns the menu that owns its actions. The trend action is created
// but stays out of the menu and the group until ShowTrend adds it.
CvMenu* ParamsToolBar::BuildTypeMenu(TypeMenu& menu, QPushButton* selector) {
  menu.group = new QActionGroup(this);
  menu.group->setExclusive(true);
  auto* owner = new CvMenu(this, kMenuParamType);
  selector->setMenu(owner);
  for (int type = 0; type < kCurveTypeCount; ++type) {
    auto* action = new QAction(CurveName(static_cast<CurveType>(type)), owner);
    action->setCheckable(true);
    owner->addAction(action);
    menu.group->addAction(action);
    menu.curves[type] = action;
  }
  menu.trend = new QAction(TrendName(), owner);
  menu.trend->setCheckable(true);
  return owner;
}

// While shown, the trend belongs to the exclusive group, so it and the curves replace each other.
// It is unchecked on removal so that it does not come back checked.
void ParamsToolBar::ShowTrend(const TypeMenu& menu, CvMenu* owner, bool show) {
  if (show) {
    owner->addAction(menu.trend);
    menu.group->addAction(menu.trend);
    return;
  }
  owner->removeAction(menu.trend);
  menu.group->removeAction(menu.trend);
  menu.trend->setChecked(false);
}

void ParamsToolBar::InitEditParamTypeFilter() {
  ui_->edit_type_btn_->setText(CurveName(CurveType::kPower));
  edit_type_ = CurveType::kPower;
  edit_menu_ = BuildTypeMenu(edit_, ui_->edit_type_btn_);
  for (int type = 0; type < kCurveTypeCount; ++type) {
    connect(edit_.curves[type], &QAction::triggered, this,
            [this, type] { SetEditParamType(static_cast<CurveType>(type)); });
  }
  // setChecked does not emit triggered, so this marks the entry without running SetEditParamType.
  edit_.curves[int(CurveType::kPower)]->setChecked(true);
  // Having no pattern counts as not plain here, so the bar then starts with the trend shown and
  // chosen for editing.
  const bool plain = state_->pattern() && state_->pattern()->rap_type() == -1;
  ShowTrend(edit_, edit_menu_, !plain);
  if (!plain) {
    SetRapEditParamType(true);
    edit_.curves[int(CurveType::kPower)]->setChecked(false);
  }
  connect(edit_.trend, &QAction::triggered, this, &ParamsToolBar::SetRapEditParamType);
}

void ParamsToolBar::InitPreviewParamTypeFilter() {
  ui_->preview_type_btn_->setText(CurveName(CurveType::kVolume));
  preview_type_ = CurveType::kVolume;
  preview_menu_ = BuildTypeMenu(preview_, ui_->preview_type_btn_);
  for (int type = 0; type < kCurveTypeCount; ++type) {
    connect(preview_.curves[type], &QAction::triggered, this,
            [this, type] { SetPreviewParamType(static_cast<CurveType>(type)); });
  }
  preview_.curves[int(CurveType::kVolume)]->setChecked(true);
  const bool plain = state_->pattern() && state_->pattern()->rap_type() == -1;
  ShowTrend(preview_, preview_menu_, !plain);
  connect(preview_.trend, &QAction::triggered, this, &ParamsToolBar::SetRapPreviewParamType);
}

// Also ends trend editing, which is why the pen is enabled again. The signal goes out even when
// the type is unchanged.
void ParamsToolBar::SetEditParamType(CurveType type) {
  qInfo() << "SetEditParamType";
  rap_edit_ = false;
  edit_type_ = type;
  edit_.curves[int(type)]->setChecked(true);
  ui_->edit_type_btn_->setText(CurveName(type));
  ui_->pen_btn_->setEnabled(true);
  emit SignalEditType(type);
}

void ParamsToolBar::SetPreviewParamType(CurveType type) {
  rap_preview_ = false;
  preview_type_ = type;
  preview_.curves[int(type)]->setChecked(true);
  ui_->preview_type_btn_->setText(CurveName(type));
  emit SignalPreviewType(type);
}

// Switching off clears just the flag and the check mark: caption, pen and listeners wait for a
// following SetEditParamType. edit_type_ is kept throughout, so the last curve can be taken up
// again.
void ParamsToolBar::SetRapEditParamType(bool on) {
  qInfo().noquote() << QStringLiteral("SetRapEditParamType") + QStringLiteral(" on ") +
                           QString::number(on ? 1 : 0);
  rap_edit_ = on;
  edit_.trend->setChecked(on);
  if (!on) return;
  ui_->edit_type_btn_->setText(TrendName());
  ui_->pen_btn_->setEnabled(false);
  // The pen is disabled for the trend, so a remembered pen gives way to the fader.
  if (rap_tool_ == kToolPen) OnFaderButtonClicked();
  emit SignalRapEditType(true);
}

void ParamsToolBar::SetRapPreviewParamType(bool on) {
  rap_preview_ = true;
  preview_.trend->setChecked(true);
  ui_->preview_type_btn_->setText(TrendName());
  emit SignalRapPreviewType(on);
}

// Swaps what is edited and previewed; if both are the trend, nothing happens. Editing power while
// previewing volume becomes the reverse, and a trend on one side trades places with the curve on
// the other.
void ParamsToolBar::OnExchangeBtnClicked() {
  // Both types are copied first because the calls below overwrite the members.
  const CurveType edited = edit_type_;
  const CurveType previewed = preview_type_;
  if (!rap_edit_ && rap_preview_) {
    SetRapEditParamType(true);
    SetPreviewParamType(edited);
  } else if (!rap_edit_ && !rap_preview_) {
    if (edited == previewed) return;
    SetEditParamType(previewed);
    SetPreviewParamType(edited);
  } else if (rap_edit_ && !rap_preview_) {
    SetRapEditParamType(false);
    SetRapPreviewParamType(true);
    SetEditParamType(previewed);
  }
}

// The conditional picks which member to assign, so each kind of pattern remembers its own tool.
// All three buttons are set every time because a click toggles a checkable button, and the active
// one must stay checked.
void ParamsToolBar::SelectTool(ToolType tool) {
  (OpenPatternIsRap() ? rap_tool_ : plain_tool_) = tool;
  ui_->pen_btn_->setChecked(tool == kToolPen);
  ui_->erase_btn_->setChecked(tool == kToolErase);
  ui_->fader_btn_->setChecked(tool == kToolFader);
  MenuEditObj::instance()->SetControlType(MenuEditObj::TYPE_PARAMS, ControlOfTool(tool));
  emit SignalToolType(tool);
}

void ParamsToolBar::OnPenButtonClicked() { SelectTool(kToolPen); }

void ParamsToolBar::OnEraseButtonClicked() { SelectTool(kToolErase); }

void ParamsToolBar::OnFaderButtonClicked() { SelectTool(kToolFader); }

// Unlike SelectTool, this leaves the remembered tool alone, so the next pattern switch brings back
// the earlier one.
void ParamsToolBar::OnAnchorButtonClicked() {
  ui_->pen_btn_->setChecked(false);
  ui_->erase_btn_->setChecked(false);
  ui_->fader_btn_->setChecked(false);
  emit SignalToolType(kToolAnchor);
}

// Shown as the pen button being checked; the tool is not remembered.
void ParamsToolBar::OnRapButtonClicked() {
  ui_->pen_btn_->setChecked(true);
  ui_->erase_btn_->setChecked(false);
  ui_->fader_btn_->setChecked(false);
  MenuEditObj::instance()->SetControlType(MenuEditObj::TYPE_PARAMS, MenuEditObj::CONTROL_RAP);
  emit SignalToolType(kToolRap);
}

void ParamsToolBar::OnToolButtonClicked(ToolType tool) {
  switch (tool) {
    case kToolPen:
      OnPenButtonClicked();
      break;
    case kToolErase:
      OnEraseButtonClicked();
      break;
    case kToolFader:
      OnFaderButtonClicked();
      break;
    default:
      break;
  }
}

// A negative value means no tool has been chosen yet for this kind of pattern.
void ParamsToolBar::RestoreTool(int remembered, ToolType fallback) {
  SelectTool(remembered < 0 ? fallback : static_cast<ToolType>(remembered));
}

void ParamsToolBar::ShowRapCtrl(bool rap) {
  ShowTrend(edit_, edit_menu_, rap);
  ShowTrend(preview_, preview_menu_, rap);
  if (rap) {
    RestoreTool(rap_tool_, kToolFader);
  } else {
    // Choosing the kept curves again leaves trend mode and enables the pen before RestoreTool may
    // select it.
    SetEditParamType(edit_type_);
    SetPreviewParamType(preview_type_);
    RestoreTool(plain_tool_, kToolPen);
  }
  update();
}

// The bar's parent must be the panel itself, since that is the widget handed over for removal.
void ParamsToolBar::OnCloseButtonClicked() { state_->RemoveParams(parentWidget()); }

void ParamsToolBar::OnAddParamsButtonClicked() { state_->AddParams(); }

}  // namespace cantiva
