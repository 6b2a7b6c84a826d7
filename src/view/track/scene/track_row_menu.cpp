/*
 * Fills a row's context menu according to the kind of track in the row, with actions that call
 * back into the track controller at the clicked tick.
 */
#include "view/track/scene/track_row_menu.h"

#include <QCoreApplication>
#include <QMenu>

#include "view/track/scene/track_state.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

namespace {

QString Text(const char* source) { return QCoreApplication::translate("TrackScene", source); }

}  // namespace

void FillTrackRowMenu(QMenu& menu, TrackState& state, const std::shared_ptr<const Track>& track,
                      int tick) {
  // Both casts give null for the spare row, which therefore gets both imports but no new pattern.
  // A singing track gets a new pattern and MIDI, an audio track only audio.
  const auto sing_track = std::dynamic_pointer_cast<const SingTrack>(track);
  const auto audio_track = std::dynamic_pointer_cast<const AudioTrack>(track);
  TrackState* controller = &state;
  if (sing_track) {
    // The lambda holds the track by shared pointer, so it stays alive as long as the action can
    // fire.
    menu.addAction(Text("新建分片"), controller, [controller, sing_track, tick] {
      controller->CreateNewSingPattern(sing_track, tick);
    });
  }
  if (!audio_track) {
    menu.addAction(Text("导入MIDI"), controller, [controller, sing_track, tick] {
      controller->ImportMidiForFileSelectDialog(sing_track, tick);
    });
  }
  if (!sing_track) {
    menu.addAction(Text("导入音频"), controller, [controller, audio_track, tick] {
      controller->ImportAudioForFileSelectDialog(audio_track, tick);
    });
  }
  menu.addSeparator();
  CvClipBoard* board = CvClipBoard::instance();
  QAction* paste = menu.addAction(Text("粘贴"), board, &CvClipBoard::Paste);
  // Read once while the menu is filled; a later copy does not enable the entry.
  paste->setEnabled(board->clip_type() == CvClipBoard::kClipPatterns);
}

}  // namespace cantiva
