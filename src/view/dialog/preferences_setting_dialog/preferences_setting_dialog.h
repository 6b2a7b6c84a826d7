#pragma once

#include <QDialog>
#include <QString>

#include "view/dialog/preferences_setting_dialog/preferences_setting_form.h"
#include "view/dialog/preferences_setting_dialog/preferences_setting_presenter.h"

class QAction;

namespace cantiva {

// Edits the preferences: the tempo, time signature and key of new works, the synthesis audio
// format, automatic breaths, return-to-start after playback, the audio output and the MIDI
// input. "应用" stores everything and switches the devices; until then the edits live only
// here, except a picked synthesis format, which the next synthesis request uses at once.
// "取消" and Escape take that format back to what it was when the dialog opened. Opened for a
// device change (|device_tab|), it starts on the devices page and "取消" switches the output
// to the device it shows. Frameless, on top, deleted when closed.
class PreferencesSettingDialog : public QDialog {
  Q_OBJECT

 public:
  PreferencesSettingDialog(QWidget* parent, bool device_tab);

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape and "取消" end here: the synthesis format picked here is taken back.
  void reject() override;

 public slots:
  void saveChanges();
  void onCancel();
  void onDeviceChange(QAction* action);
  void onMIDIChange(QAction* action);

 private:
  void initTab1();
  void initTab2();
  void initBpm();
  void initBeat();
  void initTone();
  void InitExportAudioFormat();
  void RefreshBeat();
  void validBpm();
  void setBeat(const QString& text);
  void showBeatMenu();
  void showToneMenu();
  void showDevMenu();
  void ShowMIDIMenu();
  void ShowExportAudioFmtMenu();
  // The field has lost the focus: its text is taken.
  void FinishBpmEditing();
  void FinishBeatEditing();
  // Opens the menu that belongs to a box; false for any other object.
  bool OpenMenuOf(QObject* box);

  PreferencesSettingPresenter presenter_;
  PreferencesSettingForm form_;
  bool device_tab_;
  double bpm_ = 0;
  int beat_x_ = 0;
  int beat_y_ = 0;
  QString tone_;
  QString audio_fmt_;
  QString out_device_;
  QString midi_device_;
  int midi_index_ = -1;
  // The synthesis format when the dialog opened, restored on rejection.
  QString opening_format_;
};

}  // namespace cantiva
