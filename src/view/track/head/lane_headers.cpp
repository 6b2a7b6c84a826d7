/*
 * Builds the headers of the four song lanes and switches each between zero and full lane height.
 * The base constructor lays out title and button and takes the starting height from the stored
 * preference; ShowOrHideAnim later changes the height without touching that preference. The
 * subclasses supply lane and title and pass button clicks on as TrackState signals, so inserting
 * is left to whoever listens there.
 */
#include "view/track/head/lane_headers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/common/theme/lane_theme.h"
#include "view/common/theme/theme.h"
#include "view/track/head/lane_height_animation.h"
#include "view/track/scene/track_state.h"

namespace cantiva {

namespace lanes = theme::lanes;

namespace {

// The strip below the mark header's top edge; the other headers leave this much above theirs.
constexpr int kStripGap = lanes::kLaneHeight - lanes::kHeaderStripHeight;

}  // namespace

LaneHeader::LaneHeader(TrackState* state, Lane lane, const QString& title, QWidget* parent)
    : QWidget(parent), state_(state) {
  const bool mark = lane == Lane::kMark;
  setStyleSheet(theme::StyleSheet("song_lanes"));
  auto* outer = new QHBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, mark ? 0 : kStripGap, 0, 0);
  auto* strip = new QWidget(this);
  strip->setObjectName("lane_strip");
  strip->setAttribute(Qt::WA_StyledBackground);
  // The mark strip gets no fixed height and fills its header; for the others gap and strip add up
  // to kLaneHeight, 2 + 30 = 32.
  if (!mark) strip->setFixedHeight(lanes::kHeaderStripHeight);
  outer->addWidget(strip);
  auto* row = new QHBoxLayout(strip);
  row->setSpacing(0);
  row->setContentsMargins(lanes::kHeaderSideMargin, 0, lanes::kHeaderSideMargin, 0);
  label_ = new QLabel(title, strip);
  label_->setObjectName("lane_title");
  row->addWidget(label_);
  row->addStretch();
  add_btn_ = new QPushButton(strip);
  add_btn_->setObjectName("add_btn");
  add_btn_->setFixedSize(lanes::kAddButtonSize, lanes::kAddButtonSize);
  row->addWidget(add_btn_);

  // Read directly from the preferences, so a header starts at its final height without an
  // animation.
  const bool shown = ModelProvider::instance()->LocalReqGetBoolData(
      settings::kGroupPreferences, ControlAreaUtils::LaneKey(lane),
      settings::kPreferencesLaneShownDefault);
  setFixedHeight(shown ? lanes::kLaneHeight : 0);
}

void LaneHeader::ShowOrHideAnim(bool show) {
  // Starts from a fixed end, not from the current height, so call it only when the state changes:
  // showing a lane already shown would drop it to 0 and grow it again.
  AnimateLaneHeight(this, show ? 0 : lanes::kLaneHeight, show ? lanes::kLaneHeight : 0,
                    [this](int height) { setFixedHeight(height); });
}

MarkArea::MarkArea(TrackState* state, QWidget* parent)
    : LaneHeader(state, Lane::kMark, QStringLiteral("标记"), parent) {
  // The signal carries a text that clicked cannot supply, hence the lambda; the other headers
  // forward the click signal to signal.
  connect(add_btn(), &QPushButton::clicked, this, [this] { emit state_->SnInsertMark(QString()); });
}

TempoArea::TempoArea(TrackState* state, QWidget* parent)
    : LaneHeader(state, Lane::kTempo, QStringLiteral("曲速"), parent) {
  connect(add_btn(), &QPushButton::clicked, state, &TrackState::SnInsertTempo);
}

BeatArea::BeatArea(TrackState* state, QWidget* parent)
    : LaneHeader(state, Lane::kBeat, QStringLiteral("拍号"), parent) {
  connect(add_btn(), &QPushButton::clicked, state, &TrackState::SnInsertBeat);
}

ToneArea::ToneArea(TrackState* state, QWidget* parent)
    : LaneHeader(state, Lane::kTone, QStringLiteral("调号"), parent) {
  connect(add_btn(), &QPushButton::clicked, state, &TrackState::SnInsertTone);
}

}  // namespace cantiva
