#pragma once

#include <QWidget>
#include <memory>

#include "view/track/head/decibel_law.h"
#include "works/bean/track/track.h"

namespace cantiva {

class FocusClearLineEdit;
class TrackState;
class WidgetValueIndicator;

// A decibel fader with a stereo level meter, for one track or (without a track) the master
// bus. A drag previews the gain in the song, which the engine follows, and its release leaves
// one undo step; a double click opens an entry for an exact value.
class VolumeSetWidget : public QWidget {
  Q_OBJECT

 public:
  VolumeSetWidget(TrackState* state, const std::shared_ptr<const Track>& track, QWidget* parent);
  ~VolumeSetWidget() override;

  QSize sizeHint() const override;

  const std::shared_ptr<const Track>& track() const { return track_; }
  // The preview gain while previewing, else the song's.
  float viewGain() const;
  float trackGain() const;

  double getPaintXForLevel(double level) const;
  double getLevelForPaintX(int x) const;
  // The handle's hit box: its 14 pixels over the full height.
  QRect getSliderRect() const;

  void beginPreview();
  // Writes the gain into the song (the engine follows) and shows it.
  void setPreviewGain(float gain);
  // Ends the preview with one undo step, also when the gain did not change.
  void commitPreview();
  // Ends the preview without a step, the gain from before it restored.
  void discardPreview();

  void SetData(float left, float right);

  FocusClearLineEdit* entry() const { return entry_; }
  WidgetValueIndicator* indicator() const { return indicator_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  DecibelLaw Law() const;
  bool MeterSilenced() const;
  void PaintMeter(QPainter& painter) const;
  // Sets the gain under the pointer and moves the bubble there.
  void FollowPointer(const QMouseEvent* event, bool jump);
  void CommitTyped(const QString& text);

  TrackState* state_;
  std::shared_ptr<const Track> track_;
  bool preview_ = false;
  float preview_gain_ = 0;
  bool pressed_ = false;
  float before_gain_ = 0;
  WidgetValueIndicator* indicator_;
  FocusClearLineEdit* entry_;
  float left_level_ = 0;
  float right_level_ = 0;
};

// The text a mixer control's bubble shows for a level: "-∞" at the far left, else one decimal.
QString LevelIndicatorText(double level, double x);

}  // namespace cantiva
