#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "song_builder.h"
#include "undo_test.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"

namespace cantiva::test {

// What differs between the songs the roll's tests open.
struct RollSong {
  // Grid cells a bar.
  int cells;
  QString singer_id = {};
  QList<NoteFields> open_notes = {};
  int rap_type;
};

// The song of the piano roll's tests on the undo history and the real transport, editing
// allowed: 40 bars at 120 BPM in 4/4, snapping on without triplets; a singing track with the
// pattern to open at 1920 (two bars) and a second pattern at 7680 holding one note (67), and a
// rap track whose pattern at 0 is two bars long. The tool strip, the lyric editor and the
// clipboard are the test's own.
class RollSongTest : public UndoTest {
 protected:
  static constexpr int kPatternPos = 1920;
  static constexpr int kPatternDur = 3840;

  // The fixture builds the song once its own stand-ins (a singer catalogue, say) are in place.
  void BuildRollSong(const RollSong& song);
  // Plays the track view's part when the menu asks for a new singing track: the track joins
  // the song as new_track_, holding one empty pattern of ten bars while
  // new_track_has_pattern_ holds.
  void AnswerNewSingerTracks();

  CvClipBoard clipboard_;
  ScopedInstanceOverride<CvClipBoard> scoped_clipboard_{&clipboard_};
  EditWordManager editor_;
  ScopedInstanceOverride<EditWordManager> scoped_editor_{&editor_};
  MenuEditObj tools_;
  ScopedInstanceOverride<MenuEditObj> scoped_tools_{&tools_};

  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
  std::shared_ptr<SingPattern> second_;
  std::shared_ptr<SingTrack> rap_track_;
  std::shared_ptr<SingPattern> rap_pattern_;
  std::shared_ptr<SingTrack> new_track_;
  bool new_track_has_pattern_ = true;
};

}  // namespace cantiva::test
