/*
 * Keeps the snap button, the grid label and the triplet button in step with the current work, and
 * turns clicks, digit keys and menu picks into changes of it. The Refresh methods read the work
 * and write only to the widgets. Snap and triplets change through edits(), while the grid division
 * goes out as an undo command. A StateChanged from AudioControl redraws all three controls from
 * the work.
 */
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

#include "models/work/user_work_center.h"
#include "view/actions/action_binding.h"
#include "view/common/menu/picker_menus.h"
#include "view/common/theme/piano_tool_bar_metrics.h"
#include "view/common/tooltip/cv_tool_tiper.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/piano/tool_bar/piano_tool_bar.h"
#include "view/piano/tool_bar/piano_tool_bar_form.h"
#include "view/undo/command/piano_cell_command.h"

namespace cantiva {

namespace m = piano_tool_bar_metrics;

namespace {

// The grid division each digit key, 1 to 6, sets.
constexpr struct {
  ActionId action;
  int division;
} kDigitDivisions[] = {{ActionId::kGridQuarter, 4},      {ActionId::kGridEighth, 8},
                       {ActionId::kGridSixteenth, 16},   {ActionId::kGridThirtySecond, 32},
                       {ActionId::kGridSixtyFourth, 64}, {ActionId::kGridHundredTwentyEighth, 128}};

// The style file draws a control with this property off in a quarter-white.
constexpr char kActiveProperty[] = "active";

// A style sheet does not look again at a dynamic property that changes after polishing, so without
// the unpolish and polish the widget would keep its old colour.
void SetActive(QWidget* widget, bool active) {
  widget->setProperty(kActiveProperty, active);
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
}

}  // namespace

void PianoToolBar::InitAdsorb() {
  new CvToolTiper(form_->adsorb_btn, CvToolTip::kDark, tr("吸附开关"),
                  Action(ActionId::kSnap).ListKeyText());
  connect(AudioControl::instance(), &AudioControl::StateChanged, this, [this] {
    RefreshAdsorb();
    RefreshTriplets();
  });
  RefreshAdsorb();
  // clicked comes from a click and not from setChecked, so the refresh can set the button without
  // starting another edit.
  connect(form_->adsorb_btn, &QPushButton::clicked, this, [this](bool checked) {
    edits().SetSnap(checked);
    RefreshAdsorb();
  });
  // A QLabel has no clicked signal, so its mouse release is caught in eventFilter.
  form_->adsorb_label->installEventFilter(this);
  for (const auto& digit : kDigitDivisions) {
    // The division is copied into the lambda because the loop variable is gone by the time the key
    // is pressed.
    connect(BindShortcut(digit.action, this), &QShortcut::activated, this,
            [this, division = digit.division] { PushPianoCells(division); });
  }
}

void PianoToolBar::RefreshAdsorb() {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  // Without a work the controls keep what they last showed.
  if (!work) return;
  form_->adsorb_label->setText(QStringLiteral("1/") + QString::number(work->piano_cells()));
  form_->adsorb_btn->setChecked(work->is_adsorb());
  SetActive(form_->adsorb_label, work->is_adsorb());
}

bool PianoToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_->adsorb_label && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    OpenAdsorbMenu();
  }
  // The release is passed on, not swallowed, so the label still gets it.
  return QWidget::eventFilter(watched, event);
}

void PianoToolBar::OpenAdsorbMenu() {
  auto* menu = new MenuSetAdsorb(this);
  connect(menu, &MenuSetAdsorb::SelectAdsorb, this, [this](const QString& text) {
    form_->adsorb_label->setText(text);
    // The part after the slash is the division: "1/16" gives 16.
    PushPianoCells(text.section(QLatin1Char('/'), 1).toInt());
  });
  menu->move(QCursor::pos());
  menu->show();
}

void PianoToolBar::PushPianoCells(int cells) {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  // Picking the division already in force pushes nothing, so the undo history gets no step without
  // effect.
  if (!work || cells == work->piano_cells()) return;
  SongSession::instance()->Push(new PianoCellCommand(work->piano_cells(), cells));
}

void PianoToolBar::InitTriplets() {
  new CvToolTiper(form_->triplets_btn, CvToolTip::kDark, tr("三连音"), QStringLiteral("T"));
  RefreshTriplets();
  connect(form_->triplets_btn, &QPushButton::clicked, this, [this](bool checked) {
    edits().SetTriplets(checked);
    RefreshTriplets();
    // Sent after the edit, so whoever reacts finds the work already changed.
    AudioControl::instance()->TripletsChanged();
  });
}

void PianoToolBar::RefreshTriplets() {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!work) return;
  const bool on = work->is_triplets();
  form_->triplets_btn->setChecked(on);
  // The weight is changed on a copy of the button's font, which keeps its family and size.
  QFont font = form_->triplets_btn->font();
  font.setWeight(QFont::Weight(on ? m::kTripletsWeightOn : m::kTripletsWeightOff));
  form_->triplets_btn->setFont(font);
  SetActive(form_->triplets_btn, on);
}

}  // namespace cantiva
