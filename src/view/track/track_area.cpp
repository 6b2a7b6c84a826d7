/*
 * Assembles the track page and passes its presenter's requests on to one shared TrackState. The
 * constructor makes only the empty layout and the presenter; InitView then creates the state and
 * the two widgets that work on it. The page operations go through that state, so InitView has to
 * run before a request arrives.
 */
#include "view/track/track_area.h"

#include <QHBoxLayout>

#include "view/common/theme/theme.h"
#include "view/common/theme/track_theme.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "view/track/track_presenter.h"
#include "view/track/track_singer_widget.h"
#include "works/bean/pattern/sing_pattern.h"

namespace cantiva {

namespace theme_track = theme::track;

TrackArea::TrackArea(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("cantiva__TrackArea"));
  resize(theme_track::kPageInitialSize);
  setMinimumSize(0, theme_track::kPageMinimumHeight);
  setWindowTitle(tr("TrackArea"));
  layout_ = new QHBoxLayout(this);
  layout_->setObjectName(QStringLiteral("horizontalLayout"));
  layout_->setSpacing(0);
  layout_->setContentsMargins(0, 0, 0, 0);
  presenter_ = std::make_unique<TrackPresenter>(this, this);
  presenter_->InitSn();
}

// Defined here, where TrackPresenter is a complete type, as the unique_ptr needs for deletion. The
// presenter goes with the members, before the base class deletes the child state and widgets, so
// its connections end first.
TrackArea::~TrackArea() = default;

void TrackArea::InitView() {
  // Both widgets take the state in their constructors, so it comes first. The layout order below
  // is separate from the creation order and puts the strip left of the view in a left-to-right
  // layout.
  state_ = new TrackState(nullptr, this);
  track_widget_ = new TrackWidget(state_, this);
  singer_widget_ = new TrackSingerWidget(state_, this);
  layout_->addWidget(singer_widget_);
  auto* separator = new QWidget(this);
  separator->setObjectName(QStringLiteral("track_page_separator"));
  separator->setFixedWidth(theme_track::kPageSeparatorWidth);
  separator->setAttribute(Qt::WA_StyledBackground);
  separator->setStyleSheet(theme::StyleSheet(
      QStringLiteral("track_page_separator"),
      {{QStringLiteral("head_separator"), QColor(theme_track::kPageSeparator).name()}}));
  layout_->addWidget(separator);
  layout_->addWidget(track_widget_);
}

// Passes true for a newly opened work, whereas the view's singer-change handler passes false to
// the same call.
void TrackArea::SyncTracksBySwitchWorks() { state_->SyncAllTrackToScene(true); }

bool TrackArea::CreateNewSingerTrack(bool rap, const QString& singer_id) {
  return state_->AddNewSingTrack(rap, singer_id);
}

bool TrackArea::CreateNewAudioTrack() { return state_->AddNewAudioTrack(); }

void TrackArea::SwitchPatternSelected(const std::shared_ptr<const SingPattern>& pattern) {
  state_->SwitchSelectedPattern(pattern);
}

void TrackArea::PianoSoloChanged(const std::shared_ptr<const Track>& track) {
  emit state_->SoloChanged(track);
}

QRect TrackArea::AddTrackPosition() const { return ToParent(singer_widget_->AddTrackPosition()); }

QRect TrackArea::ControlBtnPosition() const {
  return ToParent(singer_widget_->ControlBtnPosition());
}

// The strip and its top bar sit at the page's origin, so a rectangle in the bar is one in the
// page.
QRect TrackArea::ToParent(const QRect& in_page) const {
  // Only the corner is mapped, the size stays: with the page at (0, 40), a 30 by 20 rectangle at
  // (10, 5) comes out at (10, 45).
  return QRect(mapToParent(in_page.topLeft()), in_page.size());
}

}  // namespace cantiva
