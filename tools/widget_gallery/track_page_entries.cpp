/*
 * Builds the whole track page over the fixture song, and separately the menu of the heads' empty
 * area. The page showcase first redirects the path roots to a temporary folder and overrides hub,
 * work centre and transport, then stores a preference, opens the song, creates the page and has it
 * load the tracks. That order, and the reverse one on destruction, is kept by the member order and
 * the destructor.
 */
#include "track_page_entries.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/work/user_work_center.h"
#include "track_showcase.h"
#include "util/path_root_override.h"
#include "util/scoped_instance_override.h"
#include "view/common/menu/cv_menu.h"
#include "view/edit/audio/audio_control.h"
#include "view/track/scene/track_state.h"
#include "view/track/track_add_menu.h"
#include "view/track/track_area.h"

namespace cantiva::gallery {

namespace {

const QSize kPageSize(1280, 560);

// The page as the editor window holds it. Settings, works and transport are the showcase's
// own, so the user's stay untouched.
class TrackPageShowcase : public QWidget {
 public:
  TrackPageShowcase() {
    hub_.InitLocalSave();
    // Stored before the page is created, so the page starts with the lanes closed.
    hub_.LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesControlArea, false);
    OpenTrackFixtureSong(works_, folder_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = new TrackArea(this);
    page_->InitView();
    page_->InitData();
    layout->addWidget(page_);
    resize(kPageSize);
    // The song was opened before the page existed, so the page is told explicitly to take over its
    // tracks.
    page_->SyncTracksBySwitchWorks();
  }

  // Left to QWidget, the child page would be deleted only after the members below, and so after
  // the overrides and objects it was built on.
  ~TrackPageShowcase() override { delete page_; }

  TrackArea* page() const { return page_; }

 private:
  // The folder comes first because |roots_| needs its path, and the hub follows so that its
  // settings land there. Destruction runs backwards, removing the folder last.
  QTemporaryDir folder_;
  ScopedPathRootOverride roots_{PathRoots{folder_.path(), QString()}};
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  AudioControl control_;
  ScopedInstanceOverride<AudioControl> scoped_control_{&control_};
  TrackArea* page_ = nullptr;
};

std::unique_ptr<QWidget> HeadsAreaMenu() {
  TrackState state;
  std::unique_ptr<CvMenu> menu(CreateHeadsAreaMenu(&state));
  menu->setAttribute(Qt::WA_DeleteOnClose, false);
  return menu;
}

}  // namespace

std::vector<GalleryEntry> TrackPageEntries() {
  return {
      {"track_page", [] { return std::make_unique<TrackPageShowcase>(); }},
      {"track_page_heads_menu", HeadsAreaMenu},
  };
}

}  // namespace cantiva::gallery
