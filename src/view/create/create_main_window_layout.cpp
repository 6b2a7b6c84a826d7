// The editor window's geometry, title and window-state reactions.
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QLayout>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/work/user_work_center.h"
#include "view/common/theme/main_window_metrics.h"
#include "view/create/create_main_window.h"
#include "view/create/delayed_step.h"
#include "view/create/editing_period.h"
#include "view/create/main_window_parts.h"
#include "view/create/untitled_work.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// The plug-in bridge check runs this long after the window shows.
constexpr int kBridgeCheckDelayMs = 300;
// Lets the piano dock take all the height the track page can give up.
constexpr int kMaxDockSize = 0x7fff;
const QString kTitlePrefix = QStringLiteral("Tunevale·Cantiva - ");

}  // namespace

// The default is passed as the fallback, so getting it back means no geometry was saved, and the
// window opens maximised with the first-run guide. Otherwise the saved geometry is restored before
// the show.
void CreateMainWindow::LoadLayout() {
  ModelProvider* hub = ModelProvider::instance();
  const QByteArray no_geometry(settings::kPreferencesGeometryDefault);
  const QByteArray geometry = hub->LocalReqGetByteData(settings::kGroupPreferences,
                                                       settings::kPreferencesGeometry, no_geometry);
  if (geometry != no_geometry) {
    restoreGeometry(geometry);
    show();
    // The division is done first, in whole numbers: a height of 1000 gives 333 * 2 = 666. It reads
    // height() after restoreGeometry(), so the share is of the restored window.
    ResizePianoDock(height() / 3 * 2);
    // saveGeometry() does not record the docks, so the singer list's visibility has its own
    // setting.
    singer_dock_->setVisible(hub->LocalReqGetBoolData(settings::kGroupPreferences,
                                                      settings::kSingerListVisibility,
                                                      settings::kSingerListVisibilityDefault));
  } else {
    showMaximized();
    ResizePianoDock(height() / 3 * 2);
    // Most platforms maximise after the show; the dock is sized again once the size arrives.
    piano_sized_at_ = size();
    DecideFirstRunGuide();
  }
  RunAfter(this, kBridgeCheckDelayMs,
           [this] { MainWindowParts::instance()->check_plugin_bridge(this); });
}

void CreateMainWindow::SaveLayout() {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences,
                                             settings::kPreferencesGeometry, saveGeometry());
}

void CreateMainWindow::ResizePianoDock(int height) {
  // The docks are sized inside the laid-out window, not the one before the show.
  layout()->activate();
  resizeDocks({piano_dock_}, {height}, Qt::Vertical);
}

void CreateMainWindow::MaxPianoArea() {
  // A floating dock is a window of its own, which resizeDocks() does not size, so it is maximised
  // instead.
  if (piano_dock_->isFloating()) {
    piano_dock_->showMaximized();
    return;
  }
  ResizePianoDock(kMaxDockSize);
}

void CreateMainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // |piano_sized_at_| is valid only from the first-run show until the first different size
  // arrives. Clearing it before the dock is sized keeps later resizes from undoing the height the
  // user chose.
  if (piano_sized_at_.isValid() && size() != piano_sized_at_) {
    piano_sized_at_ = QSize();
    ResizePianoDock(height() / 3 * 2);
  }
  if (task_button_ == nullptr) return;
  // The inset runs from the window's right and bottom edges to the button's top left corner, so it
  // has to cover the button's own size too.
  task_button_->move(width() - main_window_metrics::kTaskButtonInset,
                     height() - main_window_metrics::kTaskButtonInset);
}

void CreateMainWindow::RefreshWorksTitle() {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  const QString path = work ? work->project_file_path() : QString();
  setWindowTitle(kTitlePrefix + (path.isEmpty() ? QString::fromUtf8(kUntitledWorkName)
                                                : QFileInfo(path).fileName()));
}

void CreateMainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const Qt::WindowStates state = windowState();
  // Minimised is tested first because a window minimised from the maximised state carries both
  // flags. Full screen alone matches neither branch and leaves the editing period as it is.
  if (state.testFlag(Qt::WindowMinimized)) {
    period_->Minimised();
  } else if (state.testFlag(Qt::WindowMaximized) || state == Qt::WindowNoState) {
    period_->Restored();
  }
}

}  // namespace cantiva
