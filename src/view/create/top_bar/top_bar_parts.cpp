#include "view/create/top_bar/top_bar_parts.h"

#include <QDialog>
#include <QWidget>

#include "models/util/model_log.h"
#include "models/work/user_work_center.h"
#include "util/single_instance.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/pattern_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// An empty dialog that carries the object name of the part it stands in for.
QDialog* StandInDialog(QWidget* parent, const char* name) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(QString::fromLatin1(name));
  dialog->setWindowTitle(QString::fromLatin1(name));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  return dialog;
}

bool AnySingingPatternHoldsANote() {
  const std::shared_ptr<Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!work) return false;
  for (const auto& track : work->GetAllSingTrack()) {
    const auto patterns = std::dynamic_pointer_cast<PatternTrack>(track);
    if (!patterns) continue;
    for (const auto& pattern : patterns->patterns()) {
      const auto singing = std::dynamic_pointer_cast<SingPattern>(pattern);
      if (singing && !singing->notes().isEmpty()) return true;
    }
  }
  return false;
}

}  // namespace

TopBarParts* TopBarParts::instance() { return SingleInstance<TopBarParts>::Get(); }

TopBarParts::TopBarParts()
    : make_master_volume([](QWidget* parent) {
        auto* widget = new QWidget(parent);
        widget->setObjectName(QStringLiteral("VolumeSetWidget"));
        return widget;
      }),
      show_master_level([](QWidget*, float, float) {}),
      open_manual_speed_dialog(
          [](QWidget* parent) { StandInDialog(parent, "ManualSpeedTestDialog")->show(); }),
      open_export_audio_dialog([](QWidget* parent) {
        QDialog* dialog = StandInDialog(parent, "ExportAudioSettingDialog");
        dialog->setWindowModality(Qt::WindowModal);
        dialog->open();
      }),
      run_export_midi_dialog(
          [](const ChosenMidiTarget&) { StandInDialog(nullptr, "ExportMidiDialog")->exec(); }),
      has_note_info(AnySingingPatternHoldsANote),
      export_midi([](const QString&) {
        MODEL_LOG(WARNING, LOG_CAT_CREATE) << "no MIDI writer is built in";
        return false;
      }) {}

}  // namespace cantiva
