/*
 * Makes input files for the import tests and answers the dialogs an import opens. The files are
 * written straight into the fixture folder. ConfirmMidi() and AnswerBgmNotice() skip the buttons:
 * they find the dialog on screen, emit its signal or call its handler, then process events so that
 * queued work is done before they return.
 */
#include "import_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTest>

#include "dialog_finder.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/dialog/bgm/import_bgm_dialog.h"
#include "view/dialog/midi/item_import_midi.h"
#include "wav_bytes.h"

namespace cantiva::test {

ImportTest::ImportTest() = default;

// Runs before the fixture's members are destroyed, so dialogs left open by a test still close with
// the chooser and sensor overrides in place, and a later test does not find them.
ImportTest::~ImportTest() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<QDialog*>(widget) != nullptr) widget->close();
  }
  QApplication::processEvents();
}

QString WriteToneWav(const FixtureFolder& folder, const QString& name, double seconds) {
  constexpr int kRate = 48000;
  constexpr int kChannels = 2;
  // Half a second, for example, makes 24000 frames of two samples each.
  const std::vector<unsigned char> bytes = MakeWavBytes(
      Sine(440.0, kRate, static_cast<int>(seconds * kRate), 0.5f, kChannels), kRate, kChannels);
  return WriteFile(folder, name,
                   QByteArray(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<qsizetype>(bytes.size())));
}

QString WriteFile(const FixtureFolder& folder, const QString& name, const QByteArray& bytes) {
  const QString path = QString::fromStdString((folder / name.toStdString()).string());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  // The file is flushed and closed when the function returns, so the caller can read it at once.
  file.write(bytes);
  return path;
}

ImportMidiDialog* ShownMidiDialog() { return FindShownDialog<ImportMidiDialog>(); }

void ConfirmMidi(bool import_tempo, bool import_lyrics, bool singing, int rap_type) {
  ImportMidiDialog* dialog = ShownMidiDialog();
  ASSERT_NE(dialog, nullptr);
  emit dialog->ConfirmImport(import_tempo, import_lyrics, singing, rap_type);
  dialog->close();
  QApplication::processEvents();
}

void UntickAllRows() {
  ImportMidiDialog* dialog = ShownMidiDialog();
  ASSERT_NE(dialog, nullptr);
  for (ItemImportMidi* row : dialog->findChildren<ItemImportMidi*>()) {
    auto* box = row->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    box->setChecked(false);
  }
}

bool AnswerBgmNotice(bool accept) {
  auto* dialog = FindShownDialog<ImportBgmDialog>();
  if (dialog == nullptr) return false;
  if (accept) {
    dialog->onPost();
  } else {
    dialog->onCancel();
  }
  QApplication::processEvents();
  return true;
}

void ImportTest::WriteSetting(const char* key, bool value) {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences, key, value);
}

}  // namespace cantiva::test
