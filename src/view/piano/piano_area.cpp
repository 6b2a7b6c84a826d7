/*
 * Assembles the piano page and passes requests between the controller, the roll, the tool bar and
 * the parameter area. InitView creates the children, InitData wires their signals, and the other
 * methods mostly forward to the controller or the roll. The parameter area and the quantize corner
 * are not in the layout, so their geometry is set by hand here and again on each resize. The
 * children are null until InitView has run, and calls that forward to them need it to have
 * finished.
 */
#include "view/piano/piano_area.h"

#include <QVBoxLayout>

#include "models/module/piano_module_service.h"
#include "view/canvas/time_scale_widget.h"
#include "view/common/clock/ui_clock.h"
#include "view/piano/params/params_area.h"
#include "view/piano/roll/piano_left_widget.h"
#include "view/piano/roll/piano_presenter.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/piano/tool_bar/piano_tool_bar.h"

namespace cantiva {

namespace {

constexpr int kInitialWidth = 400;
constexpr int kInitialHeight = 300;
// The tutorial asks for the lyric editor right after inserting its note: the note's item is
// placed first.
constexpr int kGuideLyricDelayMs = 50;

}  // namespace

PianoArea::PianoArea(QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), presenter_(new PianoPresenter(this, this)) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("cantiva__PianoArea"));
  resize(kInitialWidth, kInitialHeight);
  layout_->setObjectName(QStringLiteral("verticalLayout"));
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  setWindowTitle(tr("PianoArea"));
  presenter_->InitSn();
}

// The controller goes first: the items of the roll's scene use it until they are gone.
PianoArea::~PianoArea() { delete state_; }

// The order matters: each view takes the controller in its constructor, and the quantize corner is
// a child of the roll and is sized from the roll's ruler.
void PianoArea::InitView() {
  state_ = new PianoState(this);
  view_ = new PianoWidget(state_, this);
  layout_->addWidget(view_);
  left_widget_ = new PianoLeftWidget(state_, view_);
  PlaceLeftWidget();
  tool_bar_ = new PianoToolBar(state_, this);
  params_area_ = new ParamsArea(state_, this);
  params_area_->hide();
}

void PianoArea::InitData() {
  connect(state_, &PianoState::SnAddNewParamsWidget, params_area_, &ParamsArea::AddNewParamsPanel);
  connect(state_, &PianoState::SnRemoveParamsWidget, params_area_, &ParamsArea::RemoveParamsWidget);
  connect(state_, &PianoState::SnOpenParamsArea, this, &PianoArea::OpenParamsArea);
  PianoModuleService* bus = PianoModuleService::instance();
  connect(bus, &PianoModuleService::StartNoteGuide, state_, &PianoState::StartNoteGuide);
  connect(bus, &PianoModuleService::InsertGuideNote, state_, &PianoState::InsertGuideNote);
  connect(bus, &PianoModuleService::NoteGuideShowEditLyric, this,
          &PianoArea::ShowGuideLyricEditorSoon);
}

// The timer belongs to the page, but the controller is the connection's context, so once the
// controller is gone the callback can no longer run. The timer frees itself with deleteLater
// because it is still emitting at that point.
void PianoArea::ShowGuideLyricEditorSoon() {
  UiTimer* timer = UiClock::instance()->CreateTimer(this);
  timer->setSingleShot(true);
  connect(timer, &UiTimer::timeout, state_, [this, timer] {
    timer->deleteLater();
    state_->NoteGuideShowEditLyric();
  });
  timer->start(kGuideLyricDelayMs);
}

void PianoArea::OpenParamsArea(bool open) {
  params_area_->setVisible(open);
  if (open) ChangeParamsArea();
  // The roll's scroll bar is lifted by the height of the open panel: 0 when closed, 120 for a
  // panel 120 px high.
  SetScrollBarBottomMargin(open ? params_area_->height() : 0);
}

void PianoArea::SetScrollBarBottomMargin(int margin) { view_->SetScrollBarBottomMargin(margin); }

void PianoArea::SwitchPattern(const std::shared_ptr<const SingTrack>& track,
                              const std::shared_ptr<const SingPattern>& pattern) {
  // The controller announces the switch itself.
  state_->SwitchPattern(track, pattern);
  tool_bar_->PatternChanged();
}

void PianoArea::UpdatePattern(const std::shared_ptr<const SingPattern>& pattern) {
  state_->UpdatePattern(pattern);
}

void PianoArea::ExpandWorksDurationWhenNeed() { view_->TryResize(); }

void PianoArea::JumpPatternViewPort(int tick, double pitch) {
  QWidget* viewport = view_->viewport();
  // Both targets are the middle of the viewport: at 800 x 600 the tick goes to x 400 and the pitch
  // to y 300.
  view_->AlignTickToX(tick, viewport->width() / 2);
  view_->AlignPitchToY(pitch, viewport->height() * 0.5);
}

void PianoArea::TrackSoloChanged(const std::shared_ptr<const Track>& track) {
  emit state_->TrackSoloChanged(track);
}

QPoint PianoArea::GetBtnQuantizePos() const { return left_widget_->GetBtnQuantizePos(); }

void PianoArea::ChangeParamsArea() {
  // A resize can reach the page before InitView has made the area.
  if (params_area_ == nullptr) return;
  const int height = params_area_->height();
  // On a page 300 px high, an area of 120 px starts at y 180.
  params_area_->setGeometry(0, this->height() - height, width(), height);
  params_area_->raise();
}

void PianoArea::PlaceLeftWidget() {
  left_widget_->setGeometry(0, 0, PianoRollWidget::kWidth, view_->time_scale()->height());
  left_widget_->raise();
}

void PianoArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ChangeParamsArea();
  if (left_widget_) PlaceLeftWidget();
}

}  // namespace cantiva
