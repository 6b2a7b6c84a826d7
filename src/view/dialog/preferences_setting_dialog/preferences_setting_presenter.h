#pragma once

#include <QString>
#include <QStringList>

#include "view/dialog/preferences_setting_dialog/preferences_values.h"

namespace cantiva {

// What the preferences dialog reads and changes outside itself: the settings group
// "preferences", the engine's output and MIDI input devices, the transport's return-to-start
// flag and the synthesis audio format of the export options. User-interface thread only.
class PreferencesSettingPresenter {
 public:
  preferences::PreferencesValues Load() const;
  // Writes the seven keys and hands the return-to-start flag to the current work.
  void Save(const preferences::PreferencesValues& values) const;

  // The engine's output devices, its default first; the one open now (empty when none).
  QStringList OutputDeviceNames() const;
  QString OutputDeviceInUse() const;
  // Returns at once; an empty name or the device in use changes nothing.
  void SwitchOutputDevice(const QString& name) const;

  QStringList MidiInputNames() const;
  void OpenMidiInput(int index) const;

  QString SynthesisFormat() const;
  void SetSynthesisFormat(const QString& format) const;
};

}  // namespace cantiva
