#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace cantiva {

class PianoScaleYAxis;
class PianoState;

// The piano keyboard at the left of the roll: one key per pitch row, named by note or by scale
// degree of the song's key at the playhead, the key under the pointer and the keys held on a
// MIDI keyboard highlighted in the track's colour, the unsingable keys dimmed. A press, and
// every move while pressed, plays the hovered key; a right click chooses the naming; the wheel
// goes to the roll's pitch axis.
class PianoRollWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 83;
  static constexpr int kWhiteKeyWidth = 82;
  static constexpr int kBlackKeyWidth = 50;
  // No key is hovered.
  static constexpr int kNoHover = -1;

  PianoRollWidget(PianoState* state, QWidget* parent);

  QSize sizeHint() const override;
  PianoScaleYAxis* scale_y() const;
  int hover_pitch() const { return hover_pitch_; }
  void set_hover_pitch(int pitch);
  // Hovered or held on the MIDI keyboard.
  bool IsHoverPitch(int pitch) const;
  bool note_names() const { return note_names_; }
  const QList<int>& held_keys() const { return held_keys_; }
  QColor hover_color() const;

  static bool IsCKey(int pitch);
  static bool IsBlackKey(int pitch);
  // The pitch of the i-th white key from the bottom.
  static int WhiteKey2PitchValue(int white_index);
  // Note name and octave, C4 for 60.
  static QString GetKeySign(int pitch);
  // The tonic's pitch class of a song key such as "A小调"; 0 for "-" (no key), -1 for a key
  // not in the key-name table.
  static int GetKeyIndex(QString key);
  // The 1-based scale degree of the pitch in the key (major for "-" and "大调" keys, minor
  // otherwise), -1 when the pitch is not in the scale.
  static int GetDrawNumber(int pitch, int key_index, const QString& key);

  void DrawInternational(QPainter& painter, int total_height, double white_key_height) const;
  void DrawSimpleNumbered(QPainter& painter, int total_height, double white_key_height) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double RowHeight() const;
  void OnMidiInput(int pitch, bool on);
  void OnMidiRecordStatus();
  void ShowRollMenu();
  // The white keys in the painter's pen and brush, hovered and held ones highlighted; with
  // |named| a highlighted key shows its note name.
  void DrawWhiteKeys(QPainter& painter, int total_height, double white_key_height,
                     bool named) const;
  // The black keys, hovered and held ones highlighted; |label| gives the text of a key (empty
  // for none) and |label_pen| its colour.
  void DrawBlackKeys(QPainter& painter, const std::function<QString(int pitch)>& label,
                     const QColor& label_pen, int right_inset) const;

  PianoState* state_;
  int hover_pitch_ = 0;
  bool note_names_ = true;
  bool pressed_ = false;
  QList<int> held_keys_;
};

}  // namespace cantiva
