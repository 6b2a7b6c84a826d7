/*
 * Builds the track view that the track tests run on and reads back what it shows. The constructor
 * fills the singer catalogue and the song settings, OpenView then creates state, widget and scene
 * content in that order, and the destructor takes the widget down before the state it points to.
 * ViewPoint and RowPoint use those objects, so they need OpenView first.
 */
#include "track_fixture.h"

#include <QLabel>
#include <QTest>

#include "view/canvas/scaled_x_axis.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_metadata.h"

namespace cantiva::test {

namespace {

std::shared_ptr<AISinger> MakeSinger(const QString& id, bool sing, bool rap,
                                     const QString& color = QString()) {
  auto singer = std::make_shared<AISinger>();
  singer->setHashId(id);
  singer->setName(id + QStringLiteral("歌手"));
  singer->setIsSing(sing);
  singer->setIsRap(rap);
  if (!color.isEmpty()) {
    auto metadata = std::make_shared<SingerMetadata>();
    metadata->setTrackColor(color);
    singer->setMetadataPtr(metadata);
  }
  return singer;
}

QImage IconOf(const CvToast& toast) {
  return toast.findChild<QLabel*>("tips_img")->pixmap().toImage();
}

}  // namespace

void RecordingClipboard::RestoreState() {
  // The newest saved pair comes back first, as from a stack; with nothing saved the current lists
  // stay.
  if (saved.isEmpty()) return;
  tracks = saved.last().first;
  patterns = saved.last().second;
  saved.removeLast();
}

TrackViewTest::TrackViewTest() {
  singers_.AddSinger(MakeSinger(TrackState::kDefaultSingerId, true, false));
  singers_.AddSinger(MakeSinger(TrackState::kDefaultRapSingerId, false, true));
  singers_.AddSinger(MakeSinger(kSingOnly, true, false));
  singers_.AddSinger(MakeSinger(kRapOnly, false, true));
  singers_.AddSinger(MakeSinger(kDual, true, true, kDualColor));
  work().set_duration(19200);
  work().set_is_adsorb(true);
}

TrackViewTest::~TrackViewTest() {
  widget_.reset();
  state_.reset();
}

void TrackViewTest::OpenView() {
  OpenCurrentWork();
  state_ = std::make_unique<TrackState>(view_clipboard_);
  widget_ = std::make_unique<TrackWidget>(state_.get(), nullptr);
  widget_->resize(1000, 400);
  widget_->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(widget_.get()));
  state_->SyncAllTrackToScene(true);
  // Pattern switches signalled while the view was being built are dropped, so a test sees just its
  // own.
  switches_.clear();
}

QPoint TrackViewTest::ViewPoint(const QPointF& scene_point) const {
  return widget_->mapFromScene(scene_point);
}

// Half a row is added to hit the middle: row 2 gives a point 2.5 row heights below the lane area.
QPointF TrackViewTest::RowPoint(int row, int tick) const {
  return QPointF(state_->scale_x()->TickToSceneX(tick),
                 scene().LaneAreaHeight() + (row + 0.5) * scene().RowHeight());
}

QString TrackViewTest::ShownText(const CvToast& toast) {
  return toast.findChild<QLabel*>("content_text")->text();
}

int TrackViewTest::ShownLevel(const CvToast& toast) {
  const QImage shown = IconOf(toast);
  for (int level = ToastMsg::TOAST_NORMAL; level <= ToastMsg::TOAST_ERROR; ++level) {
    // The level is recognised by comparing icon pixels with a fresh toast per level. The first
    // equal image wins, so levels sharing an icon would report the lowest.
    CvToast reference;
    reference.showTips(static_cast<ToastMsg::TOAST_LEVEL>(level), QStringLiteral("参照"));
    if (IconOf(reference) == shown) return level;
  }
  return -1;
}

}  // namespace cantiva::test
