/*
 * Builds the track-creation menu and extends it with a paste entry for the heads area; the add
 * entries call the given TrackState directly.
 */
#include "view/track/track_add_menu.h"

#include "view/common/menu/cv_menu.h"
#include "view/track/scene/track_state.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/bean/singer_center.h"

namespace cantiva {

CvMenu* CreateAddTrackMenu(TrackState* state) {
  auto* menu = new CvMenu(nullptr, kMenuDefault);
  // The state is also the connection's context object, so the entry stops firing once the state is
  // destroyed.
  menu->addAction(QObject::tr("新建演唱轨"), state, [state] { state->AddNewSingTrack(false); });
  menu->addAction(QObject::tr("新建音频轨"), state, [state] { state->AddNewAudioTrack(); });
  if (SingerCenter::instance()->HasRapSinger()) {
    menu->addAction(QObject::tr("新建说唱轨"), state, [state] { state->AddNewSingTrack(true); });
  }
  return menu;
}

CvMenu* CreateHeadsAreaMenu(TrackState* state) {
  CvMenu* menu = CreateAddTrackMenu(state);
  CvClipBoard* clipboard = CvClipBoard::instance();
  QAction* paste = menu->addAction(QObject::tr("粘贴"), clipboard, &CvClipBoard::Paste);
  // Decided once, while the menu is built; a later clipboard change does not alter a menu already
  // open.
  paste->setEnabled(clipboard->clip_type() == CvClipBoard::kClipTracks);
  return menu;
}

}  // namespace cantiva
