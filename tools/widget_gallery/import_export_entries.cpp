/*
 * Makes the import, export and cloud tool dialogs without a parent, each owned by the unique_ptr
 * handed to the gallery. Dialogs that need no data come from the Plain template, whose instances
 * serve directly as factories; the MIDI import dialog is also given sample tracks.
 */
#include "import_export_entries.h"

#include "view/dialog/bgm/import_bgm_dialog.h"
#include "view/dialog/cloud/dry_limit_dialog.h"
#include "view/dialog/cloud/dry_to_midi_dialog.h"
#include "view/dialog/cloud/vocal_bgm_separate_dialog.h"
#include "view/dialog/midi/export_midi_dialog.h"
#include "view/dialog/midi/import_midi_dialog.h"
#include "view/dialog/midi/import_pre_dialog.h"

namespace cantiva::gallery {

namespace {

template <typename Dialog>
std::unique_ptr<QWidget> Plain() {
  auto dialog = std::make_unique<Dialog>(nullptr);
  // With this attribute on, Qt would delete the dialog when it closes and the unique_ptr would
  // delete it again. Clearing it leaves one owner.
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  return dialog;
}

std::unique_ptr<QWidget> ImportMidi(ImportMidiDialog::MidiType type) {
  auto dialog = std::make_unique<ImportMidiDialog>(type, nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  // The three types get the same tracks, so their pictures differ only by what the type changes.
  dialog->initData({std::make_shared<SimpleMidiTrack>(QStringLiteral("人声"), "128"),
                    std::make_shared<SimpleMidiTrack>(QStringLiteral("和声"), "64"),
                    std::make_shared<SimpleMidiTrack>(QStringLiteral("未命名"), "7")});
  return dialog;
}

}  // namespace

std::vector<GalleryEntry> ImportExportEntries() {
  return {
      {"import_midi_sing", [] { return ImportMidi(ImportMidiDialog::kSing); }},
      {"import_midi_rap", [] { return ImportMidi(ImportMidiDialog::kRap); }},
      {"import_midi_choose", [] { return ImportMidi(ImportMidiDialog::kChoose); }},
      {"import_pre", Plain<ImportPreDialog>},
      {"export_midi", Plain<ExportMidiDialog>},
      {"import_bgm_notice", Plain<ImportBgmDialog>},
      {"dry_limit", Plain<DryLimitDialog>},
      {"dry_to_midi", Plain<DryToMidiDialog>},
      {"vocal_bgm_separate", Plain<VocalBgmSeparateDialog>},
  };
}

}  // namespace cantiva::gallery
