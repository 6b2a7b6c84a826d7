#pragma once

#include <QList>
#include <QWidget>

#include "view/actions/editor_action.h"
#include "view/common/tool_strip/menu_edit_obj.h"

class QAction;
class QButtonGroup;
class QPushButton;
class QShortcut;

namespace cantiva {

class PianoState;
class SongEdits;
class Track;
struct PianoToolBarForm;

// The strip heading the piano roll: the edit modes (pitch line Q, phones W, parameter panels
// E), the snap switch with its grid division (1 to 6) and triplets (T), the drawing tool of the
// current mode (F1 to F7), the rap style of a rap pattern, the singing method of the open
// pattern, solo of its track and maximising the piano dock, and the busy indicator while
// playback waits for sung audio. It owns no song data: the snap switch, triplets, the rap style
// and the singing method are written through the song's edit path, the grid division as an
// undo step. The letter shortcuts rest while a MIDI recording is armed or running and while
// the on-screen keyboard shows.
class PianoToolBar : public QWidget {
  Q_OBJECT

 public:
  PianoToolBar(PianoState* state, QWidget* parent);
  ~PianoToolBar() override;

  // The page switched to another track and pattern.
  void PatternChanged();
  void RefreshAdsorb();
  void RefreshTriplets();
  void RefreshTools();
  void RefreshSingMethod();
  // Asks for the switch when |action| names another method than the pattern's.
  void SetSingMethodType(QAction* action);

  PianoState* state() const { return state_; }
  const PianoToolBarForm& form() const { return *form_; }
  QAction* current_method_action() const { return current_method_action_; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void CreateSingMethodDialog(QAction* action);

 private:
  void InitSoloBtn();
  void InitMaxBtn();
  void InitPitchBtn();
  void InitParamsBtn();
  void InitAdsorb();
  void InitTriplets();
  void InitPhoneBtn();
  void InitTools();
  void InitRapType();
  void InitRenderHint();
  void InitSingMethod();
  void RegisterShortCut();

  // |action|'s window shortcut, clicking |button|.
  QShortcut* ClickShortcut(ActionId action, QPushButton* button);
  void OpenAdsorbMenu();
  // A new division, pushed as one undo step unless it is the one in force.
  void PushPianoCells(int cells);
  void OnToolClicked(MenuEditObj::Control_Type tool);
  // Handler (a) of a recording status: a starting recording switches every edit mode off.
  void LeaveEditModesForRecording(int type);
  void OnTrackSingerChanged(const std::shared_ptr<const Track>& track);
  // Copies the open pattern, with its notes and pitch edits as they are, into a new singing
  // track that holds only that copy.
  void KeepPatternInNewTrack(const QString& method_id);
  static SongEdits& edits();

  PianoState* state_;
  PianoToolBarForm* form_;
  QButtonGroup* rap_group_ = nullptr;
  QAction* current_method_action_ = nullptr;
  bool keep_in_new_track_ = false;
  QList<QShortcut*> letter_shortcuts_;
};

}  // namespace cantiva
