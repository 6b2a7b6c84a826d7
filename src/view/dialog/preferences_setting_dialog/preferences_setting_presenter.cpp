/*
 * Stands between the preferences dialog and the application's singletons and engine bridge,
 * converting the engine's strings to Qt ones on the way. It holds no state, so each call reads or
 * changes the current values directly. Load() and Save() deal with the stored settings, while the
 * device and synthesis format methods act at once and are not undone by leaving out Save(). The
 * dialog has to take back a format change itself.
 */
#include "view/dialog/preferences_setting_dialog/preferences_setting_presenter.h"

#include "audio/context_bridge.h"
#include "models/config/app_config_center.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/edit/audio/audio_control.h"

namespace cantiva {

namespace {

// Reads the names as UTF-8 and keeps their order and number, which matters because a position in
// the MIDI list is later passed to the engine as an index.
QStringList ToTexts(const std::vector<std::string>& names) {
  QStringList texts;
  for (const std::string& name : names) texts.append(QString::fromStdString(name));
  return texts;
}

}  // namespace

preferences::PreferencesValues PreferencesSettingPresenter::Load() const {
  ModelProvider* store = ModelProvider::instance();
  preferences::PreferencesValues values;
  // Each read carries its own default for a key that has not been stored, so a first start yields
  // a complete set of values.
  values.auto_breath =
      store->LocalReqGetBoolData(settings::kGroupPreferences, settings::kPreferencesAutoBreath,
                                 settings::kPreferencesAutoBreathDefault);
  values.last_play =
      store->LocalReqGetBoolData(settings::kGroupPreferences, settings::kPreferencesLastPlay,
                                 settings::kPreferencesLastPlayDefault);
  values.bpm = store->LocalReqGetDoubleData(settings::kGroupPreferences, settings::kPreferencesBpm,
                                            settings::kPreferencesBpmDefault);
  values.beat_x = store->LocalReqGetIntData(
      settings::kGroupPreferences, settings::kPreferencesBeatX, settings::kPreferencesBeatXDefault);
  values.beat_y = store->LocalReqGetIntData(
      settings::kGroupPreferences, settings::kPreferencesBeatY, settings::kPreferencesBeatYDefault);
  values.tone = store->LocalReqGetQStrData(settings::kGroupPreferences, settings::kPreferencesTone,
                                           QString::fromUtf8(settings::kPreferencesToneDefault));
  values.audio_fmt =
      store->LocalReqGetQStrData(settings::kGroupPreferences, settings::kPreferencesExportAudioFmt,
                                 QString::fromUtf8(settings::kPreferencesExportAudioFmtDefault));
  return values;
}

// Stores the values as they come, without checking them; saveChanges() has already put the tempo
// through ClampBpm() and the beat through ParseBeat().
void PreferencesSettingPresenter::Save(const preferences::PreferencesValues& values) const {
  ModelProvider* store = ModelProvider::instance();
  store->LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesAutoBreath,
                         values.auto_breath);
  store->LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesLastPlay,
                         values.last_play);
  // The transport is told as well as the store, so the new choice applies without reading the
  // settings again.
  AudioControl::instance()->SetLastPlayOpen(values.last_play);
  store->LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesBpm, values.bpm);
  store->LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesBeatX, values.beat_x);
  store->LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesBeatY, values.beat_y);
  store->LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesTone, values.tone);
  store->LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesExportAudioFmt,
                         values.audio_fmt);
}

QStringList PreferencesSettingPresenter::OutputDeviceNames() const {
  return ToTexts(ContextBridge::getOutputAudioDeviceNames());
}

QString PreferencesSettingPresenter::OutputDeviceInUse() const {
  return QString::fromStdString(ContextBridge::getDefaultOutputAudioDeviceName());
}

void PreferencesSettingPresenter::SwitchOutputDevice(const QString& name) const {
  AudioControl::instance()->SwitchAudioDevice(name);
}

QStringList PreferencesSettingPresenter::MidiInputNames() const {
  return ToTexts(ContextBridge::MIDIInputDevices());
}

// The index counts in the order of MidiInputNames(), so take it from a list read just before. The
// caller leaves out the call for -1, the result for a name not found.
void PreferencesSettingPresenter::OpenMidiInput(int index) const {
  ContextBridge::SetMIDIInput(index);
}

QString PreferencesSettingPresenter::SynthesisFormat() const {
  return AppConfigCenter::instance()->export_audio_format();
}

// Changes the live export option, which is separate from the stored preference key. Save() writes
// only that key and does not call this.
void PreferencesSettingPresenter::SetSynthesisFormat(const QString& format) const {
  AppConfigCenter::instance()->set_export_audio_format(format);
}

}  // namespace cantiva
