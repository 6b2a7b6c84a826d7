#pragma once

#include <QDialog>

class QPushButton;

namespace cantiva {

// Explains the vocal-to-MIDI tool and starts it: "开始转换" emits StartCovert with the state
// of "应用人声音高线" (on when the dialog opens) and accepts; "取消" rejects. Frameless,
// deleted when closed.
class DryToMidiDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DryToMidiDialog(QWidget* parent = nullptr);

 signals:
  void StartCovert(bool applyPitchLine);

 private:
  void OnStart();

  QPushButton* pitch_line_option_;
};

}  // namespace cantiva
