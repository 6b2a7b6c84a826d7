#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace cantiva {

class FunctionTipDialog;
class KeyboardPiano;

// Introduces the MIDI keyboard and MIDI recording: a notice, then four tips, the first with
// the on-screen keyboard, which the user can play. The overlay is see-through but keeps presses
// from the editor.
class MidiRecordGuideWidget : public QWidget {
  Q_OBJECT

 public:
  // The quantize button of the piano roll and the record button of the top bar, in
  // main-window coordinates.
  MidiRecordGuideWidget(const QPoint& quantize_pos, const QPoint& record_pos, QWidget* parent);

  void StartGuide();
  void ShowStep1();
  void ShowStep2();
  void ShowStep3();
  void ShowStep4();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // Shows tip |index| of the four at |position|; when it is dismissed it hides and |then|
  // runs, once.
  FunctionTipDialog* ShowTip(const QString& title, const QString& content, int index,
                             const QPoint& position, std::function<void()> then);

  QPoint quantize_pos_;
  QPoint record_pos_;
  QPointer<KeyboardPiano> keyboard_;
};

}  // namespace cantiva
