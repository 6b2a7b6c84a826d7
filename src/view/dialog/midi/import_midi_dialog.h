#pragma once

#include <QDialog>
#include <QList>
#include <memory>

#include "view/dialog/midi/simple_midi_track.h"

class QCheckBox;
class QListWidget;
class QRadioButton;

namespace cantiva {

class CvToolTiper;
class RapModeRow;

// Asks which MIDI tracks to import, for which kind of track, in which rap mode, and whether
// the file's tempos and lyrics come along. The row choice lives in the SimpleMidiTrack
// objects; confirming emits ConfirmImport and accepts, cancelling emits nothing. Frameless
// tool window, deleted when closed.
class ImportMidiDialog : public QDialog {
  Q_OBJECT

 public:
  enum MidiType : int {
    // Notes go to a singing track: the list and the options only.
    kSing = 0,
    // Notes go to a rap track: a rap-mode row under the list.
    kRap = 1,
    // A new track: the user picks singing or rap (with a rap-mode row for rap).
    kChoose = 2,
  };

  static constexpr int kRhythmRapType = 1;
  static constexpr int kFreeRapType = 3;

  ImportMidiDialog(MidiType type, QWidget* parent = nullptr);

  void initData(const QList<std::shared_ptr<SimpleMidiTrack>>& rows);

 signals:
  void ConfirmImport(bool importTempo, bool importLyrics, bool isSing, int rapType);

 public slots:
  void onPost();
  void onCancel();
  void ShowRapTypeMenu();

 private:
  QWidget* MakeTrackKindChoice(QWidget* body);
  QWidget* MakeTrackList(QWidget* body);
  RapModeRow* MakeRapModeRow(QWidget* body);
  void ChooseTrackKind(bool sing);
  // Applies a rap mode chosen by its text to both rows; other texts change nothing.
  void SetRapMode(const QString& text);

  MidiType type_;
  RapModeRow* row_a_ = nullptr;
  RapModeRow* row_b_ = nullptr;
  QListWidget* list_ = nullptr;
  QCheckBox* import_tempo_ = nullptr;
  QCheckBox* import_lyrics_ = nullptr;
  int is_sing_;
  int rap_type_ = kRhythmRapType;
};

}  // namespace cantiva
