/*
 * Sets up a blank song and a scrollable canvas view outside the full program. The CanvasStage
 * constructor pumps the event loop until the song is open or the time limit passes, so it must run
 * on a thread whose events may be processed at that point.
 */
#include "canvas_stage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "models/work/song_fixture_access.h"
#include "view/canvas/base_scrollbar.h"
#include "view/canvas/cv_track_hor_scroll_bar.h"
#include "view/common/theme/canvas_theme.h"

namespace cantiva::stage {

namespace {

// Opening a song runs on the thread pool and comes back through the event loop.
constexpr int kOpenTimeoutMs = 10000;

}  // namespace

CanvasStage::CanvasStage() {
  works_.OpenWork(UserWorkCenter::New, -1, QString());
  QElapsedTimer waited;
  waited.start();
  while (!works_.GetCurWork() && waited.elapsed() < kOpenTimeoutMs) {
    QCoreApplication::processEvents();
    // The short sleep keeps the wait from spinning at full load.
    QThread::msleep(1);
  }
  // After a timeout construction still completes, so callers must check work() for null.
  work_ = SongFixtureAccess::CurrentWork(works_);
}

StageView::StageView(bool beat_grid, double scene_height, QWidget* parent)
    : CvGraphicsWidget(parent), beat_grid_(beat_grid), scene_(scale_x(), scene_height) {
  setFrameShape(QFrame::NoFrame);
  scene_.setBackgroundBrush(QColor(theme::canvas::kRulerBody));
  setScene(&scene_);
  set_hor_bar(beat_grid ? new CvTrackHorScrollBar(this, Qt::Horizontal)
                        : new BaseScrollbar(this, Qt::Horizontal));
  set_ver_bar(new BaseScrollbar(this, Qt::Vertical));
}

// Members are destroyed before the base class, so the view lets go of scene_ while both still
// exist.
StageView::~StageView() { setScene(nullptr); }

}  // namespace cantiva::stage
