/*
 * Supplies the top tool bar with its volume widget, dialogs and MIDI export as replaceable
 * functions. Nothing is built until an entry is called.
 */
#include "view/create/top_bar/top_bar_parts.h"

#include <QWidget>

#include "models/midi/cv_midi_io.h"
#include "util/single_instance.h"
#include "view/dialog/export/export_audio_setting_dialog.h"
#include "view/dialog/midi/export_midi_dialog.h"
#include "view/dialog/speed_test/manual_speed_test_dialog.h"
#include "view/track/head/volume_set_widget.h"

namespace cantiva {

TopBarParts* TopBarParts::instance() { return SingleInstance<TopBarParts>::Get(); }

TopBarParts::TopBarParts()
    : make_master_volume(
          [](QWidget* parent) { return new VolumeSetWidget(nullptr, nullptr, parent); }),
      show_master_level([](QWidget* master_volume, float left, float right) {
        // The cast is unchecked: the widget must come from the default make_master_volume, so an
        // override of one entry has to replace both.
        static_cast<VolumeSetWidget*>(master_volume)->SetData(left, right);
      }),
      open_manual_speed_dialog([](QWidget* parent) {
        // show() returns at once, so SpeedDialogShowed runs with the dialog already visible.
        auto* dialog = new ManualSpeedTestDialog(parent);
        dialog->show();
        dialog->SpeedDialogShowed();
      }),
      open_export_audio_dialog([](QWidget* parent) {
        auto* dialog = new ExportAudioSettingDialog(parent);
        dialog->open();
      }),
      run_export_midi_dialog([](const ChosenMidiTarget& chosen) {
        auto* dialog = new ExportMidiDialog();
        // Connected before exec(), which returns only once the dialog has closed.
        QObject::connect(dialog, &ExportMidiDialog::postSettingResult, dialog, chosen);
        dialog->exec();
      }),
      has_note_info(&CvMidiIo::checkHasNoteInfo),
      export_midi(&CvMidiIo::exportMidi) {}

}  // namespace cantiva
