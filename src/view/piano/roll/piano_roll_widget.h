#pragma once

#include <QString>
#include <QWidget>

namespace cantiva {

class PianoScaleYAxis;
class PianoState;

// The piano keyboard at the left of the roll: one key per pitch row, the C keys named, the key
// under the pointer highlighted in the track's colour, the unsingable keys dimmed. A press
// plays the hovered key; the wheel goes to the roll's pitch axis.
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
  bool IsHoverPitch(int pitch) const { return pitch == hover_pitch_; }
  QColor hover_color() const;

  static bool IsCKey(int pitch);
  static bool IsBlackKey(int pitch);
  // The pitch of the i-th white key from the bottom.
  static int WhiteKey2PitchValue(int white_index);
  // Note name and octave, C4 for 60.
  static QString GetKeySign(int pitch);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double RowHeight() const;
  void DrawKeys(QPainter& painter) const;

  PianoState* state_;
  int hover_pitch_ = 0;
  bool pressed_ = false;
};

}  // namespace cantiva
