#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QRectF>

namespace cantiva {

// The syllable tone of a rap note (1 to 4 the four tones, 5 the neutral one), over its
// pronunciation. With the lyric editor's focus on its note it shows five buttons, from which a
// click picks the tone as a preview of the note.
class ToneEditItem : public QGraphicsItem {
 public:
  static constexpr int kToneCount = 5;
  static constexpr double kButtonWidth = 30;
  static constexpr double kButtonHeight = 19;
  static constexpr double kButtonPitch = 35;

  explicit ToneEditItem(QGraphicsItem* parent);

  int tone() const { return tone_; }
  void set_tone(int tone);
  bool has_focus() const { return focus_; }
  void set_focus(bool focus);

  // Picks the tone under a scene point, when a button lies there.
  void ClickItem(QPointF scene_point);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  void DrawButton(QPainter& painter, const QRectF& rect, int tone, bool highlighted) const;

  int tone_ = 1;
  QList<QRectF> button_rects_;
  bool focus_ = false;
};

}  // namespace cantiva
